// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The generated pictures decoded as the game decodes them (its picture decoder, rows as it hands
// them over, the first row at the bottom of the drawn quad), checked against where the screens
// and the HUD draw them: the digit cells that the digit font cuts, the next-level figure rows,
// the HUD's bar, score and level number; and the floor's sand and caustics for tiling and for a
// loop without a jump.
#include "support/TextureFixtures.h"

#include "assets/PictureFile.h"
#include "platform/FileSystem.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// A picture as the picture decoder hands it over: row 0 is the bottom row of the drawn quad.
struct Decoded {
  int width = 0;
  int height = 0;
  int bytesPerPixel = 0;
  std::vector<uint8_t> data;

  const uint8_t* At(int x, int row) const {
    return &data[(static_cast<size_t>(row) * width + x) * bytesPerPixel];
  }
  float Alpha(int x, int row) const { return bytesPerPixel == 4 ? At(x, row)[3] / 255.0f : 1.0f; }
  float Luminance(int x, int row) const {
    const uint8_t* p = At(x, row);
    if (bytesPerPixel < 3) return p[0] / 255.0f;
    return (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.0f;
  }
  // Opaque and light: the letters and digits, not their dark outlines or shadows.
  bool IsLightInk(int x, int row) const {
    return Alpha(x, row) >= 0.5f && Luminance(x, row) >= 0.55f;
  }
};

std::optional<Decoded> Decode(const std::string& gamePath) {
  DecodedPicture picture;
  std::string why;
  if (!ReadPictureFile(std::string(GUPPEX_DATA_DIR) + "/" + gamePath, &picture, &why))
    return std::nullopt;
  Decoded decoded;
  decoded.width = picture.width;
  decoded.height = picture.height;
  decoded.bytesPerPixel = picture.bytesPerPixel;
  decoded.data = std::move(picture.pixels);
  return decoded;
}

std::string CausticPath(int frame) {
  char name[64];
  std::snprintf(name, sizeof name, "Models\\Caustics\\caust%02d.png", frame);
  return name;
}

// The digit font's cells: digit i samples s from i x 0.07428 over 0.07428 and t from 0 to
// 0.718, on a 19 x 23 pixel quad that advances 23 pixels.
constexpr float kCellS = 0.07428f;
constexpr float kCellT = 0.718f;
constexpr int kDigitQuadHeight = 23;

// The next-level screen: the title picture is a 256 x 512 quad; the seven figures start at
// x = 220 of it, with their lower edges at these heights above its bottom.
constexpr int kFigureLeft = 220;
constexpr int kFigureBottoms[] = {428, 408, 388, 368, 348, 308, 288};

// The HUD panel is a 512 x 128 quad at (-7, h - 127): the bar's frame covers panel x 147 to 424
// and y 77 to 109, its fill starts one pixel inside; the score's digits start at (142, 45) and
// the level number's at (142, 15).
constexpr int kBarLeft = 147, kBarRight = 424, kBarBottom = 77, kBarTop = 109;
constexpr int kScoreBottom = 45, kLevelBottom = 15, kHudFigureLeft = 142;

struct Band {
  int first;  // lowest row
  int last;   // highest row
  float Centre() const { return (first + last + 1) / 2.0f; }
};

// Runs of rows between rowLow and rowHigh (exclusive) holding light ink in columns
// [x0, x1), from the top of the picture down.
std::vector<Band> InkBands(const Decoded& picture, int x0, int x1, int rowLow, int rowHigh) {
  std::vector<Band> bands;
  bool inside = false;
  for (int row = rowHigh - 1; row >= rowLow; --row) {
    bool ink = false;
    for (int x = x0; x < x1 && !ink; ++x) ink = picture.IsLightInk(x, row);
    if (ink && !inside) bands.push_back({row, row});
    if (ink) bands.back().first = row;
    inside = ink;
  }
  return bands;
}

// The centre of the digits' light ink above the bottom of a drawn digit quad, in pixels.
float DigitInkCentre(const Decoded& digits) {
  int low = digits.height, high = -1;
  for (int row = 0; row < digits.height; ++row) {
    for (int x = 0; x < digits.width; ++x) {
      if (!digits.IsLightInk(x, row)) continue;
      low = std::min(low, row);
      high = std::max(high, row);
    }
  }
  const float texels = (low + high + 1) / 2.0f;
  return texels * kDigitQuadHeight / (kCellT * static_cast<float>(digits.height));
}

// A shape squeezed onto a small grid over its own bounding box, so that shapes of different
// sizes compare.
constexpr int kGridWidth = 10;
constexpr int kGridHeight = 14;
using Grid = std::vector<float>;

template <typename Covered>
Grid ShapeGrid(int width, int height, Covered covered) {
  int left = width, right = -1, bottom = height, top = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!covered(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      bottom = std::min(bottom, y);
      top = std::max(top, y);
    }
  }
  Grid grid(kGridWidth * kGridHeight, 0.0f);
  if (right < 0) return grid;
  for (int gy = 0; gy < kGridHeight; ++gy) {
    for (int gx = 0; gx < kGridWidth; ++gx) {
      const float x = left + (gx + 0.5f) * (right - left + 1) / kGridWidth;
      const float y = bottom + (gy + 0.5f) * (top - bottom + 1) / kGridHeight;
      grid[gy * kGridWidth + gx] = covered(static_cast<int>(x), static_cast<int>(y)) ? 1.0f : 0.0f;
    }
  }
  return grid;
}

// The ten digits set with FreeType in a common bold face, rows counted upwards like the
// decoded pictures, to tell which digit a cell holds.
std::vector<Grid> DigitTemplates() {
  std::vector<Grid> templates;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0) return templates;
  if (FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0, &face) == 0) {
    FT_Set_Pixel_Sizes(face, 0, 48);
    for (char digit = '0'; digit <= '9'; ++digit) {
      if (FT_Load_Char(face, static_cast<FT_ULong>(digit), FT_LOAD_RENDER) != 0) break;
      const FT_Bitmap& bitmap = face->glyph->bitmap;
      const int width = static_cast<int>(bitmap.width);
      const int height = static_cast<int>(bitmap.rows);
      templates.push_back(ShapeGrid(width, height, [&](int x, int y) {
        return bitmap.buffer[(height - 1 - y) * bitmap.pitch + x] >= 128;
      }));
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return templates;
}

float Distance(const Grid& a, const Grid& b) {
  float sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return sum;
}

// Mean absolute difference per channel between column (or row) a and b of the picture.
float LineDifference(const Decoded& p, bool columns, int a, int b) {
  const int length = columns ? p.height : p.width;
  float sum = 0;
  for (int i = 0; i < length; ++i) {
    const uint8_t* pa = columns ? p.At(a, i) : p.At(i, a);
    const uint8_t* pb = columns ? p.At(b, i) : p.At(i, b);
    for (int c = 0; c < p.bytesPerPixel; ++c) sum += std::abs(pa[c] - pb[c]);
  }
  return sum / static_cast<float>(length * p.bytesPerPixel);
}

// The step across the seam (last line to first) against the steps between neighbouring lines
// inside the picture: a picture that tiles steps across its seam like anywhere else (a bright
// line running along the seam may make it the largest step), one that does not jumps there
// several times beyond its largest inside step.
void ExpectTiles(const Decoded& p, const std::string& name) {
  for (bool columns : {true, false}) {
    const int count = columns ? p.width : p.height;
    float largest = 0;
    for (int i = 0; i + 1 < count; ++i) {
      largest = std::max(largest, LineDifference(p, columns, i, i + 1));
    }
    const float seam = LineDifference(p, columns, count - 1, 0);
    EXPECT_LE(seam, 1.5f * largest)
        << name
        << (columns ? ": the right edge does not continue into the left"
                    : ": the top edge does not continue into the bottom");
  }
}

float FrameDifference(const Decoded& a, const Decoded& b) {
  float sum = 0;
  for (size_t i = 0; i < a.data.size(); ++i) sum += std::abs(a.data[i] - b.data[i]);
  return sum / static_cast<float>(a.data.size());
}

std::vector<std::string> AllPictures() {
  std::vector<std::string> paths = {
      "Textures/gamestart.tif", "Textures/NextLevel.tif",  "Textures/Victory.tif",
      "Textures/gameover.tif",  "Textures/HudTopLeft.tif", "Textures/Life.tif",
      "Textures/Numbers.tif",   "Textures\\intro2.tif",    "Textures\\intro3.tif",
      "Textures\\intro4.tif",   "Textures\\intro5.tif",    "Textures\\sand.png"};
  for (int frame = 0; frame < 32; ++frame) paths.push_back(CausticPath(frame));
  return paths;
}

TEST(DataPictures, EveryPictureDecodesWithOneThreeOrFourBytesPerPixel) {
  for (const std::string& path : AllPictures()) {
    const std::optional<Decoded> picture = Decode(path);
    ASSERT_TRUE(picture) << path << " does not decode";
    const int bpp = picture->bytesPerPixel;
    EXPECT_TRUE(bpp == 1 || bpp == 3 || bpp == 4) << path << " has " << bpp << " bytes per pixel";
    EXPECT_GT(picture->width, 0) << path;
    EXPECT_GT(picture->height, 0) << path;
  }
}

TEST(DataPictures, PicturesDrawnOneToOneHaveTheSizeOfTheirQuads) {
  const struct {
    const char* path;
    int width, height;
  } cases[] = {{"Textures/gamestart.tif", 512, 512},  {"Textures/NextLevel.tif", 256, 512},
               {"Textures/HudTopLeft.tif", 512, 128}, {"Textures/Life.tif", 64, 64},
               {"Textures/Numbers.tif", 256, 32},     {"Textures\\intro2.tif", 512, 512},
               {"Textures\\intro3.tif", 512, 512},    {"Textures\\intro4.tif", 512, 512},
               {"Textures\\intro5.tif", 512, 512}};
  for (const auto& c : cases) {
    const std::optional<Decoded> picture = Decode(c.path);
    ASSERT_TRUE(picture) << c.path;
    EXPECT_EQ(picture->width, c.width) << c.path;
    EXPECT_EQ(picture->height, c.height) << c.path;
    EXPECT_EQ(picture->bytesPerPixel, 4) << c.path << " needs transparency around its content";
  }
}

TEST(DataPictures, DigitGlyphsLieInsideTheirCellsInOrderZeroToNine) {
  const std::optional<Decoded> digits = Decode("Textures/Numbers.tif");
  ASSERT_TRUE(digits);
  ASSERT_EQ(digits->bytesPerPixel, 4);
  const float w = static_cast<float>(digits->width);
  const float h = static_cast<float>(digits->height);

  // Nothing outside the cells: every texel with any opacity lies wholly inside one cell.
  for (int row = 0; row < digits->height; ++row) {
    for (int x = 0; x < digits->width; ++x) {
      if (digits->Alpha(x, row) <= 0) continue;
      const int cell = static_cast<int>(x / (kCellS * w));
      const bool across = cell < 10 && x >= cell * kCellS * w && x + 1 <= (cell + 1) * kCellS * w;
      const bool up = row + 1 <= kCellT * h;
      EXPECT_TRUE(across && up) << "ink at texel " << x << ", row " << row
                                << " from the bottom lies outside the digit cells";
    }
  }

  // Each cell holds a light glyph, and it is the digit of its place.
  const std::vector<Grid> templates = DigitTemplates();
  ASSERT_EQ(templates.size(), 10u) << "the reference font is missing";
  for (int cell = 0; cell < 10; ++cell) {
    const int x0 = static_cast<int>(std::ceil(cell * kCellS * w));
    const int x1 = static_cast<int>(std::floor((cell + 1) * kCellS * w));
    const int rows = static_cast<int>(kCellT * h);
    float brightest = 0;
    for (int row = 0; row < rows; ++row) {
      for (int x = x0; x < x1; ++x) {
        if (digits->Alpha(x, row) >= 0.5f)
          brightest = std::max(brightest, digits->Luminance(x, row));
      }
    }
    EXPECT_GE(brightest, 0.85f) << "cell " << cell
                                << " holds no light glyph for the colour to tint";
    const Grid shape =
        ShapeGrid(x1 - x0, rows, [&](int x, int y) { return digits->IsLightInk(x0 + x, y); });
    int best = 0;
    for (int d = 1; d < 10; ++d) {
      if (Distance(shape, templates[d]) < Distance(shape, templates[best])) best = d;
    }
    EXPECT_EQ(best, cell) << "cell " << cell << " looks like the digit " << best;
  }
}

TEST(DataPictures, NextLevelLabelsSitOnTheRowsOfTheirFigures) {
  const std::optional<Decoded> digits = Decode("Textures/Numbers.tif");
  const std::optional<Decoded> labels = Decode("Textures/NextLevel.tif");
  ASSERT_TRUE(digits && labels);
  const float digitCentre = DigitInkCentre(*digits);

  const std::vector<Band> bands = InkBands(*labels, 0, kFigureLeft, 270, 460);
  ASSERT_EQ(bands.size(), std::size(kFigureBottoms)) << "one label per figure row";
  for (size_t i = 0; i < bands.size(); ++i) {
    const float figureCentre = static_cast<float>(kFigureBottoms[i]) + digitCentre;
    EXPECT_NEAR(bands[i].Centre(), figureCentre, 3.0f) << "label " << i;
    EXPECT_GE(bands[i].first, kFigureBottoms[i] - 2)
        << "label " << i << " reaches into the row below";
    EXPECT_LE(bands[i].last, kFigureBottoms[i] + kDigitQuadHeight + 1)
        << "label " << i << " reaches into the row above";
  }
  // The labels end before the figures begin.
  for (int row = 270; row < 460; ++row) {
    for (int x = kFigureLeft - 2; x < labels->width; ++x) {
      EXPECT_FALSE(labels->IsLightInk(x, row))
          << "label ink under the figures at " << x << ", " << row;
    }
  }
}

TEST(DataPictures, HudPanelLeavesTheBarClearAndLabelsScoreAndLevel) {
  const std::optional<Decoded> digits = Decode("Textures/Numbers.tif");
  const std::optional<Decoded> panel = Decode("Textures/HudTopLeft.tif");
  ASSERT_TRUE(digits && panel);
  // The bar is drawn beneath the panel: its fill must show through.
  for (int row = kBarBottom + 1; row < kBarTop - 1; ++row) {
    for (int x = kBarLeft + 1; x < kBarRight - 1; ++x) {
      ASSERT_LE(panel->Alpha(x, row), 0.01f) << "the panel covers the bar at " << x << ", " << row;
    }
  }
  const float digitCentre = DigitInkCentre(*digits);
  const std::vector<Band> bands = InkBands(*panel, 75, kHudFigureLeft, 0, kBarBottom - 4);
  ASSERT_EQ(bands.size(), 2u) << "a score label and a level label";
  EXPECT_NEAR(bands[0].Centre(), kScoreBottom + digitCentre, 3.0f);
  EXPECT_NEAR(bands[1].Centre(), kLevelBottom + digitCentre, 3.0f);
}

TEST(DataPictures, CausticFramesAreGreyAndLoopWithoutAJump) {
  std::vector<Decoded> frames;
  for (int frame = 0; frame < 32; ++frame) {
    std::optional<Decoded> picture = Decode(CausticPath(frame));
    ASSERT_TRUE(picture) << CausticPath(frame);
    ASSERT_EQ(picture->bytesPerPixel, 1) << "caustics are one grey channel of light";
    if (!frames.empty()) {
      ASSERT_EQ(picture->width, frames[0].width);
      ASSERT_EQ(picture->height, frames[0].height);
    }
    frames.push_back(std::move(*picture));
  }
  float largestStep = 0;
  for (int frame = 0; frame + 1 < 32; ++frame) {
    const float step = FrameDifference(frames[frame], frames[frame + 1]);
    EXPECT_GT(step, 1.0f) << "frames " << frame << " and " << frame + 1 << " do not move";
    largestStep = std::max(largestStep, step);
  }
  EXPECT_LE(FrameDifference(frames[31], frames[0]), largestStep)
      << "the loop jumps from the last frame back to the first";
}

TEST(DataPictures, SandAndCausticsTile) {
  const std::optional<Decoded> sand = Decode("Textures\\sand.png");
  ASSERT_TRUE(sand);
  EXPECT_EQ(sand->bytesPerPixel, 3) << "the sand is opaque";
  ExpectTiles(*sand, "sand.png");
  for (int frame = 0; frame < 32; ++frame) {
    const std::optional<Decoded> caustic = Decode(CausticPath(frame));
    ASSERT_TRUE(caustic);
    ExpectTiles(*caustic, CausticPath(frame));
  }
}

}  // namespace
