// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Pictures for the screen and HUD tests, made from code in a temporary working directory under
// the names the game asks for ("Textures/Numbers.tif", ...), and helpers to look at what the
// 2-D draws left in an off-screen target.

#include "support/GlContext.h"
#include "support/TempDir.h"

#include <functional>
#include <string>

namespace testsupport {

// The colour of a texel at (x, row), row 0 being the bottom of a drawn quad.
using TexelColour = std::function<Rgba(int x, int row)>;

// Writes an RGBA picture so that, decoded again, row 0 comes first
// (the bottom of a drawn quad); false when the file cannot be written.
bool WriteTexels(const std::string& path, int width, int height, const TexelColour& colour);

// The colour of digit cell i (0 to 9) in DigitPicture: a different red and green per digit.
Rgba DigitColour(int digit);

// The colour the digit texture shows above its cells, where no drawn digit may reach.
inline constexpr Rgba kAboveDigits{255, 0, 255, 255};

// Writes a 256 x 32 digit texture to path: the cells 0 to 9 side by side across its left
// 74.28 % and its bottom 23 rows, each in DigitColour, opaque; the rows above kAboveDigits;
// right of the cells fully transparent.
bool WriteDigitPicture(const std::string& path);

// The colour with each channel scaled by the tint (0 to 1), as the colour in force tints a
// texture.
Rgba Tinted(const Rgba& colour, float red, float green, float blue);

// Compares red, green and blue only: the game's window has no alpha channel to look at.
::testing::AssertionResult ColourNear(const Rgba& actual, const Rgba& expected,
                                      int tolerance = 3);

// The 2-D state the game is in after the renderer's frame: texturing on, lighting, fog and
// depth test on, identity matrices, and the target cleared to background.
void PrepareSceneState(const Rgba& background);

// Runs a 2-D draw and checks that it left the scene's state as the game expects afterwards:
// the projection stack as before, the modelview current, texture 0 bound, blending off and
// lighting, fog and depth test on.
void ExpectSceneStateRestoredBy(const std::function<void()>& draw);

// The pictures every screen test finds in its working directory.
inline constexpr Rgba kStartColour{200, 40, 40, 255};    // "Textures/gamestart.tif", opaque
inline constexpr Rgba kTitleColour{40, 60, 200, 255};    // "Textures/NextLevel.tif", opaque
inline constexpr Rgba kEndColour{30, 160, 60, 255};      // the end pictures' left 85 %
inline constexpr Rgba kEndCutColour{250, 250, 0, 255};   // their right 15 %, never shown
inline constexpr Rgba kWhite{255, 255, 255, 255};
// "Textures/HudTopLeft.tif" is 512 x 128 and transparent but for an opaque white square of
// kPanelMarkSize texels at its lower-left corner; "Textures/Life.tif" is opaque white.
inline constexpr int kPanelMarkSize = 16;

// A GL test in a fresh working directory holding the pictures above and the digit texture;
// clears the texture cache and the digit lists afterwards.
class ScreenTest : public GlTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes an opaque picture of one colour at the relative path.
  void WriteSolidPicture(const std::string& relative, int width, int height, const Rgba& colour);

  TempDir workDir{true};
};

}  // namespace testsupport
