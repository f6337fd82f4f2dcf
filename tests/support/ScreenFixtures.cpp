// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "support/ScreenFixtures.h"

#include "support/TextureFixtures.h"

#include "assets/PictureFile.h"
#include "assets/TextureCache.h"
#include "game/DigitFont.h"
#include "platform/CalendarTime.h"

#include "PictureWriter.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

namespace testsupport {
namespace {

// Writes pictures in colours a test can work out for itself, and checks what drawing leaves in the
// target and in the OpenGL state. WriteTexels underlies the picture writers: it asks a colour
// function for every texel, saves the result and reads it back through the game's decoder to
// settle the row order. ScreenTest fills a texture folder this way before a test and clears the
// caches after it. PrepareSceneState has to run before ExpectSceneStateRestoredBy, whose checks
// expect the state it sets.
constexpr int kDigitPictureWidth = 256;
constexpr int kDigitPictureHeight = 32;
constexpr int kDigitRows = 23;
constexpr float kCellWidth = 0.07428f * kDigitPictureWidth;  // texels per digit cell

bool SaveImage(const std::string& path, int width, int height, std::vector<uint8_t>& pixels) {
  return writers::WritePicture(path, width, height, 4, pixels);
}

// The first row that the game's picture decoder hands over for path; empty when it cannot.
std::vector<uint8_t> LoadedFirstRow(const std::string& path, int width) {
  DecodedPicture picture;
  std::string why;
  // An empty row never equals a written one, so a picture that cannot be read makes WriteTexels
  // return false in the end.
  if (!ReadPictureFile(path, &picture, &why) || picture.bytesPerPixel != 4) return {};
  return std::vector<uint8_t>(picture.pixels.begin(), picture.pixels.begin() + width * 4);
}

}  // namespace

bool WriteTexels(const std::string& path, int width, int height, const TexelColour& colour) {
  std::vector<uint8_t> pixels(size_t(width) * height * 4);
  for (int row = 0; row < height; ++row) {
    for (int x = 0; x < width; ++x) {
      const Rgba texel = colour(x, row);
      std::copy(texel.begin(), texel.end(), &pixels[(size_t(row) * width + x) * 4]);
    }
  }
  if (!SaveImage(path, width, height, pixels)) return false;
  const std::vector<uint8_t> firstRow(pixels.begin(), pixels.begin() + width * 4);
  // Row 0 came back first, so the order is right. A solid picture passes here either way, its rows
  // being alike.
  if (LoadedFirstRow(path, width) == firstRow) return true;
  // The file format keeps its rows the other way round: store them flipped.
  std::vector<uint8_t> flipped(pixels.size());
  for (int row = 0; row < height; ++row) {
    std::copy_n(&pixels[size_t(height - 1 - row) * width * 4], width * 4,
                &flipped[size_t(row) * width * 4]);
  }
  return SaveImage(path, width, height, flipped) && LoadedFirstRow(path, width) == firstRow;
}

Rgba DigitColour(int digit) {
  // Digits must stay within 0 to 9 to fit a byte: 0 gives red 20 and green 240, 9 gives 227 and
  // 42. Neighbours differ by 23 in red, so ColourNear tells them apart at smaller tolerances.
  return {uint8_t(20 + 23 * digit), uint8_t(240 - 22 * digit), 128, 255};
}

bool WriteDigitPicture(const std::string& path) {
  return WriteTexels(path, kDigitPictureWidth, kDigitPictureHeight, [](int x, int row) {
    // Sampling at the texel's centre, column 18 gives 18.5 / 19.02 and falls in cell 0, column 19
    // in cell 1. From column 190 on the cell is 10, past the last digit, and stays transparent.
    const int cell = static_cast<int>((x + 0.5f) / kCellWidth);
    if (cell > 9) return Rgba{0, 0, 0, 0};
    if (row >= kDigitRows) return kAboveDigits;
    return DigitColour(cell);
  });
}

Rgba Tinted(const Rgba& colour, float red, float green, float blue) {
  // Adding 0.5 turns the cast's truncation into rounding: 255 at 0.5 gives 128. Factors must lie
  // within 0 to 1 for the result to fit a byte.
  return {uint8_t(colour[0] * red + 0.5f), uint8_t(colour[1] * green + 0.5f),
          uint8_t(colour[2] * blue + 0.5f), colour[3]};
}

::testing::AssertionResult ColourNear(const Rgba& actual, const Rgba& expected, int tolerance) {
  // Alpha is left out of the comparison.
  for (int c = 0; c < 3; ++c) {
    if (std::abs(int(actual[c]) - int(expected[c])) > tolerance) {
      std::ostringstream text;
      text << "colour (" << int(actual[0]) << ", " << int(actual[1]) << ", " << int(actual[2])
           << ") is not within " << tolerance << " of (" << int(expected[0]) << ", "
           << int(expected[1]) << ", " << int(expected[2]) << ")";
      return ::testing::AssertionFailure() << text.str();
    }
  }
  return ::testing::AssertionSuccess();
}

void PrepareSceneState(const Rgba& background) {
  glClearColor(background[0] / 255.0f, background[1] / 255.0f, background[2] / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_TEXTURE_2D);
  // Lighting, fog and depth test start on and blending off, so a draw that changes one without
  // putting it back is noticed.
  glEnable(GL_LIGHTING);
  glEnable(GL_FOG);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void ExpectSceneStateRestoredBy(const std::function<void()>& draw) {
  // The stack depth is compared with its value before the draw, the rest with fixed values.
  // Starting bound at -1 keeps an unanswered query from passing as texture 0.
  GLint depthBefore = 0, depthAfter = 0, mode = 0, bound = -1;
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depthBefore);
  draw();
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depthAfter);
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(depthAfter, depthBefore);
  EXPECT_EQ(mode, GL_MODELVIEW);
  EXPECT_EQ(bound, 0);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  for (GLenum capability : {GL_LIGHTING, GL_FOG, GL_DEPTH_TEST}) {
    EXPECT_TRUE(glIsEnabled(capability)) << "capability 0x" << std::hex << capability;
  }
}

void ScreenTest::SetUp() {
  GlTest::SetUp();
  // The relative paths below reach this folder only while workDir is the current directory.
  std::filesystem::create_directories(workDir.path() / "Textures");
  ASSERT_TRUE(WriteDigitPicture("Textures/Numbers.tif"));
  WriteSolidPicture("Textures/gamestart.tif", 64, 64, kStartColour);
  WriteSolidPicture("Textures/NextLevel.tif", 32, 64, kTitleColour);
  for (const char* end : {"Textures/Victory.tif", "Textures/gameover.tif"}) {
    ASSERT_TRUE(WriteTexels(end, 100, 50, [](int x, int) {
      // Columns 85 to 99 get a colour of their own, which shows whether a screen draws them.
      return x < 85 ? kEndColour : kEndCutColour;
    }));
  }
  ASSERT_TRUE(WriteTexels("Textures/HudTopLeft.tif", 512, 128, [](int x, int row) {
    return x < kPanelMarkSize && row < kPanelMarkSize ? kWhite : Rgba{0, 0, 0, 0};
  }));
  WriteSolidPicture("Textures/Life.tif", 64, 64, kWhite);
}

void ScreenTest::TearDown() {
  platform::FixCalendarSeconds(std::nullopt);
  // The base class goes last, so whatever the font and the cache release is released before its
  // teardown.
  ResetDigitFont();
  ClearTextureCache();
  GlTest::TearDown();
}

void ScreenTest::WriteSolidPicture(const std::string& relative, int width, int height,
                                   const Rgba& colour) {
  // A failed assertion leaves only this helper: the test is marked as failed, but SetUp carries on
  // with the next picture.
  ASSERT_TRUE(WriteTexels(relative, width, height, [colour](int, int) { return colour; }))
      << relative;
}

}  // namespace testsupport
