// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "assets/Model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A model that is filled by hand instead of from a file.
struct BareModel : Model {
  bool Load(const char*, ModelRefusal*) override { return false; }
};

std::vector<TexCoord> NumberedTexCoords(int count) {
  std::vector<TexCoord> texCoords;
  for (int i = 0; i < count; ++i) texCoords.push_back({static_cast<float>(i), 0.5f});
  return texCoords;
}

std::vector<int> Indices(const Model& model) {
  return std::vector<int>(model.indices.get(), model.indices.get() + 3 * model.triangleCount);
}

// u of every drawn vertex: with NumberedTexCoords it names the file texture coordinate.
std::vector<float> DrawnU(const Model& model) {
  std::vector<float> u;
  for (int vertex = 0; vertex < model.DrawnVertexCount(); ++vertex)
    u.push_back(model.texCoords[vertex * 2]);
  return u;
}

std::vector<int> ExtraSources(const Model& model) {
  const uint16_t* sources = model.extraVertexSources.get();
  return sources ? std::vector<int>(sources, sources + model.extraVertexCount) : std::vector<int>();
}

// Splits with the fast decoding into model, and checks that the plain one gives the same
// outcome, reason and arrays.
bool Split(BareModel& model, int vertexCount, const std::vector<FileTriangle>& triangles,
           int texCoordCount, CornerOrder order = CornerOrder::Forward) {
  BareModel plain;
  for (BareModel* each : {&model, &plain}) {
    each->vertexCount = vertexCount;
    each->triangleCount = static_cast<int>(triangles.size());
  }
  const std::vector<TexCoord> texCoords = NumberedTexCoords(texCoordCount);
  std::string fastWhy, plainWhy;
  const bool split = SplitVertices(model, triangles, texCoords, order, &fastWhy, Decoding::Fast);
  EXPECT_EQ(split, SplitVertices(plain, triangles, texCoords, order, &plainWhy, Decoding::Plain));
  EXPECT_EQ(fastWhy, plainWhy);
  if (split) {
    EXPECT_EQ(Indices(model), Indices(plain));
    EXPECT_EQ(DrawnU(model), DrawnU(plain));
    EXPECT_EQ(ExtraSources(model), ExtraSources(plain));
  }
  return split;
}

TEST(SplitVertices, OneTexCoordPerPositionAddsNoVerticesAndKeepsThePositionIndices) {
  BareModel model;
  ASSERT_TRUE(Split(model, 4, {{{0, 1, 2}, {3, 1, 0}}, {{0, 2, 3}, {3, 0, 2}}}, 4));
  EXPECT_EQ(model.extraVertexCount, 0);
  EXPECT_EQ(model.extraVertexSources, nullptr);
  EXPECT_EQ(Indices(model), (std::vector<int>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(DrawnU(model), (std::vector<float>{3, 1, 0, 2}));
}

TEST(SplitVertices, ReversedOrderWritesEachTriangleBackwards) {
  BareModel model;
  ASSERT_TRUE(
      Split(model, 4, {{{0, 1, 2}, {0, 1, 2}}, {{0, 2, 3}, {0, 2, 3}}}, 4, CornerOrder::Reversed));
  EXPECT_EQ(Indices(model), (std::vector<int>{2, 1, 0, 3, 2, 0}));
  EXPECT_EQ(model.extraVertexCount, 0);
}

TEST(SplitVertices, ASeamGetsOneExtraVertexSharedByEveryCornerWithTheSecondTexCoord) {
  BareModel model;
  // Position 0 meets texture coordinate 0, then 4 twice, then 0 again.
  ASSERT_TRUE(Split(model, 4,
                    {{{0, 1, 2}, {0, 1, 2}},
                     {{0, 2, 3}, {4, 2, 3}},
                     {{3, 0, 1}, {3, 4, 1}},
                     {{2, 3, 0}, {2, 3, 0}}},
                    5));
  ASSERT_EQ(model.extraVertexCount, 1);
  EXPECT_EQ(model.extraVertexSources[0], 0);
  EXPECT_EQ(Indices(model), (std::vector<int>{0, 1, 2, 4, 2, 3, 3, 4, 1, 2, 3, 0}));
  EXPECT_EQ(DrawnU(model), (std::vector<float>{0, 1, 2, 3, 4}));
}

TEST(SplitVertices, ReversedOrderMeetsCornerTwoFirst) {
  // A degenerate triangle names position 0 twice: the corner visited first keeps index 0.
  const std::vector<FileTriangle> triangles = {{{0, 0, 1}, {0, 1, 2}}};
  BareModel forward, reversed;
  ASSERT_TRUE(Split(forward, 2, triangles, 3, CornerOrder::Forward));
  ASSERT_TRUE(Split(reversed, 2, triangles, 3, CornerOrder::Reversed));
  EXPECT_EQ(Indices(forward), (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(DrawnU(forward), (std::vector<float>{0, 2, 1}));
  EXPECT_EQ(Indices(reversed), (std::vector<int>{1, 0, 2}));
  EXPECT_EQ(DrawnU(reversed), (std::vector<float>{1, 2, 0}));
}

TEST(SplitVertices, APositionNoTriangleUsesGetsTexCoordZero) {
  BareModel model;
  ASSERT_TRUE(Split(model, 4, {{{0, 1, 3}, {1, 2, 3}}}, 4));
  ASSERT_EQ(model.DrawnVertexCount(), 4);
  EXPECT_EQ(model.texCoords[2 * 2], 0.0f);
  EXPECT_EQ(model.texCoords[2 * 2 + 1], 0.0f);
  EXPECT_EQ(model.texCoords[3 * 2], 3.0f);
}

struct Refusal {
  const char* what;
  int vertexCount;
  std::vector<FileTriangle> triangles;
  int texCoordCount;
};

class SplitRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(SplitRefusal, LeavesTheModelEmpty) {
  BareModel model;
  const Refusal& refusal = GetParam();
  EXPECT_FALSE(Split(model, refusal.vertexCount, refusal.triangles, refusal.texCoordCount));
  EXPECT_EQ(model.indices, nullptr);
  EXPECT_EQ(model.texCoords, nullptr);
  EXPECT_EQ(model.extraVertexSources, nullptr);
  EXPECT_EQ(model.extraVertexCount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitRefusal,
    ::testing::Values(
        Refusal{"PositionBeyondTheCount", 3, {{{0, 1, 3}, {0, 1, 2}}}, 3},
        Refusal{"TexCoordBeyondTheCount", 3, {{{0, 1, 2}, {0, 1, 3}}}, 3},
        Refusal{"NoTexCoordsAtAll", 3, {{{0, 1, 2}, {0, 0, 0}}}, 0},
        // 65534 base vertices fill the 16-bit range that is left; a seam needs one more.
        Refusal{"SeamBeyondTheDrawnLimit", 65534, {{{0, 1, 2}, {0, 1, 2}}, {{0, 1, 2}, {3, 1, 2}}}, 4},
        Refusal{"MoreBasePositionsThanIndicesHold", 65535, {{{0, 1, 2}, {0, 1, 2}}}, 3}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.what); });

TEST(SplitVertices, AnIndexBeyondItsCountIsRefusedWhereverItStands) {
  // Four triangles make one step of the fast check, eight indices at a time; the fifth is left
  // to its scalar tail. Each of the 30 indices in turn names one beyond its count.
  for (int triangle = 0; triangle < 5; ++triangle) {
    for (int index = 0; index < 6; ++index) {
      std::vector<FileTriangle> triangles(5, FileTriangle{{0, 1, 2}, {0, 1, 2}});
      FileTriangle& bad = triangles[triangle];
      (index < 3 ? bad.position[index] : bad.texCoord[index - 3]) = 3;
      BareModel model;
      EXPECT_FALSE(Split(model, 3, triangles, 3)) << "triangle " << triangle << " index " << index;
    }
  }
}

TEST(SplitVertices, TheLastDrawnVertexBelowTheLimitIsAccepted) {
  BareModel model;
  ASSERT_TRUE(Split(model, 65533, {{{0, 1, 2}, {0, 1, 2}}, {{0, 1, 2}, {3, 1, 2}}}, 4));
  EXPECT_EQ(model.DrawnVertexCount(), Model::MaxDrawnVertices);
  EXPECT_EQ(model.indices[3], 65533);
}

}  // namespace
