// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "assets/MD2Model.h"
#include "assets/ModelCache.h"

#include "ModelWriter.h"
#include "support/ModelFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

#include "geometry/Vec3.h"

namespace {

using testsupport::PutF32;
using testsupport::PutU16;
using testsupport::PutU32;

// Byte offsets of the file that EncodeMd2 makes of the square on a 64 x 64 skin: header, one
// 64-byte skin name, 4 texture coordinates, 2 triangles, then frames of 40 + 4 × 4 bytes, then
// the command list.
constexpr int Skin = 64;
// The sums are 68 + 64 = 132 for the texture coordinates, 132 + 16 = 148 for the triangles and 148
// + 24 = 172 for the frames, each of 56 bytes. They fit only a mesh of 4 positions, 4 texture
// coordinates and 2 triangles.
constexpr size_t TexCoordBlock = 68 + 64;
constexpr size_t TriangleBlock = TexCoordBlock + 4 * 4;
constexpr size_t FrameBlock = TriangleBlock + 2 * 12;
constexpr size_t FrameBytes = 40 + 4 * 4;

// Writes model files to a temporary directory and loads them through the shared model cache, as
// the tests below need both the model and what the cache keeps.
class Md2ModelTest : public ::testing::Test {
 protected:
  // The cache outlives the fixture, so without this one test's models would still be there in the
  // next, and the tests that count its entries would fail.
  void TearDown() override { ClearModelCache(); }

  // Gives null for a refused file. A test that loads two files passes different names, so that
  // each has its own path.
  Model* Load(const std::vector<uint8_t>& bytes, const std::string& name = "fish.md2") {
    return GetMD2Model(testsupport::WriteModelFile(dir, name, bytes));
  }

  testsupport::TempDir dir;
};

// A drawn vertex holds its normal in the first three floats and its position in the next three,
// hence the 3.
Vec3 Position(const Model& model, int frame, int vertex) {
  const float* p = model.frames[frame].vertices.get() + vertex * FloatsPerVertex + 3;
  return {p[0], p[1], p[2]};
}

Vec3 Normal(const Model& model, int frame, int vertex) {
  const float* n = model.frames[frame].vertices.get() + vertex * FloatsPerVertex;
  return {n[0], n[1], n[2]};
}

// A tolerance of 0 asks for exact equality.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(Md2ModelTest, FrameBytesGoFromZUpToYUp) {
  std::vector<uint8_t> bytes = writers::EncodeMd2(testsupport::SquareMesh(), Skin, Skin);
  // Scale 1, 1, 1 and then translation 1, 2, 3, so the expected numbers are whole and can be
  // compared exactly.
  const float scaleAndShift[6] = {1, 1, 1, 1, 2, 3};
  for (int i = 0; i < 6; ++i) PutF32(bytes, FrameBlock + 4 * i, scaleAndShift[i]);
  // Two vertices of four bytes: three for the position and a last one that plays no part in it.
  const uint8_t vertexBytes[8] = {0, 0, 0, 7, 10, 20, 30, 7};
  for (int i = 0; i < 8; ++i) bytes[FrameBlock + 40 + i] = vertexBytes[i];
  Model* model = Load(bytes);
  ASSERT_NE(model, nullptr);
  ExpectNear(Position(*model, 0, 0), {1, 3, -2}, 0.0f);
  // Bytes 10, 20, 30 plus the translation give 11, 22, 33 in the file's axes. The model takes x, z
  // and -y of those: 11, 33, -22.
  ExpectNear(Position(*model, 0, 1), {11, 33, -22}, 0.0f);
}

TEST_F(Md2ModelTest, AnimatedSquareLoadsBackInItsDrawingOrderWithComputedNormals) {
  const writers::MeshData mesh = testsupport::AnimatedSquareMesh(3);
  Model* model = Load(writers::EncodeMd2(mesh, Skin, Skin));
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->frameCount, 3);
  EXPECT_EQ(model->extraVertexCount, 0);
  // The file stores each triangle's corners in reverse and the loader turns them round again, so
  // the drawing order comes back unchanged.
  EXPECT_EQ(std::vector<int>(model->indices.get(), model->indices.get() + 6),
            (std::vector<int>{0, 1, 2, 0, 2, 3}));
  for (int f = 0; f < 3; ++f) {
    const float step = 2.4f / 255.0f;  // the largest side of any frame spread over a byte
    for (int v = 0; v < 4; ++v) {
      const writers::Float3& p = mesh.frames[f].positions[v];
      ExpectNear(Position(*model, f, v), {p[0], p[1], p[2]}, step);
      // The flat square faces +z whatever the mesh says its normals are.
      ExpectNear(Normal(*model, f, v), {0, 0, 1}, 1e-6f);
    }
    const BoundingBox& box = model->frames[f].box;
    // Exact, because the box has to come from the decoded positions and not from the mesh's
    // numbers before rounding.
    EXPECT_EQ(box.minX, Position(*model, f, 0).x);
    EXPECT_EQ(box.maxY, Position(*model, f, 2).y);
    EXPECT_EQ(box.minZ, 0.0f);
    EXPECT_EQ(box.maxZ, 0.0f);
  }
}

TEST_F(Md2ModelTest, TexCoordsArePixelsOverTheSkinSizeWithoutClamping) {
  std::vector<uint8_t> bytes = writers::EncodeMd2(testsupport::SquareMesh(), Skin, 2 * Skin);
  // The skin is 64 wide and 128 high, so a mix-up of the two shows: 32 / 64 and 64 / 128 both give
  // 0.5, while -16 / 64 is -0.25 and -128 / 128 is -1.
  const int16_t pixels[8] = {32, 64, -16, -128, 64, 0, 0, 0};
  for (int i = 0; i < 8; ++i) PutU16(bytes, TexCoordBlock + 2 * i, static_cast<uint16_t>(pixels[i]));
  Model* model = Load(bytes);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->texCoords[0], 0.5f);
  EXPECT_EQ(model->texCoords[1], 0.5f);
  EXPECT_EQ(model->texCoords[2], -0.25f);
  EXPECT_EQ(model->texCoords[3], -1.0f);
}

TEST_F(Md2ModelTest, AVertexSharedByTwoTrianglesLeansTowardTheLargerOne) {
  writers::MeshData mesh;
  mesh.texCoords = {{0, 0}};
  // Triangle 0 (area 8, facing +z) and triangle 1 (area 0.5, facing +x) share position 0.
  mesh.triangles = {{{0, 1, 2}, {0, 0, 0}}, {{0, 3, 4}, {0, 0, 0}}};
  writers::MeshFrame frame;
  frame.positions = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 1, 0}, {0, 0, 1}};
  mesh.frames = {frame};
  Model* model = Load(writers::EncodeMd2(mesh, Skin, Skin));
  ASSERT_NE(model, nullptr);
  // The cross products are (0, 0, 16) and (1, 0, 0), each as long as twice its triangle's area.
  // Normalised, the sum is about (0.06, 0, 1); equal weights would give (0.71, 0, 0.71).
  Vec3 expected{1, 0, 16};  // the sum of the two unnormalised front normals
  Normalize(expected);
  ExpectNear(Normal(*model, 0, 0), expected, 0.01f);
  // Positions 1 and 3 each belong to a single triangle, so they keep that triangle's normal.
  ExpectNear(Normal(*model, 0, 1), {0, 0, 1}, 1e-6f);
  ExpectNear(Normal(*model, 0, 3), {1, 0, 0}, 1e-6f);
}

TEST_F(Md2ModelTest, OneTriangleHasTheSameUnitNormalAtEveryCornerInEveryFrame) {
  writers::MeshData mesh;
  mesh.texCoords = {{0, 0}, {1, 0}, {0, 1}};
  mesh.triangles = {{{0, 1, 2}, {0, 1, 2}}};
  writers::MeshFrame tilted, turned;
  tilted.positions = {{0, 0, 0}, {2, 0, 1}, {0, 3, 0}};
  turned.positions = {{0, 0, 0}, {0, 0, -2}, {0, 1, 0}};
  mesh.frames = {tilted, turned};
  Model* model = Load(writers::EncodeMd2(mesh, Skin, Skin));
  ASSERT_NE(model, nullptr);
  for (int f = 0; f < 2; ++f) {
    // File corners are the drawn ones reversed: P0 is drawn corner 2, P2 drawn corner 0.
    const Vec3 p0 = Position(*model, f, 2), p1 = Position(*model, f, 1), p2 = Position(*model, f, 0);
    // Worked out from the loaded positions, so the rounding to bytes cancels out and the tolerance
    // can be tiny.
    Vec3 front = Cross(p2 - p1, p2 - p0);
    Normalize(front);
    for (int v = 0; v < 3; ++v) ExpectNear(Normal(*model, f, v), front, 1e-6f);
  }
  // The loop only compares normals with positions; this fixes the direction itself. The edges (0,
  // 0, -2) and (0, 1, 0) have the cross product (2, 0, 0), which is +x.
  ExpectNear(Normal(*model, 1, 0), {1, 0, 0}, 1e-6f);
}

TEST_F(Md2ModelTest, FieldsTheGameDoesNotUseMayHoldAnything) {
  const std::vector<uint8_t> clean = writers::EncodeMd2(testsupport::AnimatedSquareMesh(2), Skin, Skin);
  std::vector<uint8_t> noisy = clean;
  // Byte 16 is the format's frame size, so with this value in it the loader must work out the
  // distance between frames from the vertex count.
  for (size_t field : {16, 20, 36, 44, 60, 64}) PutU32(noisy, field, 0xDEADBEEFu);
  for (size_t i = 68; i < TexCoordBlock; ++i) noisy[i] = 0xAB;
  for (size_t frame : {FrameBlock, FrameBlock + FrameBytes}) {
    // The 16 bytes of the frame's name, after its scale and translation.
    for (size_t i = 24; i < 40; ++i) noisy[frame + i] = 0xCD;
    // The fourth byte of a vertex is the format's index into a table of normals; the loader
    // computes its own.
    for (size_t v = 0; v < 4; ++v) noisy[frame + 40 + 4 * v + 3] = 0xEF;
  }
  noisy.resize(FrameBlock + 2 * FrameBytes);  // and no command list at all
  const Model* expected = Load(clean, "clean.md2");
  const Model* actual = Load(noisy, "noisy.md2");
  ASSERT_NE(expected, nullptr);
  ASSERT_NE(actual, nullptr);
  // Compared exactly, since both files hold the same positions, triangles and texture coordinates.
  for (int f = 0; f < 2; ++f)
    for (int k = 0; k < 4 * FloatsPerVertex; ++k)
      EXPECT_EQ(actual->frames[f].vertices[k], expected->frames[f].vertices[k]);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(actual->texCoords[k], expected->texCoords[k]);
}

// One way to damage a well-formed file. The name also becomes part of the test's name, so it may
// hold only letters, digits and underscores.
struct Malformed {
  const char* what;
  std::function<void(std::vector<uint8_t>&)> damage;
};

class Md2Refusal : public Md2ModelTest, public ::testing::WithParamInterface<Malformed> {};

TEST_P(Md2Refusal, YieldsNullCachesNothingAndClosesTheFile) {
  std::vector<uint8_t> bytes = writers::EncodeMd2(testsupport::AnimatedSquareMesh(2), Skin, Skin);
  GetParam().damage(bytes);
  const std::string path = testsupport::WriteModelFile(dir, "fish.md2", bytes);
  // Counted once the file is written and closed, so a difference afterwards comes from the load.
  // That is why the fixture's Load, which does both, is not used here.
  const int openFiles = testsupport::OpenFileCount();
  EXPECT_EQ(GetMD2Model(path), nullptr);
  EXPECT_TRUE(GetModelCache().empty());
  EXPECT_EQ(testsupport::OpenFileCount(), openFiles);
}

// 172 + 2 x 56 = 284, the end of the last frame; the command list follows it.
constexpr size_t FramesEnd = FrameBlock + 2 * FrameBytes;

// Some figures: 67 bytes is one short of the header. Texture coordinates moved to 284 - 8 = 276
// run past the last frame. A triangle holds three position indices and then three for texture
// coordinates, so TriangleBlock + 12 + 6 is the first texture coordinate index of triangle 1.
// Index 4 is the first one too large, as the file has 4 of each.
INSTANTIATE_TEST_SUITE_P(
    Cases, Md2Refusal,
    ::testing::Values(
        Malformed{"EmptyFile", [](auto& b) { b.clear(); }},
        Malformed{"HeaderCutShort", [](auto& b) { b.resize(67); }},
        Malformed{"WrongMagic", [](auto& b) { b[3] = '3'; }},
        Malformed{"Version7", [](auto& b) { PutU32(b, 4, 7); }},
        Malformed{"GpxfFile",
                  [](auto& b) { b = writers::EncodeGpxf(testsupport::AnimatedSquareMesh(2)); }},
        Malformed{"SkinWidthZero", [](auto& b) { PutU32(b, 8, 0); }},
        Malformed{"SkinHeightZero", [](auto& b) { PutU32(b, 12, 0); }},
        Malformed{"NegativeVertexCount", [](auto& b) { PutU32(b, 24, 0xFFFFFFFFu); }},
        Malformed{"NegativeTexCoordCount", [](auto& b) { PutU32(b, 28, 0x80000000u); }},
        Malformed{"NoTriangles", [](auto& b) { PutU32(b, 32, 0); }},
        Malformed{"NegativeTriangleCount", [](auto& b) { PutU32(b, 32, 0xFFFFFFFEu); }},
        Malformed{"NoFrames", [](auto& b) { PutU32(b, 40, 0); }},
        Malformed{"MoreFramesThanTheFileHolds", [](auto& b) { PutU32(b, 40, 0x7FFFFFFFu); }},
        Malformed{"MoreVerticesThanTheFramesHold", [](auto& b) { PutU32(b, 24, 70000); }},
        Malformed{"LastFrameCutShort", [](auto& b) { b.resize(FramesEnd - 1); }},
        Malformed{"TexCoordBlockRunsPastTheEnd", [](auto& b) { PutU32(b, 48, FramesEnd - 8); }},
        Malformed{"TriangleOffsetPastTheEnd", [](auto& b) { PutU32(b, 52, 0xFFFFFFF0u); }},
        Malformed{"FrameOffsetPastTheEnd", [](auto& b) { PutU32(b, 56, FramesEnd); }},
        Malformed{"PositionIndexBeyondTheCount", [](auto& b) { PutU16(b, TriangleBlock, 4); }},
        Malformed{"TexCoordIndexBeyondTheCount",
                  [](auto& b) { PutU16(b, TriangleBlock + 12 + 6, 4); }}),
    [](const ::testing::TestParamInfo<Malformed>& info) { return std::string(info.param.what); });

TEST_F(Md2ModelTest, AFileNeedingMoreDrawnVerticesThanIndicesHoldIsRefused) {
  // The two meshes stand on either side of the limit: the first still fits 16-bit indices, the
  // second does not.
  EXPECT_NE(Load(writers::EncodeMd2(testsupport::LargestMesh(false), Skin, Skin), "full.md2"),
            nullptr);
  EXPECT_EQ(Load(writers::EncodeMd2(testsupport::LargestMesh(true), Skin, Skin), "over.md2"),
            nullptr);
  // Only full.md2 is kept; the refused file leaves no entry.
  EXPECT_EQ(GetModelCache().size(), 1u);
}

}  // namespace
