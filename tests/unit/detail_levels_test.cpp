// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The coarser versions of a model's triangles: how they are made, the error each states, which
// one a fish is drawn with, and the file that keeps them beside the model.
#include "assets/DetailFile.h"
#include "assets/DetailLevels.h"
#include "assets/GpxModel.h"
#include "ModelWriter.h"
#include "geometry/Vec3.h"
#include "support/ModelFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

// Writes a small bending spindle as a model file, loads it and examines the detail levels the
// loaded model holds. The fixture does the writing and loading before each test, in a folder of
// the test's own. The tests then measure the levels against the full triangles by brute force, ask
// which level is chosen at a given scale, and pass the levels through the detail file, whole and
// broken. The file tests save over the same folder and load the model a second time, so what is
// beside the model at that moment decides the outcome.
constexpr int kAround = 24;  // segments about the long axis
constexpr int kAlong = 12;   // rings from nose to tail
constexpr int kFrames = 3;

// A fish-like spindle along z with a texture seam where u wraps from 1 back to 0, bending its
// tail further to the side in each frame.
writers::MeshData SpindleMesh() {
  // There are kAlong + 1 = 13 rings. Each has 24 positions but 25 texture coordinates, since the
  // last column has u = 1 at the position where the first has u = 0. That makes 312 positions and
  // 325 texture coordinates.
  writers::MeshData mesh;
  for (int ring = 0; ring <= kAlong; ++ring)
    for (int k = 0; k <= kAround; ++k)
      mesh.texCoords.push_back({float(k) / kAround, float(ring) / kAlong});
  const auto position = [](int ring, int k) {
    // The modulo closes the ring: column 24 is the position of column 0, which leaves no gap in
    // the surface at the seam.
    return static_cast<uint16_t>(ring * kAround + k % kAround);
  };
  // No modulo here: column 24 keeps its own texture coordinate, so triangles at the seam run up to
  // u = 1 instead of back to 0.
  const auto texCoord = [](int ring, int k) { return static_cast<uint16_t>(ring * (kAround + 1) + k); };
  for (int ring = 0; ring < kAlong; ++ring)
    for (int k = 0; k < kAround; ++k) {
      // Each cell between two rings is cut along the same diagonal into two triangles, 12 * 24 * 2
      // = 576 in all. The ends stay open.
      mesh.triangles.push_back({{position(ring, k), position(ring, k + 1), position(ring + 1, k + 1)},
                                {texCoord(ring, k), texCoord(ring, k + 1), texCoord(ring + 1, k + 1)}});
      mesh.triangles.push_back({{position(ring, k), position(ring + 1, k + 1), position(ring + 1, k)},
                                {texCoord(ring, k), texCoord(ring + 1, k + 1), texCoord(ring + 1, k)}});
    }
  for (int f = 0; f < kFrames; ++f) {
    writers::MeshFrame frame;
    frame.name = "swim" + std::to_string(f);
    for (int ring = 0; ring <= kAlong; ++ring) {
      const float t = float(ring) / kAlong;
      // The sine runs from 0.05 to 0.95 of a half turn, so it never reaches zero: the radius is
      // about 1.4 at both ends and 6.5 in the middle, and no ring shrinks to a point.
      const float radius = 0.5f + 6.0f * std::sin(3.1415927f * (0.05f + 0.9f * t));
      // Frame 0 is straight. The square of t keeps the nose in place and moves the tail by 4 in
      // frame 1 and by 8 in frame 2, so distances between the surfaces differ from frame to frame.
      const float bend = float(f) * 4.0f * t * t;
      for (int k = 0; k < kAround; ++k) {
        const float angle = 2.0f * 3.1415927f * float(k) / kAround;
        frame.positions.push_back({radius * std::cos(angle) + bend, radius * std::sin(angle) * 0.7f,
                                   40.0f * t - 20.0f});
        frame.normals.push_back({std::cos(angle), std::sin(angle), 0.0f});
      }
    }
    mesh.frames.push_back(frame);
  }
  return mesh;
}

class DetailLevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // No detail file lies beside the model yet, so the levels in model_ are those made from its
    // triangles.
    path_ = testsupport::WriteModelFile(dir_, "spindle.gpx", writers::EncodeGpxf(SpindleMesh()));
    ASSERT_TRUE(model_.Load(path_.c_str()));
  }

  // Where a drawn vertex lies in a frame. Drawn indices from vertexCount upwards are extra
  // vertices without frame data of their own; extraVertexSources names the vertex whose position
  // they share. With 312 vertices, for instance, drawn vertex 314 takes its position from
  // extraVertexSources[2]. The position is the fourth to sixth float of a vertex, hence the + 3.
  Vec3 Position(int frame, uint16_t drawn) const {
    const uint32_t base = drawn < model_.vertexCount
                              ? drawn
                              : model_.extraVertexSources[drawn - model_.vertexCount];
    const float* v = model_.frames[frame].vertices.get() + base * FloatsPerVertex + 3;
    return {v[0], v[1], v[2]};
  }

  // Declared before the model and so destroyed after it: the folder exists for as long as anything
  // loaded from it.
  testsupport::TempDir dir_;
  std::string path_;
  GpxModel model_;
};

float DistanceToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
  const Vec3 ab = b - a;
  // The clamp keeps the nearest point between a and b. The small lower limit on the divisor gives
  // t = 0 for a segment of no length, where the division would otherwise be 0 by 0.
  const float t = std::clamp(Dot(p - a, ab) / std::max(Dot(ab, ab), 1e-12f), 0.0f, 1.0f);
  const Vec3 q = a + ab * t;
  return std::sqrt(Dot(p - q, p - q));
}

// Plainly, without a grid: the distance from p to the triangle, inside it or to an edge.
float DistanceToTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
  const Vec3 n = Cross(b - a, c - a);
  const float area = std::sqrt(Dot(n, n));
  // A triangle without area has no usable normal; the distance to its edges below covers that case
  // as well.
  if (area > 1e-12f) {
    const Vec3 unit = n * (1.0f / area);
    const float height = Dot(p - a, unit);
    const Vec3 q = p - unit * height;
    // q is the foot of the perpendicular from p. It lies in the triangle when it is on the inner
    // side of all three edges, which the sign against n tells for either winding.
    const bool inside = Dot(Cross(b - a, q - a), n) >= 0 && Dot(Cross(c - b, q - b), n) >= 0 &&
                        Dot(Cross(a - c, q - c), n) >= 0;
    if (inside) return std::fabs(height);
  }
  return std::min({DistanceToSegment(p, a, b), DistanceToSegment(p, b, c), DistanceToSegment(p, c, a)});
}

TEST_F(DetailLevelsTest, EachVersionHasFewerTrianglesOverTheSameVerticesAndALargerError) {
  ASSERT_GE(model_.detailLevels.size(), 2u);
  // Starting from the full model's count makes the first level prove itself coarser too. Counts
  // must fall strictly, while an equal error passes.
  int32_t previous = model_.triangleCount;
  float error = 0.0f;
  for (const DetailLevel& level : model_.detailLevels) {
    EXPECT_LT(level.triangleCount, previous);
    EXPECT_GE(level.triangleCount, 1);
    EXPECT_EQ(level.indices.size(), 3u * size_t(level.triangleCount));
    EXPECT_GE(level.error, error);
    // The levels bring no vertices of their own; they index the drawn vertices of the model, in
    // whichever frame is shown.
    for (const uint16_t index : level.indices) EXPECT_LT(index, model_.DrawnVertexCount());
    previous = level.triangleCount;
    error = level.error;
  }
  EXPECT_GT(model_.detailLevels.front().error, 0.0f);
}

// No corner of the full model in any frame lies farther from a version's surface than the
// error it states: the tail bends away from where frame 0 was simplified.
TEST_F(DetailLevelsTest, TheStatedErrorHoldsInEveryFrame) {
  for (size_t level = 0; level < model_.detailLevels.size(); ++level) {
    const DetailLevel& version = model_.detailLevels[level];
    for (int frame = 0; frame < model_.frameCount; ++frame) {
      float farthest = 0.0f;
      // Compares each corner with each triangle of the level, slow but independent of how the
      // stated error was worked out.
      for (int corner = 0; corner < 3 * model_.triangleCount; ++corner) {
        const Vec3 p = Position(frame, model_.indices[corner]);
        float nearest = std::numeric_limits<float>::infinity();
        for (int t = 0; t < version.triangleCount; ++t)
          nearest = std::min(nearest, DistanceToTriangle(p, Position(frame, version.indices[3 * t]),
                                                         Position(frame, version.indices[3 * t + 1]),
                                                         Position(frame, version.indices[3 * t + 2])));
        farthest = std::max(farthest, nearest);
      }
      // The tolerance of a thousandth plus 0.0001 is for float rounding in the two ways of
      // measuring, not for a real excess.
      EXPECT_LE(farthest, version.error * 1.001f + 1e-4f) << "level " << level + 1 << ", frame " << frame;
    }
  }
}

TEST_F(DetailLevelsTest, AFishIsDrawnWithTheCoarsestVersionWithinTheBound) {
  const std::vector<DetailLevel>& levels = model_.detailLevels;
  ASSERT_GE(levels.size(), 2u);
  const float bound = 0.4f;
  struct Case {
    float unitPixels;
    int detail;
  };
  // A level fits while its error times unitPixels is within the bound. With unitPixels at 0.4 /
  // error * 1.01 the product is 0.404, too much; at 0.99 it is 0.396 and fits. Detail 0 is the
  // full model and detail n is detailLevels[n - 1]. Infinity and NaN must fall back to the full
  // model, and at 0 each error fits, so the last level is taken.
  const Case cases[] = {
      {std::numeric_limits<float>::infinity(), 0},
      {bound / levels[0].error * 1.01f, 0},  // the first version's error just too large
      {bound / levels[0].error * 0.99f, 1},
      {bound / levels[1].error * 0.99f, 2},
      {0.0f, int(levels.size())},
      {std::nanf(""), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseDetailLevel(model_, c.unitPixels, bound), c.detail) << c.unitPixels;
}

TEST_F(DetailLevelsTest, AFewTriangleModelGetsNoVersions) {
  const std::unique_ptr<Model> square = testsupport::LoadAnimatedSquare(dir_, 3);
  EXPECT_TRUE(square->detailLevels.empty());
  // Even at a scale where any error would fit, there is no level to choose and the full model
  // stays.
  EXPECT_EQ(ChooseDetailLevel(*square, 0.0f, 0.4f), 0);
}

// The file beside the model is what the model loads with, as long as it fits the model.
TEST_F(DetailLevelsTest, TheFileBesideTheModelGivesItsLevels) {
  // One level with an invented error: levels made afresh would be at least two, so the second load
  // can only have these from the file.
  model_.detailLevels.resize(1);
  model_.detailLevels[0].error = 123.0f;
  const std::vector<uint8_t> bytes = EncodeDetailFile(model_);
  testsupport::WriteModelFile(dir_, "spindle.gpx.lod", bytes);
  GpxModel again;
  ASSERT_TRUE(again.Load(path_.c_str()));
  ASSERT_EQ(again.detailLevels.size(), 1u);
  EXPECT_EQ(again.detailLevels[0].error, 123.0f);
  EXPECT_EQ(again.detailLevels[0].indices, model_.detailLevels[0].indices);
}

void PatchU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  testsupport::PutU32(bytes, at, value);
}

TEST_F(DetailLevelsTest, AFileThatDoesNotFitIsRefusedSayingWhyAndTheLevelsAreMadeAfresh) {
  ASSERT_GE(model_.detailLevels.size(), 2u);
  const std::vector<uint8_t> good = EncodeDetailFile(model_);
  const size_t levels = model_.detailLevels.size();
  // The layout the offsets below rely on: a header of 24 bytes, 8 bytes for each level (triangle
  // count, then error), then the 16-bit indices. With two levels the first index is at byte 40.
  const size_t firstIndex = 24 + 8 * levels;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  std::vector<Case> cases;
  // Each call starts from a fresh copy of the good bytes, so a case has one fault and the reason
  // can be tied to it.
  const auto patched = [&good](size_t at, uint32_t value) {
    std::vector<uint8_t> bytes = good;
    PatchU32(bytes, at, value);
    return bytes;
  };
  cases.push_back({"empty", {}, "not a detail file"});
  cases.push_back({"magic", patched(0, 0x31585047), "not a detail file"});
  cases.push_back({"version", patched(4, 2), "detail file version 2; the game reads version 1"});
  cases.push_back({"vertices", patched(8, uint32_t(model_.DrawnVertexCount() + 1)), "made for another model"});
  cases.push_back({"checksum", patched(16, 12345), "made for another model"});
  cases.push_back({"levels", patched(20, 7), "7 levels; the game takes at most 6"});
  // Gives level 2 as many triangles as level 1; equal is already refused, since counts must fall
  // from level to level.
  cases.push_back({"more triangles", patched(24 + 8, uint32_t(model_.detailLevels[0].triangleCount)),
                   "level 2 has"});
  cases.push_back({"no triangles", patched(24, 0), "level 1 has 0 triangles"});
  // The bits of a quiet NaN, which compares false with everything and so slips through a check
  // written as "error < previous".
  cases.push_back({"error", patched(28, 0x7FC00000), "level 1's error is"});
  // An error of 0 for level 2 is below that of level 1, which is greater than 0.
  cases.push_back({"smaller error", patched(28 + 8, 0), "level 2's error is"});
  std::vector<uint8_t> shorter = good;
  shorter.pop_back();
  cases.push_back({"short", shorter, "its levels take"});
  std::vector<uint8_t> beyond = good;
  // The drawn vertex count is the first index that is out of range.
  testsupport::PutU16(beyond, firstIndex, uint16_t(model_.DrawnVertexCount()));
  cases.push_back({"index", beyond, "level 1 names drawn vertex"});
  for (const Case& c : cases) {
    GpxModel copy;
    ASSERT_TRUE(copy.Load(path_.c_str()));
    // The load has already given the copy levels. Without clearing them, the check below could not
    // tell whether a refused file left any behind.
    copy.detailLevels.clear();
    std::string why;
    EXPECT_FALSE(DecodeDetailFile(ByteView(platform::ByteBuffer(c.bytes.begin(), c.bytes.end())),
                                  copy, &why))
        << c.what;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    EXPECT_TRUE(copy.detailLevels.empty()) << c.what;
  }
  // Beside the model, such a file is named in one line and the levels are made as without it.
  testsupport::WriteModelFile(dir_, "spindle.gpx.lod", patched(4, 2));
  ::testing::internal::CaptureStderr();
  GpxModel again;
  ASSERT_TRUE(again.Load(path_.c_str()));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "guppex: " + path_ + ".lod: detail file version 2; the game reads version 1; "
                  "the detail levels are made afresh\n");
  // The levels equal those from SetUp, so making them twice from one model gives the same result.
  ASSERT_EQ(again.detailLevels.size(), model_.detailLevels.size());
  EXPECT_EQ(again.detailLevels.back().indices, model_.detailLevels.back().indices);
}

}  // namespace
