// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "assets/GpxModel.h"
#include "assets/ModelCache.h"

#include "ModelWriter.h"
#include "support/ModelFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using testsupport::PutF32;
using testsupport::PutU16;
using testsupport::PutU32;

// Byte offsets of the file that EncodeGpxf makes of the square: header, 4 texture coordinates,
// 2 triangles, then each frame's 40-byte header and 4 vertices of 12 bytes.
constexpr size_t TriangleBlock = 28 + 4 * 4;
// Triangles start at 28 + 16 = 44 and frames at 44 + 24 = 68. A triangle is six 16-bit numbers:
// three position indices, then three texture coordinate indices. A mesh with another count of
// texture coordinates or triangles shifts these offsets.
constexpr size_t FrameBlock = TriangleBlock + 2 * 12;
// 88 bytes, so frame f starts at 68 + 88 x f. Within a frame header the box minimum is at byte 16
// and the extent at byte 28, three floats each.
constexpr size_t FrameBytes = 40 + 4 * 12;

class GpxfModelTest : public ::testing::Test {
 protected:
  // The cache outlives a single test and holds the loaded models, so the tests free none of them.
  // Pointers from GetGpxModel must not be used after this.
  void TearDown() override { ClearModelCache(); }

  std::string Write(const std::vector<uint8_t>& bytes, const std::string& name = "fish.gpx") {
    return testsupport::WriteModelFile(dir, name, bytes);
  }

  testsupport::TempDir dir;
};

// The model's own frame count sets the range, so the mesh must have at least as many frames.
void ExpectVerticesMatch(const Model& model, const writers::MeshData& mesh) {
  // One step of a 16-bit position, about 0.00004, is the error allowed for packing and unpacking.
  const float positionStep = 2.5f / 65535.0f;  // the square's largest side is below 2.5
  for (int f = 0; f < model.frameCount; ++f) {
    const writers::MeshFrame& frame = mesh.frames[f];
    for (size_t v = 0; v < frame.positions.size(); ++v) {
      // A loaded vertex has its normal in floats 0 to 2 and its position in 3 to 5, the reverse of
      // the order in the file.
      const float* stored = model.frames[f].vertices.get() + v * FloatsPerVertex;
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(stored[axis], frame.normals[v][axis], 1.0f / 32767.0f) << f << " " << v;
        EXPECT_NEAR(stored[3 + axis], frame.positions[v][axis], positionStep) << f << " " << v;
      }
    }
  }
}

TEST_F(GpxfModelTest, AnimatedSquareLoadsBackAsWritten) {
  const writers::MeshData mesh = testsupport::AnimatedSquareMesh(3);
  Model* model = GetGpxModel(Write(writers::EncodeGpxf(mesh)));
  // Ends the test on null, since what follows dereferences the model.
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->triangleCount, 2);
  EXPECT_EQ(model->vertexCount, 4);
  EXPECT_EQ(model->frameCount, 3);
  // Each corner here uses one texture coordinate, so no vertex has to be split and the indices
  // stay as written.
  EXPECT_EQ(model->extraVertexCount, 0);
  const std::vector<int> indices(model->indices.get(), model->indices.get() + 6);
  EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 0, 2, 3}));
  for (int v = 0; v < 4; ++v) {
    EXPECT_NEAR(model->texCoords[2 * v], mesh.texCoords[v][0], 1e-6f);
    EXPECT_NEAR(model->texCoords[2 * v + 1], mesh.texCoords[v][1], 1e-6f);
  }
  ExpectVerticesMatch(*model, mesh);
  EXPECT_FLOAT_EQ(model->frames[2].box.minX, -1.2f);
  EXPECT_FLOAT_EQ(model->frames[2].box.maxY, 1.2f);
  EXPECT_EQ(model->frames[2].box.minZ, 0.0f);
  EXPECT_EQ(model->frames[2].box.maxZ, 0.0f);
}

TEST_F(GpxfModelTest, SeamTexCoordCountBeyondVertexCountGetsOneExtraVertex) {
  const writers::MeshData mesh = testsupport::SquareMesh(true);
  Model* model = GetGpxModel(Write(writers::EncodeGpxf(mesh)));
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->extraVertexCount, 1);
  // Position 0 is used with two texture coordinates. The loader appends vertex 4 as a copy of
  // vertex 0, points the first corner of the second triangle at it, and stores its coordinates at
  // 2 x 4 = 8 and 9.
  EXPECT_EQ(model->extraVertexSources[0], 0);
  EXPECT_EQ(model->indices[3], 4);
  EXPECT_NEAR(model->texCoords[8], 0.25f, 1.0f / 65535.0f);
  EXPECT_NEAR(model->texCoords[9], 0.75f, 1.0f / 65535.0f);
}

TEST_F(GpxfModelTest, QuantisedEndsDecodeToTheBoxEndsAndTheNormalRange) {
  std::vector<uint8_t> bytes = writers::EncodeGpxf(testsupport::SquareMesh());
  const float minimum[3] = {-2.0f, 1.0f, 0.5f};
  const float extent[3] = {4.0f, 3.0f, 10.0f};
  for (int axis = 0; axis < 3; ++axis) {
    PutF32(bytes, FrameBlock + 16 + 4 * axis, minimum[axis]);
    PutF32(bytes, FrameBlock + 28 + 4 * axis, extent[axis]);
  }
  // The first three are the position: 0 gives the minimum -2, 65535 gives 1 + 3 = 4, and 32767
  // falls just short of the middle, about 5.49992. The last three are the normal, where 0, 32767
  // and 65534 give -1, 0 and 1.
  const uint16_t quantised[6] = {0, 65535, 32767, 0, 32767, 65534};
  for (int i = 0; i < 6; ++i) PutU16(bytes, FrameBlock + 40 + 2 * i, quantised[i]);

  Model* model = GetGpxModel(Write(bytes));
  ASSERT_NE(model, nullptr);
  const float* vertex = model->frames[0].vertices.get();
  EXPECT_NEAR(vertex[0], -1.0f, 1e-6f);
  EXPECT_NEAR(vertex[1], 0.0f, 1e-6f);
  EXPECT_NEAR(vertex[2], 1.0f, 1e-6f);
  EXPECT_EQ(vertex[3], -2.0f);
  EXPECT_NEAR(vertex[4], 4.0f, 1e-6f);
  EXPECT_NEAR(vertex[5], 0.5f + 32767.0f / 65535.0f * 10.0f, 1e-5f);
  // The box comes from the header, for example -2 + 4 = 2, and not from the vertices, most of
  // which no longer match it.
  const BoundingBox& box = model->frames[0].box;
  EXPECT_EQ(box.minX, -2.0f);
  EXPECT_EQ(box.minY, 1.0f);
  EXPECT_EQ(box.minZ, 0.5f);
  EXPECT_EQ(box.maxX, 2.0f);
  EXPECT_EQ(box.maxY, 4.0f);
  EXPECT_EQ(box.maxZ, 10.5f);
}

TEST_F(GpxfModelTest, EveryQuantisedNumberOfEveryFrameDecodesByTheFormula) {
  // The square with a fifth position that no triangle uses: the first four vertices take the
  // two-at-a-time path, the odd last one the scalar loop. Both must give
  // minimum + q x extent / 65535 and q / 32767 - 1 with the same roundings.
  constexpr size_t Vertices = 5;
  // A fifth position adds 12 bytes to each frame, 100 in all, and moves nothing before the frames,
  // so FrameBlock still holds.
  constexpr size_t OddFrameBytes = 40 + Vertices * 12;
  writers::MeshData mesh = testsupport::SquareMesh();
  mesh.frames[0].positions.push_back({0.5f, 0.5f, 0.0f});
  mesh.frames[0].normals.push_back({0.0f, 0.0f, 1.0f});
  std::vector<uint8_t> bytes = writers::EncodeGpxf(mesh);
  const size_t frames = (bytes.size() - FrameBlock) / OddFrameBytes;
  // Start of a linear congruential sequence that wraps at 16 bits: the numbers are scattered over
  // the whole range but the same on every run, so a failure can be repeated.
  uint16_t next = 12345;
  for (size_t f = 0; f < frames; ++f)
    for (size_t i = 0; i < Vertices * 6; ++i, next = static_cast<uint16_t>(next * 25173u + 13849u))
      PutU16(bytes, FrameBlock + f * OddFrameBytes + 40 + 2 * i, next);

  Model* model = GetGpxModel(Write(bytes));
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->vertexCount, static_cast<int>(Vertices));
  ASSERT_EQ(static_cast<size_t>(model->frameCount), frames);
  for (size_t f = 0; f < frames; ++f) {
    const uint8_t* frame = bytes.data() + FrameBlock + f * OddFrameBytes;
    // Numbers in the file are stored low byte first.
    const auto u16 = [&](size_t at) { return static_cast<uint16_t>(frame[at] | frame[at + 1] << 8); };
    float minimum[3], extent[3];
    // Copied out because a float inside a byte buffer cannot portably be read through a cast
    // pointer.
    std::memcpy(minimum, frame + 16, sizeof minimum);
    std::memcpy(extent, frame + 28, sizeof extent);
    for (size_t v = 0; v < Vertices; ++v) {
      const float* vertex = model->frames[f].vertices.get() + v * FloatsPerVertex;
      for (int axis = 0; axis < 3; ++axis) {
        // The grouping matters: q x extent / 65535 can round differently in the last bit, and the
        // comparisons below are exact. The loader's two paths must keep this same order of
        // operations.
        const float step = extent[axis] * (1.0f / 65535.0f);
        EXPECT_EQ(vertex[axis], u16(40 + 12 * v + 6 + 2 * axis) * (1.0f / 32767.0f) - 1.0f)
            << f << " " << v << " " << axis;
        EXPECT_EQ(vertex[3 + axis], minimum[axis] + u16(40 + 12 * v + 2 * axis) * step)
            << f << " " << v << " " << axis;
      }
    }
  }
}

TEST_F(GpxfModelTest, EachFrameBoxIsExactlyItsHeadersMinimumPlusExtent) {
  std::vector<uint8_t> bytes = writers::EncodeGpxf(testsupport::AnimatedSquareMesh(2));
  // Changes only the second frame: its minimum X, then its extent X. The first frame's box is
  // checked as well, to show that each frame reads its own header.
  PutF32(bytes, FrameBlock + FrameBytes + 16, 0.1f);
  PutF32(bytes, FrameBlock + FrameBytes + 28, 0.7f);
  Model* model = GetGpxModel(Write(bytes));
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->frames[1].box.minX, 0.1f);
  // Exact, so the maximum must be this float sum and not a value worked out from decoded vertices.
  EXPECT_EQ(model->frames[1].box.maxX, 0.1f + 0.7f);
  EXPECT_EQ(model->frames[0].box.minX, -1.0f);
  EXPECT_EQ(model->frames[0].box.maxX, 1.0f);
}

struct Malformed {
  // Becomes the last part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* what;
  std::function<void(std::vector<uint8_t>&)> damage;
};

class GpxfRefusal : public GpxfModelTest, public ::testing::WithParamInterface<Malformed> {};

TEST_P(GpxfRefusal, YieldsNullCachesNothingAndClosesTheFile) {
  // Starts from a well-formed file, so that the refusal comes from the one damage applied to it.
  std::vector<uint8_t> bytes = writers::EncodeGpxf(testsupport::AnimatedSquareMesh(2));
  GetParam().damage(bytes);
  const std::string path = Write(bytes);
  // Counted after the file is written and before it is loaded, so a handle left open on an error
  // path shows up as a higher count.
  const int openFiles = testsupport::OpenFileCount();
  EXPECT_EQ(GetGpxModel(path), nullptr);
  // A refusal must not leave even a null entry behind.
  EXPECT_TRUE(GetModelCache().empty());
  EXPECT_EQ(testsupport::OpenFileCount(), openFiles);
}

// 68 + 2 x 88 = 244 bytes.
const size_t FileBytes = FrameBlock + 2 * FrameBytes;

// Several cases sit right at a limit: the header is 28 bytes and is cut to 27, and index 4 is the
// first one invalid among four. The triangle offset 0xFFFFFFF0 plus 24 bytes wraps round to 8 in
// 32-bit arithmetic, so a bounds check that adds in 32 bits would let it through.
INSTANTIATE_TEST_SUITE_P(
    Cases, GpxfRefusal,
    ::testing::Values(
        Malformed{"EmptyFile", [](auto& b) { b.clear(); }},
        Malformed{"HeaderCutShort", [](auto& b) { b.resize(27); }},
        Malformed{"WrongMagic", [](auto& b) { b[3] = 'G'; }},
        Malformed{"Version2", [](auto& b) { PutU32(b, 4, 2); }},
        Malformed{"NoTriangles", [](auto& b) { PutU16(b, 12, 0); }},
        Malformed{"NoFrames", [](auto& b) { PutU16(b, 14, 0); }},
        Malformed{"LastFrameCutShort", [](auto& b) { b.resize(FileBytes - 1); }},
        Malformed{"MoreFramesThanTheFileHolds", [](auto& b) { PutU16(b, 14, 3); }},
        Malformed{"MoreVerticesThanTheFramesHold", [](auto& b) { PutU16(b, 8, 5); }},
        Malformed{"MoreTexCoordsThanTheFileHolds", [](auto& b) { PutU16(b, 10, 60000); }},
        Malformed{"TexCoordBlockRunsPastTheEnd", [](auto& b) { PutU32(b, 16, FileBytes - 8); }},
        Malformed{"TriangleOffsetPastTheEnd", [](auto& b) { PutU32(b, 20, 0xFFFFFFF0u); }},
        Malformed{"FrameOffsetPastTheEnd", [](auto& b) { PutU32(b, 24, FileBytes); }},
        Malformed{"NegativeFrameOffset", [](auto& b) { PutU32(b, 24, 0x80000000u); }},
        Malformed{"PositionIndexBeyondTheCount", [](auto& b) { PutU16(b, TriangleBlock + 2, 4); }},
        Malformed{"TexCoordIndexBeyondTheCount",
                  [](auto& b) { PutU16(b, TriangleBlock + 12 + 10, 4); }},
        Malformed{"Md2Magic", [](auto& b) { b[0] = 'I', b[1] = 'D', b[2] = 'P', b[3] = '2'; }}),
    [](const ::testing::TestParamInfo<Malformed>& info) { return std::string(info.param.what); });

TEST_F(GpxfModelTest, AMissingFileIsRefused) {
  EXPECT_EQ(GetGpxModel((dir.path() / "none.gpx").string()), nullptr);
  EXPECT_TRUE(GetModelCache().empty());
}

TEST_F(GpxfModelTest, AFileNeedingMoreDrawnVerticesThanIndicesHoldIsRefused) {
  // Loading this one shows that a very large mesh is accepted as long as its vertices fit the
  // indices, so the refusal below is about passing that limit.
  EXPECT_NE(GetGpxModel(Write(writers::EncodeGpxf(testsupport::LargestMesh(false)), "full.gpx")), nullptr);
  EXPECT_EQ(GetGpxModel(Write(writers::EncodeGpxf(testsupport::LargestMesh(true)), "over.gpx")), nullptr);
  // The one entry is full.gpx; the refused file adds none.
  EXPECT_EQ(GetModelCache().size(), 1u);
}

}  // namespace
