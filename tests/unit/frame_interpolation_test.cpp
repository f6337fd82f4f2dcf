// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "assets/FrameInterpolation.h"

#include "support/ModelFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(LerpFloats, TheFourWidePathGivesTheScalarResultToTheBit) {
  // Five vertices: 30 floats, so two are left over after the groups of four.
  constexpr size_t count = 5 * FloatsPerVertex;
  AlignedFloats a = AllocateAlignedFloats(count), b = AllocateAlignedFloats(count);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> value(-1000.0f, 1000.0f);
  for (size_t k = 0; k < count; ++k) {
    a[k] = value(random);
    b[k] = value(random);
  }
  // One float past the start, so that the stores are unaligned as into a mapped buffer.
  float wide[count + 1], scalar[count + 1];
  for (float t : {0.0f, 0.1f, 0.5f, 0.99f, 1.0f}) {
    LerpFloats(a.get(), b.get(), t, wide + 1, count);
    LerpFloatsScalar(a.get(), b.get(), t, scalar + 1, count);
    EXPECT_EQ(std::memcmp(wide + 1, scalar + 1, count * sizeof(float)), 0) << t;
  }
  LerpFloatsScalar(a.get(), b.get(), 0.25f, scalar, count);
  EXPECT_FLOAT_EQ(scalar[count - 1], a[count - 1] + (b[count - 1] - a[count - 1]) * 0.25f);
}

// Normals of every kind the four-wide path must treat as the scalar one does: ordinary, long,
// short, zero and negative zero, tiny enough that the squared length is subnormal or vanishes,
// huge enough that it overflows, and not numbers.
std::vector<float> AwkwardVertices(size_t count, uint32_t seed) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float special[][3] = {{0.0f, 0.0f, 0.0f}, {-0.0f, 0.0f, -0.0f}, {1e-20f, 0.0f, 0.0f},
                              {3e-23f, -2e-23f, 1e-23f}, {1e19f, 1e19f, 0.0f}, {3e38f, 0.0f, 1.0f},
                              {1e-30f, 0.0f, -2e-30f}, {0.0f, 1e-42f, 0.0f},
                              {inf, 0.0f, 0.0f}, {nan, 1.0f, 0.0f}, {0.0f, 0.0f, -5.0f}};
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> value(-3.0f, 3.0f);
  std::vector<float> vertices(count * FloatsPerVertex);
  for (size_t v = 0; v < count; ++v) {
    float* vertex = vertices.data() + v * FloatsPerVertex;
    for (int k = 0; k < FloatsPerVertex; ++k) vertex[k] = value(random);
    if (random() % 16 == 0) std::copy(special[v % 11], special[v % 11] + 3, vertex);
  }
  return vertices;
}

// Positions equal to the bit; normal components within 1e-6, or both not numbers.
void ExpectCloseVertices(const std::vector<float>& actual, const std::vector<float>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t k = 0; k < actual.size(); ++k) {
    SCOPED_TRACE(k);
    if (k % FloatsPerVertex >= 3) {
      ASSERT_EQ(std::memcmp(&actual[k], &expected[k], sizeof(float)), 0) << actual[k];
    } else if (std::isnan(expected[k])) {
      ASSERT_TRUE(std::isnan(actual[k]));
    } else {
      ASSERT_NEAR(actual[k], expected[k], 1e-6f);
    }
  }
}

TEST(NormalizeNormals, TheFourWidePathStaysWithinAMillionthOfTheScalarTwin) {
  // Counts with every remainder after the groups of four, one float past an aligned start as
  // in a mapped buffer.
  for (size_t count : {0u, 1u, 3u, 4u, 5u, 8u, 11u, 64u, 1027u}) {
    SCOPED_TRACE(count);
    std::vector<float> wide = AwkwardVertices(count, static_cast<uint32_t>(count));
    wide.insert(wide.begin(), 42.0f);
    std::vector<float> scalar = wide;
    NormalizeNormals(wide.data() + 1, count);
    NormalizeNormalsScalar(scalar.data() + 1, count);
    EXPECT_EQ(wide[0], 42.0f);
    wide.erase(wide.begin());
    scalar.erase(scalar.begin());
    ExpectCloseVertices(wide, scalar);
  }
  // The scalar twin itself: every finite normal but zero comes out unit length, however short
  // or long it went in.
  const std::vector<float> awkward = AwkwardVertices(1027, 1027);
  std::vector<float> unit = awkward;
  NormalizeNormalsScalar(unit.data(), 1027);
  for (size_t v = 0; v < 1027; ++v) {
    const float* in = awkward.data() + v * FloatsPerVertex;
    const float* out = unit.data() + v * FloatsPerVertex;
    if (!(std::isfinite(in[0]) && std::isfinite(in[1]) && std::isfinite(in[2]))) continue;
    const double length = std::sqrt(double(out[0]) * out[0] + double(out[1]) * out[1] +
                                    double(out[2]) * out[2]);
    if (in[0] == 0 && in[1] == 0 && in[2] == 0) {
      EXPECT_EQ(length, 0.0) << v;
    } else {
      EXPECT_NEAR(length, 1.0, 1e-6) << v << ": " << in[0] << ", " << in[1] << ", " << in[2];
    }
  }
  // Unit length, direction kept, zero left alone.
  float vertices[2 * FloatsPerVertex] = {3.0f, 0.0f, -4.0f, 7.0f, 8.0f, 9.0f,
                                         0.0f, 0.0f, 0.0f,  1.0f, 2.0f, 3.0f};
  NormalizeNormalsScalar(vertices, 2);
  const float expected[2 * FloatsPerVertex] = {0.6f, 0.0f, -0.8f, 7.0f, 8.0f, 9.0f,
                                               0.0f, 0.0f, 0.0f,  1.0f, 2.0f, 3.0f};
  for (int k = 0; k < 2 * FloatsPerVertex; ++k) EXPECT_NEAR(vertices[k], expected[k], 1e-6f) << k;
}

// A model made in code with vertexCount base vertices over two frames and no extras.
class TwoFrameModel : public Model {
 public:
  TwoFrameModel(size_t count, uint32_t seed) {
    vertexCount = static_cast<int32_t>(count);
    frameCount = 2;
    frames = std::make_unique<ModelFrame[]>(2);
    for (int f = 0; f < 2; ++f) {
      const std::vector<float> vertices = AwkwardVertices(count, seed + static_cast<uint32_t>(f));
      frames[f].vertices = AllocateAlignedFloats(vertices.size());
      std::copy(vertices.begin(), vertices.end(), frames[f].vertices.get());
    }
  }
  bool Load(const char*, ModelRefusal*) override { return false; }
};

TEST(InterpolateFrames, TheOnePassBlendAndNormaliseStaysWithTheScalarSteps) {
  for (size_t count : {1u, 4u, 6u, 7u, 1023u}) {
    SCOPED_TRACE(count);
    const TwoFrameModel model(count, static_cast<uint32_t>(count));
    const size_t floats = count * FloatsPerVertex;
    for (float t : {0.0f, 0.37f, 1.0f}) {
      std::vector<float> drawn(floats + 1, 42.0f), expected(floats + 1, 42.0f);
      InterpolateFrames(model, 0, 1, t, drawn.data() + 1);
      LerpFloatsScalar(model.frames[0].vertices.get(), model.frames[1].vertices.get(), t,
                       expected.data() + 1, floats);
      NormalizeNormalsScalar(expected.data() + 1, count);
      SCOPED_TRACE(t);
      EXPECT_EQ(drawn[0], 42.0f);
      drawn.erase(drawn.begin());
      expected.erase(expected.begin());
      ExpectCloseVertices(drawn, expected);
    }
  }
}

TEST(InterpolateFrames, BlendsBaseVerticesRenormalisesNormalsAndAppendsExtras) {
  const testsupport::TempDir dir;
  const std::unique_ptr<Model> model = testsupport::LoadAnimatedSquare(dir, 2, true);
  ASSERT_EQ(model->extraVertexCount, 1);
  std::vector<float> drawn(static_cast<size_t>(model->DrawnVertexCount()) * FloatsPerVertex);
  InterpolateFrames(*model, 0, 1, 0.5f, drawn.data());
  const float* from = model->frames[0].vertices.get();
  const float* to = model->frames[1].vertices.get();
  for (int v = 0; v < model->vertexCount; ++v) {
    const float* vertex = drawn.data() + v * FloatsPerVertex;
    for (int axis = 3; axis < 6; ++axis) {
      const int k = v * FloatsPerVertex + axis;
      EXPECT_FLOAT_EQ(vertex[axis], (from[k] + to[k]) / 2);
    }
    EXPECT_NEAR(std::hypot(vertex[0], vertex[1], vertex[2]), 1.0f, 1e-6f);
    // Halfway between normals leaning 0 and 10 degrees about y leans 5.
    EXPECT_NEAR(std::atan2(vertex[0], vertex[2]), 5.0f / 180.0f * 3.1415927f, 1e-4f);
  }
  const float* extra = drawn.data() + model->vertexCount * FloatsPerVertex;
  EXPECT_EQ(std::memcmp(extra, drawn.data(), FloatsPerVertex * sizeof(float)), 0);
}

// As ExpectCloseVertices on the floats [offset, offset + floats) of both; the floats around
// them untouched.
void ExpectCloseVerticesAt(const std::vector<float>& actual, const std::vector<float>& expected,
                           size_t offset, size_t floats) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t k = 0; k < actual.size(); ++k) {
    if (k < offset || k >= offset + floats) {
      ASSERT_EQ(actual[k], 42.0f) << k;
    }
  }
  const auto slice = [&](const std::vector<float>& all) {
    return std::vector<float>(all.begin() + static_cast<std::ptrdiff_t>(offset),
                              all.begin() + static_cast<std::ptrdiff_t>(offset + floats));
  };
  ExpectCloseVertices(slice(actual), slice(expected));
}

// Every path this processor can run against the scalar twins: vertex counts that leave every
// tail after groups of sixteen, eight and four (0 to 15 vertices), a few groups more, and
// destinations starting 0 to 3 floats past an aligned boundary as a mapped buffer may.
std::vector<size_t> TailCounts() {
  std::vector<size_t> counts;
  for (size_t count = 0; count < 40; ++count) counts.push_back(count);
  counts.push_back(1027);
  return counts;
}

TEST(FrameInterpolationPaths, TheMachinesWidestPathsAreAllOnTheList) {
  std::vector<std::string> names;
  for (const FrameInterpolationPath& path : FrameInterpolationPaths()) names.push_back(path.name);
  std::vector<std::string> expected{"scalar"};
#if defined(__x86_64__)
  expected.push_back("sse");
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx")) expected.push_back("avx");
  if (__builtin_cpu_supports("avx512f")) expected.push_back("avx512");
#endif
  EXPECT_EQ(names, expected);
}

// Float counts for the blend alone, which takes any count, whole vertices or not: every tail
// after registers of sixteen, eight and four floats (0 to 15 floats) over a few registers
// more, whole vertices up to 39 as TailCounts, and long runs of both kinds.
std::vector<size_t> BlendCounts() {
  std::vector<size_t> counts;
  for (size_t count = 0; count < 64; ++count) counts.push_back(count);
  for (size_t vertices : TailCounts()) {
    if (vertices * FloatsPerVertex >= 64) counts.push_back(vertices * FloatsPerVertex);
  }
  counts.push_back(1027 * FloatsPerVertex + 5);
  return counts;
}

TEST(FrameInterpolationPaths, EveryPathBlendsAsTheScalarTwinToTheBit) {
  for (const FrameInterpolationPath& path : FrameInterpolationPaths()) {
    SCOPED_TRACE(path.name);
    for (size_t count : BlendCounts()) {
      const size_t vertices = (count + FloatsPerVertex - 1) / FloatsPerVertex;
      const std::vector<float> from = AwkwardVertices(vertices, 1);
      const std::vector<float> to = AwkwardVertices(vertices, 2);
      AlignedFloats a = AllocateAlignedFloats(count), b = AllocateAlignedFloats(count);
      std::copy(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(count), a.get());
      std::copy(to.begin(), to.begin() + static_cast<std::ptrdiff_t>(count), b.get());
      for (size_t offset = 0; offset < 4; ++offset) {
        SCOPED_TRACE(testing::Message() << count << " floats, offset " << offset);
        std::vector<float> drawn(count + 8, 42.0f), expected(count + 8, 42.0f);
        path.lerpFloats(a.get(), b.get(), 0.37f, drawn.data() + offset, count);
        LerpFloatsScalar(a.get(), b.get(), 0.37f, expected.data() + offset, count);
        ASSERT_EQ(std::memcmp(drawn.data(), expected.data(), drawn.size() * sizeof(float)), 0);
      }
    }
  }
}

TEST(FrameInterpolationPaths, EveryPathNormalisesWithinAMillionthOfTheScalarTwin) {
  for (const FrameInterpolationPath& path : FrameInterpolationPaths()) {
    SCOPED_TRACE(path.name);
    for (size_t count : TailCounts()) {
      for (size_t offset = 0; offset < 4; ++offset) {
        SCOPED_TRACE(testing::Message() << count << " vertices, offset " << offset);
        std::vector<float> drawn = AwkwardVertices(count, static_cast<uint32_t>(count + offset));
        drawn.insert(drawn.begin(), offset, 42.0f);
        drawn.insert(drawn.end(), 4, 42.0f);
        std::vector<float> expected = drawn;
        path.normalizeNormals(drawn.data() + offset, count);
        NormalizeNormalsScalar(expected.data() + offset, count);
        ExpectCloseVerticesAt(drawn, expected, offset, count * FloatsPerVertex);
      }
    }
  }
}

TEST(FrameInterpolationPaths, EveryPathInterpolatesAsTheScalarStepsDo) {
  for (const FrameInterpolationPath& path : FrameInterpolationPaths()) {
    SCOPED_TRACE(path.name);
    for (size_t count : TailCounts()) {
      const TwoFrameModel model(count, static_cast<uint32_t>(3 * count));
      const size_t floats = count * FloatsPerVertex;
      for (size_t offset = 0; offset < 4; ++offset) {
        for (float t : {0.0f, 0.37f, 1.0f}) {
          SCOPED_TRACE(testing::Message()
                       << count << " vertices, offset " << offset << ", t " << t);
          std::vector<float> drawn(offset + floats + 4, 42.0f), expected = drawn;
          path.interpolateFrames(model, 0, 1, t, drawn.data() + offset);
          LerpFloatsScalar(model.frames[0].vertices.get(), model.frames[1].vertices.get(), t,
                           expected.data() + offset, floats);
          NormalizeNormalsScalar(expected.data() + offset, count);
          ExpectCloseVerticesAt(drawn, expected, offset, floats);
        }
      }
    }
  }
}

}  // namespace
