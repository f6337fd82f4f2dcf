// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The screens and the HUD over the generated data folder: every picture they name is there and
// loads, and Enter on the next-level screen starts the next level of game.config once only.
#include "game/Hud.h"
#include "game/Screens.h"

#include "app/GLWindow.h"
#include "assets/ModelCache.h"
#include "assets/TextureCache.h"
#include "audio/SoundPlayer.h"
#include "config/GameSettings.h"
#include "game/FishPopulation.h"
#include "game/GameProgress.h"
#include "render/OceanFloor.h"
#include "support/GameState.h"
#include "support/DiskAudio.h"
#include "support/GlContext.h"
#include "support/MessageBoxRecorder.h"
#include "support/TextureFixtures.h"

#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ScreensDataTest : public testsupport::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    fs::current_path(GUPPEX_DATA_DIR);
    testsupport::ResetGameState();
    ASSERT_NE(gameSettings(), nullptr) << gameSettingsFailure();
    window.width = gameSettings()->width;
    window.height = gameSettings()->height;
  }

  void TearDown() override {
    testsupport::ResetGameState();
    fs::current_path(previous_);
    GlTest::TearDown();
  }

  // Fish and the player go before the caches that hold their models and skins.
  const fs::path previous_ = fs::current_path();
  const testsupport::ScopedEnvironment driver_{"SDL_AUDIODRIVER", "dummy"};
  testsupport::MessageBoxRecorder boxes_;
  GLWindow window;
};

TEST_F(ScreensDataTest, EveryPictureOfTheScreensAndTheHudLoads) {
  startLevel(gameSettings()->levels[0].get(), gameProgress());
  const StartScreen start(&window);
  const Hud hud(&window);
  const NextLevelScreen next(&window);
  const VictoryScreen victory(&window);
  const GameOverScreen gameOver(&window);
  EXPECT_NE(start.picture.get(), nullptr);
  EXPECT_NE(hud.panelPicture.get(), nullptr);
  EXPECT_NE(hud.lifePicture.get(), nullptr);
  EXPECT_NE(next.titlePicture.get(), nullptr);
  EXPECT_NE(next.levelPicture.get(), nullptr) << "the second level's intro picture";
  EXPECT_NE(victory.picture.get(), nullptr);
  EXPECT_NE(gameOver.picture.get(), nullptr);
  EXPECT_EQ(textureCache().count("Textures/Numbers.tif"), 1u);
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(ScreensDataTest, EnterTwiceOnTheNextLevelScreenStartsOneLevel) {
  GameProgress& progress = gameProgress();
  startLevel(gameSettings()->levels[0].get(), progress);
  ASSERT_EQ(progress.levelNumber, 1);
  ASSERT_EQ(progress.lives, 3);
  progress.levelFood = progress.levelTarget;
  NextLevelScreen screen(&window);
  for (int i = 0; i < 5; ++i) screen.FadeStep();
  screen.Advance();
  const float fadingFrom = screen.alpha;
  screen.FadeStep();
  screen.Advance();
  EXPECT_EQ(progress.levelNumber, 2);
  EXPECT_EQ(progress.lives, 4);
  EXPECT_EQ(progress.level, gameSettings()->levels[1].get());
  EXPECT_EQ(progress.levelFood, 0.0f);
  EXPECT_TRUE(screen.advanceRequested);
  EXPECT_LT(screen.alpha, fadingFrom);
  EXPECT_TRUE(boxes_.boxes().empty());
}

// The shipped panel leaves the bar to show through, and the score's digits change where the
// score stands and nowhere else.
TEST_F(ScreensDataTest, TheHudShowsItsBarAndScoreThroughTheShippedPanel) {
  testsupport::OffscreenTarget target(window.width, window.height);
  const int h = window.height;
  gameProgress().levelNumber = 1;
  gameProgress().lives = 3;
  Hud hud(&window);
  hud.barFill = 200.0f;
  // The pixels of the digit box at x0 (19 x 23 at the score's height) with the given score.
  const auto scoreBox = [&](float score, int x0) {
    hud.shownScore = score;
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glLoadIdentity();
    hud.Draw();
    std::vector<testsupport::Rgba> box;
    for (int y = h - 82; y < h - 59; ++y) {
      for (int x = x0; x < x0 + 19; ++x) box.push_back(target.ReadPixel(x, y));
    }
    return box;
  };
  const auto differing = [&](int x0) {
    const auto eight = scoreBox(8.0f, x0), one = scoreBox(1.0f, x0);
    int count = 0;
    for (size_t i = 0; i < eight.size(); ++i) count += eight[i] != one[i] ? 1 : 0;
    return count;
  };
  EXPECT_GT(differing(135), 20) << "the score's first digit";
  EXPECT_EQ(differing(105), 0) << "left of the score";
  EXPECT_TRUE(testsupport::PixelNear(target.ReadPixel(250, h - 35), {232, 196, 3, 255}, 40));
  for (GLenum capability : {GL_TEXTURE_2D, GL_LIGHTING, GL_FOG, GL_DEPTH_TEST}) {
    glDisable(capability);
  }
}

}  // namespace
