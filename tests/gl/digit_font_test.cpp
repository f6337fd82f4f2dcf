// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "game/DigitFont.h"

#include "assets/TextureCache.h"
#include "support/ScreenFixtures.h"

#include <epoxy/gl.h>

namespace {

using testsupport::ColourNear;
using testsupport::DigitColour;
using testsupport::Rgba;

// Draws numbers with DigitFont into offscreen targets and checks them pixel by pixel against the
// expected digit colours and this background. The drawing tests first set up a projection of one
// unit per pixel, so quad sizes and gaps can be read as pixel positions. Other tests cover the
// computed width and the display lists and texture, which all handles share.
constexpr Rgba kBackground{10, 20, 30, 255};

class DigitFontTest : public testsupport::ScreenTest {
 protected:
  // One pixel per unit from the target's lower-left corner, as the 2-D draws set it up.
  void PixelSpace(const testsupport::OffscreenTarget& target) {
    testsupport::PrepareSceneState(kBackground);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    // Multiplies the current projection, so the matrix must be the identity at this point.
    glOrtho(0, target.width(), 0, target.height(), -1, 1);
    glMatrixMode(GL_MODELVIEW);
  }

  float ModelviewX() {
    GLfloat matrix[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    // OpenGL stores matrices by column, which puts the x translation at index 12.
    return matrix[12];
  }
};

TEST_F(DigitFontTest, EachDigitDrawsItsOwnCellAndAdvances23Pixels) {
  testsupport::OffscreenTarget target(256, 32);
  PixelSpace(target);
  const DigitFont digits;
  digits.DrawNumber(1234567890);
  // Ten digits move the modelview matrix 23 units each.
  EXPECT_FLOAT_EQ(ModelviewX(), 230.0f);
  const int shown[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
  for (int place = 0; place < 10; ++place) {
    const int left = 23 * place;
    const Rgba cell = DigitColour(shown[place]);
    SCOPED_TRACE(place);
    EXPECT_TRUE(ColourNear(target.ReadPixel(left + 9, 11), cell));
    // The whole 19 x 23 quad shows the cell, and no row above it: t stops below the texture's
    // top rows.
    EXPECT_TRUE(ColourNear(target.ReadPixel(left + 1, 1), cell, 12));
    // The far corner just inside the quad, whose columns run from 0 to 18 and rows from 0 to 22.
    EXPECT_TRUE(ColourNear(target.ReadPixel(left + 17, 21), cell, 12));
    EXPECT_TRUE(ColourNear(target.ReadPixel(left + 9, 23), kBackground));
    // Four pixels of gap before the next digit.
    EXPECT_TRUE(ColourNear(target.ReadPixel(left + 19, 11), kBackground));
    // Column 22 is the last of the gap; column 23 belongs to the next digit.
    EXPECT_TRUE(ColourNear(target.ReadPixel(left + 22, 11), kBackground));
  }
  GLint bound = -1;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, 0);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(DigitFontTest, DigitsTakeTheColourInForce) {
  testsupport::OffscreenTarget target(64, 32);
  PixelSpace(target);
  glColor3f(0.5f, 1.0f, 0.25f);
  DigitFont().DrawNumber(7);
  EXPECT_TRUE(ColourNear(target.ReadPixel(9, 11), testsupport::Tinted(DigitColour(7), 0.5f, 1.0f,
                                                                      0.25f)));
}

TEST_F(DigitFontTest, NumberWidthIs23PixelsPerCharacter) {
  const struct {
    int32_t value;
    int32_t width;
  } cases[] = {{0, 23}, {9, 23}, {10, 46}, {12345, 115}, {2147483647, 230}, {-5, 46}};
  // A minus sign counts as a character, so -5 is as wide as 10.
  for (const auto& c : cases) EXPECT_EQ(DigitFont::NumberWidth(c.value), c.width) << c.value;
}

TEST_F(DigitFontTest, ListsAndTextureAreBuiltOnceAndOutliveTheHandles) {
  { const DigitFont first; }
  // The first handle is already destroyed here, so the lists must outlive it.
  const uint32_t firstList = DigitFontFirstList();
  ASSERT_NE(firstList, 0u);
  const DigitFont second;
  EXPECT_EQ(DigitFontFirstList(), firstList);
  // The lists are consecutive, one for each digit.
  for (uint32_t list = firstList; list < firstList + 10; ++list) EXPECT_TRUE(glIsList(list));
  EXPECT_EQ(textureCache().count("Textures/Numbers.tif"), 1u);
  EXPECT_EQ(textureCache().size(), 1u);
}

TEST_F(DigitFontTest, WithoutTheDigitTextureDigitsAreRectanglesInTheColourInForce) {
  // Removed before the first DigitFont exists, so the texture load has to fail.
  std::remove("Textures/Numbers.tif");
  testsupport::OffscreenTarget target(64, 32);
  PixelSpace(target);
  glColor3f(1.0f, 0.5f, 0.0f);
  DigitFont().DrawNumber(42);
  const Rgba orange{255, 128, 0, 255};
  EXPECT_TRUE(ColourNear(target.ReadPixel(9, 11), orange));
  EXPECT_TRUE(ColourNear(target.ReadPixel(23 + 9, 11), orange));
  // Column 20 lies in the gap, so the rectangles keep the digits' width.
  EXPECT_TRUE(ColourNear(target.ReadPixel(20, 11), kBackground));
}

}  // namespace
