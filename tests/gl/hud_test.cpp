// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "game/Hud.h"

#include "app/GLWindow.h"
#include "assets/TextureCache.h"
#include "game/GameProgress.h"
#include "support/ScreenFixtures.h"

#include <epoxy/gl.h>


namespace {

using testsupport::ColourNear;
using testsupport::DigitColour;
using testsupport::Rgba;
using testsupport::Tinted;

constexpr Rgba kBackground{0, 100, 200, 255};
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kFill{232, 196, 3, 255};  // (0.91, 0.77, 0.01)

// The yellow that tints the panel, the life icon and the figures.
Rgba Yellow(const Rgba& colour) { return Tinted(colour, 0.92f, 0.89f, 0.08f); }

class HudTest : public testsupport::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    resetGameProgress();
  }
  void TearDown() override {
    resetGameProgress();
    ScreenTest::TearDown();
  }

  // Runs n HUD updates and gives the bar fill after them.
  static float FillAfter(Hud& hud, int n) {
    for (int i = 0; i < n; ++i) hud.Update();
    return hud.barFill;
  }

  GLWindow window;
};

TEST_F(HudTest, BarGrowsOnePixelPerUpdateTowardsTheFoodShareAndDropsAtOnce) {
  GameProgress& progress = gameProgress();
  progress.levelTarget = 1000.0f;
  progress.levelFood = 500.0f;  // half of the 275 pixels inside the frame
  Hud hud(&window);
  EXPECT_EQ(FillAfter(hud, 1), 1.0f);
  EXPECT_EQ(FillAfter(hud, 9), 10.0f);
  EXPECT_EQ(FillAfter(hud, 127), 137.0f);
  EXPECT_EQ(FillAfter(hud, 1), 138.0f);  // one pixel past the share ...
  EXPECT_EQ(FillAfter(hud, 1), 137.5f);  // ... and back to it at once
  EXPECT_EQ(FillAfter(hud, 20), 137.5f);
  progress.levelFood = 0.0f;  // a new level
  EXPECT_EQ(FillAfter(hud, 1), 0.0f);
}

TEST_F(HudTest, BarNeverPassesItsCap) {
  const struct {
    float food, target, startFill;
    int updates;
    float fill;
  } cases[] = {
      {5000.0f, 1000.0f, 0.0f, 400, 273.0f},  // more food than the target
      {100.0f, 0.0f, 0.0f, 400, 273.0f},      // no target: an infinite share
      {0.0f, 0.0f, 50.0f, 10, 50.0f},         // no target, no food: 0 / 0 moves nothing
      {1000.0f, 1000.0f, 272.5f, 1, 273.0f},  // the share 275 is cut to 273
  };
  for (const auto& c : cases) {
    GameProgress& progress = gameProgress();
    progress.levelFood = c.food;
    progress.levelTarget = c.target;
    Hud hud(&window);
    hud.barFill = c.startFill;
    EXPECT_EQ(FillAfter(hud, c.updates), c.fill) << c.food << " / " << c.target;
  }
}

TEST_F(HudTest, ShownScoreClimbs50PerUpdateAndStopsAtTheScore) {
  gameProgress().totalScore = 120.0f;
  gameProgress().levelTarget = 1000.0f;
  Hud hud(&window);
  const float expected[] = {50.0f, 100.0f, 120.0f, 120.0f};
  for (float shown : expected) {
    hud.Update();
    EXPECT_EQ(hud.shownScore, shown);
  }
}

TEST_F(HudTest, DrawsBarPanelFiguresAndLivesWhereTheLayoutSaysAtEverySize) {
  const struct {
    int32_t levelNumber;
    int levelFirstDigit;
    int shift;  // 23 pixels per digit of the level number
    int w, h;   // the window's size, its own or one it is resized to
  } cases[] = {{4, 4, 23, 800, 600}, {12, 1, 46, 800, 600}, {4, 4, 23, 1280, 720},
               {12, 1, 46, 640, 480}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.levelNumber) + " at " + std::to_string(c.w) + "x" +
                 std::to_string(c.h));
    testsupport::OffscreenTarget target(c.w, c.h);
    window.width = target.width();
    window.height = target.height();
    const int w = c.w, h = c.h;
    GameProgress& progress = gameProgress();
    progress.levelNumber = c.levelNumber;
    progress.lives = 6;
    Hud hud(&window);
    hud.barFill = 100.0f;
    hud.shownScore = 305.7f;
    testsupport::PrepareSceneState(kBackground);
    // Whatever the scene drew with stays bound: the bar is drawn untextured all the same.
    glBindTexture(GL_TEXTURE_2D, hud.panelPicture.textureId());
    hud.Draw();
    const struct {
      int x, y;
      Rgba colour;
      const char* what;
    } probes[] = {
        {140, h - 35, kBlack, "frame left"},
        {416, h - 35, kBlack, "frame right"},
        {417, h - 35, kBackground, "right of frame"},
        {200, h - 50, kBlack, "frame bottom"},
        {200, h - 19, kBlack, "frame top"},
        {200, h - 18, kBackground, "above frame"},
        {141, h - 49, kFill, "fill start"},
        {240, h - 20, kFill, "fill end"},
        {241, h - 35, kBlack, "past the fill"},
        // The mark covers window x -7..8 and y h-127..h-112; the driver's anisotropic
        // filter softens its edges over about two pixels.
        {0, h - 125, Yellow(testsupport::kWhite), "panel mark"},
        {6, h - 114, Yellow(testsupport::kWhite), "panel mark's corner"},
        {11, h - 120, kBackground, "right of the panel mark"},
        {0, h - 128, kBackground, "below the panel"},
        // The mark touches the picture's left edge; the opposite edge must not pick it up as
        // a repeating texture would.
        {504, h - 120, kBackground, "the panel's right edge"},
        {135 + 9, h - 82 + 11, Yellow(DigitColour(3)), "score"},
        {135 + 23 + 9, h - 82 + 11, Yellow(DigitColour(0)), "score's second digit"},
        {135 + 46 + 9, h - 82 + 11, Yellow(DigitColour(5)), "score's third digit"},
        {135 + 69 + 9, h - 82 + 11, kBackground, "no fourth digit"},
        {135 + 9, h - 112 + 11, Yellow(DigitColour(c.levelFirstDigit)), "level number"},
        {w - 155 + c.shift, h - 77, Yellow(testsupport::kWhite), "life icon"},
        {w - 155 + c.shift + 63, h - 14, Yellow(testsupport::kWhite), "life icon's corner"},
        {w - 155 + c.shift - 1, h - 40, kBackground, "left of the life icon"},
        {w - 155 + c.shift + 64, h - 20, kBackground, "right of the life icon"},
        {w - 100 + c.shift + 9, h - 57 + 11, Yellow(DigitColour(6)), "lives"},
    };
    for (const auto& p : probes) {
      EXPECT_TRUE(ColourNear(target.ReadPixel(p.x, p.y), p.colour)) << p.what;
    }
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0] + colour[1] + colour[2] + colour[3], 4.0f);
  }
}

TEST_F(HudTest, DrawStartsFromTheModelviewInForceAndRestoresTheSceneState) {
  testsupport::OffscreenTarget target(800, 600);
  window.width = target.width();
  window.height = target.height();
  Hud hud(&window);
  testsupport::PrepareSceneState(kBackground);
  glTranslatef(10.0f, -5.0f, 0.0f);
  testsupport::ExpectSceneStateRestoredBy([&] { hud.Draw(); });
  // The frame lands 10 pixels right and 5 down of where the identity would put it.
  EXPECT_TRUE(ColourNear(target.ReadPixel(150, 600 - 55), kBlack));
  EXPECT_TRUE(ColourNear(target.ReadPixel(145, 600 - 55), kBackground));
}

TEST_F(HudTest, DeletingTheHudFreesItsPicturesAndKeepsTheDigits) {
  GLuint panel = 0, life = 0;
  {
    const Hud hud(&window);
    panel = hud.panelPicture.textureId();
    life = hud.lifePicture.textureId();
    ASSERT_NE(panel, 0u);
    ASSERT_NE(life, 0u);
  }
  EXPECT_EQ(textureCache().count("Textures/HudTopLeft.tif"), 0u);
  EXPECT_EQ(textureCache().count("Textures/Life.tif"), 0u);
  EXPECT_FALSE(glIsTexture(panel));
  EXPECT_FALSE(glIsTexture(life));
  EXPECT_EQ(textureCache().count("Textures/Numbers.tif"), 1u);
  EXPECT_NE(DigitFontFirstList(), 0u);
}

TEST_F(HudTest, MissingPicturesDrawAsTintedRectangles) {
  std::remove("Textures/Life.tif");
  testsupport::OffscreenTarget target(800, 600);
  window.width = target.width();
  window.height = target.height();
  gameProgress().levelNumber = 1;
  Hud hud(&window);
  EXPECT_EQ(hud.lifePicture.get(), nullptr);
  testsupport::PrepareSceneState(kBackground);
  hud.Draw();
  EXPECT_TRUE(ColourNear(target.ReadPixel(800 - 155 + 23 + 5, 600 - 77 + 5),
                         Yellow(testsupport::kWhite)));
}

}  // namespace
