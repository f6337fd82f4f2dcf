// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The search for the triangles that may cover a pixel centre: it may keep a triangle that covers
// none, but must never leave out one that covers any, and it keeps their order.
#include "geometry/PixelCoverage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr float kWidth = 12.0f;
constexpr float kHeight = 10.0f;

// Object coordinates that are window coordinates: x and y in pixels, w = 1.
WindowMapping PixelMapping() {
  WindowMapping mapping;
  mapping.objectToClip[0] = 2.0f / kWidth;
  mapping.objectToClip[5] = 2.0f / kHeight;
  mapping.objectToClip[10] = 1.0f;
  mapping.objectToClip[12] = -1.0f;
  mapping.objectToClip[13] = -1.0f;
  mapping.objectToClip[15] = 1.0f;
  mapping.width = kWidth;
  mapping.height = kHeight;
  return mapping;
}

struct Point {
  float x, y, z = 0.0f;
};

// The kept corners of the triangles given by their corners' positions (three a triangle).
std::vector<uint16_t> Kept(const std::vector<Point>& corners, bool cullBack,
                           const WindowMapping& mapping = PixelMapping()) {
  std::vector<uint16_t> indices(corners.size());
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint16_t>(i);
  std::vector<uint16_t> kept;
  CoverageScratch scratch;
  KeepTrianglesThatMayCoverPixels(mapping, &corners[0].x, 3, static_cast<int>(corners.size()),
                                  indices.data(), static_cast<int>(corners.size() / 3), cullBack,
                                  kept, scratch);
  return kept;
}

bool KeepsOne(const std::vector<Point>& triangle, bool cullBack = true) {
  return Kept(triangle, cullBack).size() == 3;
}

TEST(PixelCoverage, KeepsWhatMayCoverACentreAndLeavesOutWhatCannot) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<Point> triangle;  // counter-clockwise unless the case says otherwise
    bool kept;
  };
  const Case cases[] = {
      {"a speck around a pixel corner", {{2.9f, 2.9f}, {3.1f, 2.9f}, {3.0f, 3.1f}}, false},
      {"a speck over a centre", {{2.4f, 2.4f}, {2.6f, 2.4f}, {2.5f, 2.6f}}, true},
      {"a speck a 256th of a pixel short of a centre",
       {{2.3f, 2.3f}, {2.5f - 1.0f / 256, 2.3f}, {2.5f - 1.0f / 256, 2.6f}},
       true},
      {"a speck a 32nd of a pixel short of a centre",
       {{2.3f, 2.3f}, {2.5f - 1.0f / 32, 2.3f}, {2.5f - 1.0f / 32, 2.6f}},
       false},
      {"a speck a tenth of a pixel short of a centre",
       {{2.2f, 2.2f}, {2.4f, 2.2f}, {2.4f, 2.6f}},
       false},
      {"the speck over a centre, turned away", {{2.4f, 2.4f}, {2.5f, 2.6f}, {2.6f, 2.4f}}, false},
      {"a thin sliver between two rows of centres",
       {{0.0f, 3.9f}, {12.0f, 3.9f}, {12.0f, 4.1f}},
       false},
      {"a thin sliver through a row of centres",
       {{0.0f, 3.49f}, {12.0f, 3.49f}, {12.0f, 3.51f}},
       true},
      {"a line through a row of centres, no area",
       {{0.0f, 3.5f}, {6.0f, 3.5f}, {12.0f, 3.5f}},
       true},
      {"a line between two rows of centres, no area",
       {{0.0f, 3.9f}, {6.0f, 3.9f}, {12.0f, 3.9f}},
       false},
      // Too small for the margin to leave its turn certain: tried both ways round, and never
      // culled as facing away.
      {"a mote around a pixel corner", {{2.9f, 2.9f}, {2.901f, 2.9f}, {2.9f, 2.901f}}, false},
      {"a mote around a pixel corner, turned away",
       {{2.9f, 2.9f}, {2.9f, 2.901f}, {2.901f, 2.9f}},
       false},
      {"a mote on a centre", {{2.5f, 2.5f}, {2.501f, 2.5f}, {2.5f, 2.501f}}, true},
      {"a mote on a centre, turned away", {{2.5f, 2.5f}, {2.5f, 2.501f}, {2.501f, 2.5f}}, true},
      {"a large triangle", {{1.0f, 1.0f}, {11.0f, 1.0f}, {6.0f, 9.0f}}, true},
      {"left of the window", {{-5.0f, 1.0f}, {-0.6f, 1.0f}, {-3.0f, 9.0f}}, false},
      {"above the window", {{1.0f, 10.6f}, {11.0f, 10.6f}, {6.0f, 19.0f}}, false},
      {"a corner not a number", {{2.9f, 2.9f}, {nan, 2.9f}, {3.0f, 3.1f}}, true},
      {"a corner far outside the window", {{2.9f, 2.9f}, {3.1f, 2.9f}, {1e6f, 3.1f}}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(KeepsOne(c.triangle), c.kept) << c.what;
  // Without back-face culling the turned speck counts as well.
  EXPECT_TRUE(KeepsOne({{2.4f, 2.4f}, {2.5f, 2.6f}, {2.6f, 2.4f}}, false));
}

TEST(PixelCoverage, ACornerAtOrBehindTheEyeLeavesTheTriangleToTheRenderer) {
  // w = z: the speck around a pixel corner, one corner at the eye plane or behind it.
  WindowMapping mapping = PixelMapping();
  mapping.objectToClip[11] = 1.0f;
  mapping.objectToClip[15] = 0.0f;
  const std::vector<Point> speck = {{2.9f, 2.9f, 1.0f}, {3.1f, 2.9f, 1.0f}, {3.0f, 3.1f, 1.0f}};
  EXPECT_EQ(Kept(speck, true, mapping).size(), 0u);
  for (float z : {0.0f, -1.0f}) {
    std::vector<Point> reaching = speck;
    reaching[1].z = z;
    EXPECT_EQ(Kept(reaching, true, mapping).size(), 3u) << z;
  }
}

TEST(PixelCoverage, KeptTrianglesKeepTheirOrderAndCorners) {
  const std::vector<Point> corners = {
      {1.0f, 1.0f}, {11.0f, 1.0f}, {6.0f, 9.0f},  // kept
      {2.9f, 2.9f}, {3.1f, 2.9f}, {3.0f, 3.1f},   // not
      {2.4f, 2.4f}, {2.6f, 2.4f}, {2.5f, 2.6f},   // kept
  };
  std::vector<uint16_t> indices = {2, 0, 1, 3, 4, 5, 6, 7, 8};
  std::vector<uint16_t> kept = {42};
  CoverageScratch scratch;
  KeepTrianglesThatMayCoverPixels(PixelMapping(), &corners[0].x, 3, 9, indices.data(), 3, true,
                                  kept, scratch);
  EXPECT_EQ(kept, (std::vector<uint16_t>{42, 2, 0, 1, 6, 7, 8}));
}

// Whether (px, py) lies inside or on the triangle, facing the viewer or not, in double
// precision: at least every centre the renderer can light.
bool Covers(const Point* t, double px, double py, bool frontOnly) {
  double side[3];
  for (int e = 0; e < 3; ++e) {
    const Point& a = t[e];
    const Point& b = t[(e + 1) % 3];
    side[e] = (double(b.x) - a.x) * (py - a.y) - (double(b.y) - a.y) * (px - a.x);
  }
  const bool counterClockwise = side[0] >= 0 && side[1] >= 0 && side[2] >= 0;
  const bool clockwise = side[0] <= 0 && side[1] <= 0 && side[2] <= 0;
  return counterClockwise || (!frontOnly && clockwise);
}

TEST(PixelCoverage, NeverLeavesOutATriangleThatCoversACentreOnRandomTriangles) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> place(-2.0f, 14.0f), unit(-1.0f, 1.0f);
  std::uniform_real_distribution<float> scale(-3.0f, 1.5f);  // 0.001 to 30 pixels
  for (bool cullBack : {true, false}) {
    int covering = 0, leftOut = 0;
    for (int n = 0; n < 50000; ++n) {
      const float size = std::pow(10.0f, scale(random));
      const float x = place(random), y = place(random);
      const std::vector<Point> t = {{x + size * unit(random), y + size * unit(random)},
                                    {x + size * unit(random), y + size * unit(random)},
                                    {x + size * unit(random), y + size * unit(random)}};
      bool covers = false;
      for (int row = 0; row < int(kHeight) && !covers; ++row)
        for (int column = 0; column < int(kWidth) && !covers; ++column)
          covers = Covers(t.data(), column + 0.5, row + 0.5, cullBack);
      const bool kept = KeepsOne(t, cullBack);
      covering += covers;
      leftOut += !kept;
      if (covers) {
        ASSERT_TRUE(kept) << "cull back " << cullBack << ": (" << t[0].x << ", " << t[0].y
                          << "), (" << t[1].x << ", " << t[1].y << "), (" << t[2].x << ", "
                          << t[2].y << ")";
      }
    }
    // The search is worth its cost: most of the small triangles that cover nothing go.
    EXPECT_GT(leftOut, (50000 - covering) / 2) << cullBack;
  }
}

}  // namespace
