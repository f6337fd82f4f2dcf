#include "assets/FrameInterpolation.h"

#include "support/ModelFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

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

}  // namespace
