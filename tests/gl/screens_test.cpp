// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "game/Screens.h"

#include "app/GLWindow.h"
#include "assets/TextureCache.h"
#include "audio/SoundPlayer.h"
#include "config/GameSettings.h"
#include "game/CollisionPass.h"
#include "game/GameProgress.h"
#include "platform/CalendarTime.h"
#include "support/DiskAudio.h"
#include "support/MessageBoxRecorder.h"
#include "support/ScreenFixtures.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::ColourNear;
using testsupport::DigitColour;
using testsupport::Rgba;

// The scene colour the drawing tests start from. Expected veil and title colours are worked out
// from it with Over, so changing it moves those expectations along with it.
constexpr Rgba kBackground{0, 100, 200, 255};
constexpr Rgba kIntroColour{90, 200, 120, 255};

// c1 drawn at alpha over c0.
Rgba Over(const Rgba& c0, const Rgba& c1, float alpha) {
  Rgba mixed{};
  // The 0.5 rounds to the nearest value, as the cast alone would cut the fraction off. Black at
  // alpha 0.8 over the background's blue of 200 gives 0 * 0.8 + 200 * 0.2 + 0.5 = 40.5, stored as
  // 40.
  for (int i = 0; i < 3; ++i) mixed[i] = uint8_t(c1[i] * alpha + c0[i] * (1.0f - alpha) + 0.5f);
  mixed[3] = 255;
  return mixed;
}

// The levels built here differ only in their intro texture. An empty argument leaves the element
// in place but empty, which is how the third level comes to have no picture.
std::string Level(const std::string& introTexture) {
  return "<level><introTexture>" + introTexture +
         "</introTexture><player>player.xml</player><fishes><fish>prey.xml</fish></fishes>"
         "<oceanHeight>300</oceanHeight><maxFeed>2000</maxFeed><scaleFactor>1</scaleFactor>"
         "<maxVisisbleFishes>10</maxVisisbleFishes><foodRatio>0.6</foodRatio>"
         "<backgroundmusic>Audio\\music1.ogg</backgroundmusic></level>";
}

// Three levels: the second names an intro picture, the third none.
const std::string kGameConfig =
    "<?xml version='1.0'?>\n<game><config><resolution width='800' height='600'/>"
    "<fullscreen>0</fullscreen></config><levels>" +
    Level("Textures/intro1.tif") + Level("Textures/intro2.tif") + Level("") +
    "</levels></game>\n";

// Gives the tests a fresh three-level game on disk. Settings and progress are global, so they are
// reset on both sides of a test to keep one test's level or scores from reaching the next.
class ScreensTest : public testsupport::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    resetGameSettings();
    resetGameProgress();
    // The config has to be on disk before a test body first asks for gameSettings(), because the
    // tests index its levels 0 to 2.
    workDir.Write("game.config", kGameConfig);
    WriteSolidPicture("Textures/intro2.tif", 16, 16, kIntroColour);
  }

  // Progress goes first because its level may point into the levels that the settings own (see
  // FirstLevelCleared). The base fixture is torn down last, mirroring SetUp.
  void TearDown() override {
    resetGameProgress();
    resetGameSettings();
    ScreenTest::TearDown();
  }

  // A window of the target's size; the screens only read its size.
  static GLWindow WindowOver(const testsupport::OffscreenTarget& target) {
    GLWindow window;
    window.width = target.width();
    window.height = target.height();
    return window;
  }

  // The level after the first is cleared: the next-level screen shows the second.
  void FirstLevelCleared() {
    GameProgress& progress = gameProgress();
    // levelNumber counts from 0 and names the level to come, here levels[1], while level still
    // points at the one just cleared, levels[0].
    progress.levelNumber = 1;
    progress.level = gameSettings()->levels[0].get();
  }
};

// Counts fade steps until done() holds; -1 when it never does within 100.
int StepsUntil(const std::function<void()>& step, const std::function<bool()>& done) {
  // done() is asked only after a step, so the smallest result is 1 even if the condition held
  // beforehand. The limit turns a fade that never ends into a failed comparison instead of a hang.
  for (int steps = 1; steps <= 100; ++steps) {
    step();
    if (done()) return steps;
  }
  return -1;
}

TEST_F(ScreensTest, StartScreenWaitsUntilDismissedAndGoes16UpdatesLater) {
  GLWindow window;
  StartScreen screen(&window);
  // Fifty updates are far more than the fade needs, so this shows that the screen neither leaves
  // by itself nor climbs past 0.8.
  for (int i = 0; i < 50; ++i) ASSERT_FALSE(screen.FadeStep());
  EXPECT_FLOAT_EQ(screen.alpha, 0.8f);
  screen.Dismiss();
  int steps = 0;
  bool gone = false;
  // The update that returns true is counted too. The cap of 100 keeps a screen that never leaves
  // from hanging the test.
  while (!gone && steps < 100) {
    gone = screen.FadeStep();
    ++steps;
    // Sent halfway through the fade-out. If a second dismissal restarted the fade, the total would
    // no longer be 16.
    if (steps == 8) screen.Dismiss();  // a second Enter on the way out
  }
  EXPECT_EQ(steps, 16);
}

TEST_F(ScreensTest, StartScreenDrawsItsTitleCentredOverABlackVeilAtEverySize) {
  struct Size {
    int width, height;
  };
  // The window's own size and sizes it is resized to.
  for (const Size size : {Size{800, 600}, Size{1280, 720}, Size{1023, 767}}) {
    // The odd size 1023 x 767 checks the rounding to whole pixels: 1023 / 2 - 256 = 255 and 767 /
    // 2 - 256 = 127, so the picture covers 255..766 by 127..638.
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    testsupport::OffscreenTarget target(size.width, size.height);
    GLWindow window = WindowOver(target);
    testsupport::PrepareSceneState(kBackground);
    glTranslatef(30.0f, 30.0f, 0.0f);  // left by the HUD: screens start from the identity
    StartScreen(&window).Draw();
    // Two blends in drawing order: the black veil turns (0, 100, 200) into (0, 20, 40), then the
    // title goes over that result at the same alpha.
    const Rgba veiled = Over(kBackground, {0, 0, 0, 255}, 0.8f);
    const Rgba title = Over(veiled, testsupport::kStartColour, 0.8f);
    // The 512 x 512 picture from the whole pixel at half the size less 256 (144..655 and
    // 44..555 at 800 x 600).
    const int left = size.width / 2 - 256, bottom = size.height / 2 - 256;
    const int right = left + 511, top = bottom + 511;
    // The centre and two opposite corners must show the title, and the pixels just beyond its four
    // sides only the veil, so a shift or a wrong size of one pixel is caught. The last two probes
    // show that the veil reaches the window's corners.
    const struct {
      int x, y;
      Rgba colour;
    } probes[] = {{size.width / 2, size.height / 2, title},
                  {left, bottom, title},
                  {right, top, title},
                  {left - 1, size.height / 2, veiled},
                  {right + 1, size.height / 2, veiled},
                  {size.width / 2, bottom - 1, veiled},
                  {size.width / 2, top + 1, veiled},
                  {0, 0, veiled},
                  {size.width - 1, size.height - 1, veiled}};
    for (const auto& p : probes) {
      EXPECT_TRUE(ColourNear(target.ReadPixel(p.x, p.y), p.colour)) << p.x << ", " << p.y;
    }
  }
}

TEST_F(ScreensTest, NextLevelScreenTakesTheClearedLevelsFigures) {
  FirstLevelCleared();
  GameProgress& progress = gameProgress();
  // The clock is fixed before the screen is built, since the constructor takes the elapsed time:
  // 1700000042 - 1700000000 = 42 seconds.
  platform::FixCalendarSeconds(1700000042);
  progress.levelStartTime = 1700000000;
  // The fractions are chosen to tell cutting off from rounding: 1234.9 must be shown as 1234 and
  // 5678.7 as 5678.
  progress.levelScore = 1234.9f;
  progress.fishEaten = 7;
  progress.extraTally = 0;
  progress.timesHurt = 2;
  progress.totalScore = 5678.7f;
  progress.lives = 4;
  GLWindow window;
  const NextLevelScreen screen(&window);
  EXPECT_EQ(screen.seconds, 42);
  EXPECT_EQ(screen.levelScore, 1234);
  EXPECT_EQ(screen.fishEaten, 7);
  EXPECT_EQ(screen.tally, 0);
  EXPECT_EQ(screen.timesHurt, 2);
  EXPECT_EQ(screen.totalScore, 5678);
  EXPECT_EQ(screen.lives, 4);
  EXPECT_EQ(screen.alpha, 0.0f);
  EXPECT_FALSE(screen.advanceRequested);
  EXPECT_FALSE(screen.finished);
  // The second level's picture, kept in its description.
  const LevelDesc& next = *gameSettings()->levels[1];
  ASSERT_NE(screen.levelPicture.get(), nullptr);
  // The screen and the level's description must refer to the same picture object, not to two loads
  // of one file.
  EXPECT_EQ(next.introPicture.get(), screen.levelPicture.get());
  EXPECT_EQ(textureCache().count("Textures/intro2.tif"), 1u);
  // The cleared level's own picture must not be loaded, which would happen if the screen took its
  // picture from level instead of levelNumber.
  EXPECT_EQ(textureCache().count("Textures/intro1.tif"), 0u);
  EXPECT_NE(screen.titlePicture.get(), nullptr);
}

TEST_F(ScreensTest, NextLevelScreenHoldsScoresBeyondThe32BitRangeAtItsEnds) {
  FirstLevelCleared();
  GameProgress& progress = gameProgress();
  struct Case {
    float score;
    int32_t shown;
  };
  // Converting a float outside the int32_t range, or NaN, is undefined in C++, so the screen has
  // to limit the value before the cast. Floats just below 2^31 lie 128 apart, which makes
  // 2147483520 the last one that converts unchanged. NaN fails ordered comparisons, so a plain
  // clamp would not settle it; it must give 0.
  const Case cases[] = {
      {5e6f * PointsPerSize, std::numeric_limits<int32_t>::max()},  // one fish of size 5 000 000
      {2147483520.0f, 2147483520},  // the largest float below 2^31
      {std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()},
      {-1e12f, std::numeric_limits<int32_t>::min()},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    progress.levelScore = c.score;
    progress.totalScore = c.score;
    GLWindow window;
    const NextLevelScreen screen(&window);
    EXPECT_EQ(screen.levelScore, c.shown);
    EXPECT_EQ(screen.totalScore, c.shown);
  }
}

TEST_F(ScreensTest, NextLevelScreenFadesInTo08AndHolds) {
  FirstLevelCleared();
  GLWindow window;
  NextLevelScreen screen(&window);
  // Steps of 0.05 reach 0.75 after 15 updates and 0.8 with the 16th.
  for (int i = 0; i < 15; ++i) screen.FadeStep();
  EXPECT_LT(screen.alpha, 0.8f);
  screen.FadeStep();
  const float held = screen.alpha;
  // Repeated adding of 0.05 gathers rounding error, hence the tolerance. Once the fade holds, the
  // value must not change at all, so the later check compares exactly.
  EXPECT_NEAR(held, 0.8f, 1e-5f);
  for (int i = 0; i < 50; ++i) screen.FadeStep();
  EXPECT_EQ(screen.alpha, held);
  EXPECT_FALSE(screen.finished);
}

// The fade-out after an advance starts from the alpha reached and steps down by 0.05; the
// step that finds alpha at 0 or below sets finished instead.
TEST_F(ScreensTest, NextLevelScreenFadesOutFromWhereItWasAndFinishes) {
  FirstLevelCleared();
  // The counts cover an advance before any fade-in, one after a single step, one midway, one just
  // as 0.8 is reached and one long after that.
  for (const int stepsIn : {0, 1, 6, 16, 40}) {
    SCOPED_TRACE(stepsIn);
    GLWindow window;
    NextLevelScreen screen(&window);
    for (int i = 0; i < stepsIn; ++i) screen.FadeStep();
    // Setting the flag directly tests the fade alone, without starting a level.
    screen.advanceRequested = true;  // what Advance sets after starting the next level
    int steps = 0;
    while (!screen.finished && steps < 100) {
      // The alpha before the step decides what is expected: above 0 it drops by 0.05 and the
      // screen stays, otherwise the step only sets finished and leaves alpha as it was.
      const float before = screen.alpha;
      screen.FadeStep();
      ++steps;
      if (before <= 0.0f) {
        EXPECT_TRUE(screen.finished);
        EXPECT_EQ(screen.alpha, before);
      } else {
        EXPECT_FALSE(screen.finished);
        EXPECT_NEAR(screen.alpha, before - 0.05f, 1e-6f);
      }
    }
    // The fade-in stops at 16 steps, so 40 steps in still mean 16 out. One more step sets
    // finished, and rounding may leave alpha a hair above 0, which costs another. With 6 steps in,
    // 7 or 8 are accepted.
    const int fadeSteps = std::min(stepsIn, 16);
    EXPECT_GE(steps, fadeSteps + 1);
    EXPECT_LE(steps, fadeSteps + 2);
  }
}

TEST_F(ScreensTest, NextLevelScreenLinesUpItsFiguresAndPlacesTheLevelPicture) {
  testsupport::OffscreenTarget target(1024, 768);
  GLWindow window = WindowOver(target);
  const int w2 = 512, h2 = 384;
  FirstLevelCleared();
  // The level picture moves right by 23 pixels for each digit of lives, so one- and two-digit
  // values are both tried: its left edge is at 512 - 66 + 23 = 469 for 7 lives and at 492 for 12.
  const struct {
    int32_t lives;
    int livesFirstDigit;
    int introLeft;  // w/2 - 66 + 23 x the digits of lives
  } cases[] = {{7, 7, w2 - 66 + 23}, {12, 1, w2 - 66 + 46}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lives);
    testsupport::PrepareSceneState(kBackground);
    NextLevelScreen screen(&window);
    // Full opacity makes the veil plain black, so the expected colours need no blending. The
    // figures are set after construction to replace those taken from the progress.
    screen.alpha = 1.0f;
    screen.levelScore = 10;
    screen.seconds = 2;
    screen.fishEaten = 345;
    screen.tally = 0;
    screen.timesHurt = 67;
    screen.totalScore = 8901;
    screen.lives = c.lives;
    screen.Draw();
    // Every figure starts at x = w/2 - 186; its first digit's middle is 9 right and 11 up.
    const struct {
      int bottom, firstDigit;
    } figures[] = {{172, 1}, {152, 2}, {132, 3}, {112, 0}, {92, 6}, {52, 8}, {32, c.livesFirstDigit}};
    // Only the first digit is read, by its colour. In the first case the seven first digits all
    // differ, so swapped lines would show; a tally of 0 must still draw a digit. The top figure is
    // read at x = 512 - 186 + 9 = 335, y = 384 + 172 + 11 = 567.
    for (const auto& f : figures) {
      EXPECT_TRUE(ColourNear(target.ReadPixel(w2 - 186 + 9, h2 + f.bottom + 11),
                             DigitColour(f.firstDigit)))
          << "figure at " << f.bottom;
    }
    // The title picture behind the figures, the level picture right of it, black veil around.
    EXPECT_TRUE(ColourNear(target.ReadPixel(w2 - 400, h2), testsupport::kTitleColour));
    // Opposite corners of a 512 x 512 picture, from h/2 - 248 = 136 up to 647. The two probes
    // after them lie one pixel outside the first corner, to its left and below it, and pin its
    // position exactly.
    EXPECT_TRUE(ColourNear(target.ReadPixel(c.introLeft, h2 - 248), kIntroColour));
    EXPECT_TRUE(ColourNear(target.ReadPixel(c.introLeft + 511, h2 + 263), kIntroColour));
    EXPECT_TRUE(ColourNear(target.ReadPixel(c.introLeft - 1, h2 - 248), {0, 0, 0, 255}));
    EXPECT_TRUE(ColourNear(target.ReadPixel(c.introLeft, h2 - 249), {0, 0, 0, 255}));
  }
}

TEST_F(ScreensTest, NextLevelWithoutAnIntroPictureShowsAPlainRectangle) {
  testsupport::OffscreenTarget target(1024, 768);
  GLWindow window = WindowOver(target);
  testsupport::PrepareSceneState(kBackground);
  gameProgress().levelNumber = 2;  // the third level names no picture
  NextLevelScreen screen(&window);
  EXPECT_EQ(screen.levelPicture.get(), nullptr);
  screen.alpha = 0.5f;
  screen.lives = 3;
  screen.Draw();
  const Rgba veiled = Over(kBackground, {0, 0, 0, 255}, 0.5f);
  // With one digit of lives the rectangle starts at 512 - 66 + 23, and the probe is 100 pixels
  // inside it. The veil gives (0, 50, 100), and white at 0.5 over that gives (128, 153, 178).
  EXPECT_TRUE(ColourNear(target.ReadPixel(512 - 66 + 23 + 100, 384), Over(veiled, {255, 255,
                                                                                   255, 255},
                                                                           0.5f)));
}

TEST_F(ScreensTest, EndScreensFadeInToFullOpacityIn20UpdatesAndStay) {
  // SDL's dummy driver lets the sound player run without an audio device. End screens touch the
  // player when they are built, so this has to be set before them.
  const testsupport::ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
  testsupport::MessageBoxRecorder boxes;
  GLWindow window;
  VictoryScreen victory(&window);
  GameOverScreen gameOver(&window);
  for (EndScreen* screen : {static_cast<EndScreen*>(&victory), static_cast<EndScreen*>(&gameOver)}) {
    const int steps = StepsUntil([&] { screen->FadeStep(); }, [&] { return screen->alpha >= 1.0f; });
    EXPECT_EQ(steps, 20);
    const float reached = screen->alpha;
    // Further updates must leave alpha exactly where it was, not let it climb beyond full opacity.
    for (int i = 0; i < 30; ++i) screen->FadeStep();
    EXPECT_EQ(screen->alpha, reached);
  }
  // Done while the dummy driver setting and the message box recorder are still in scope, so the
  // player does not outlive them into the next test.
  ResetSoundPlayer();
}

TEST_F(ScreensTest, EndScreensShowTheLeftOfTheirPictureOverTheirVeil) {
  const testsupport::ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
  testsupport::MessageBoxRecorder boxes;
  testsupport::OffscreenTarget target(1000, 700);
  GLWindow window = WindowOver(target);
  const struct {
    // A factory instead of a ready object lets the loop build each screen after the scene state
    // has been prepared, and keeps only one alive at a time.
    std::function<std::unique_ptr<EndScreen>()> make;
    Rgba veil;
  } cases[] = {
      {[&] { return std::make_unique<VictoryScreen>(&window); }, {255, 255, 255, 255}},
      {[&] { return std::make_unique<GameOverScreen>(&window); }, {168, 0, 17, 255}},
  };
  for (const auto& c : cases) {
    testsupport::PrepareSceneState(kBackground);
    const std::unique_ptr<EndScreen> screen = c.make();
    screen->alpha = 1.0f;
    screen->Draw();
    // 872 x 542 from (64, 79): the picture up to s = 0.85, its cut-off part not. (Texels are
    // about ten pixels wide here, and the edge pixels blend with their neighbours.)
    const struct {
      int x, y;
      Rgba colour;
    } probes[] = {{80, 95, testsupport::kEndColour}, {900, 605, testsupport::kEndColour},
                  {900, 350, testsupport::kEndColour}, {63, 350, c.veil},
                  {936, 350, c.veil}, {500, 78, c.veil}, {500, 621, c.veil}};
    for (const auto& p : probes) {
      EXPECT_TRUE(ColourNear(target.ReadPixel(p.x, p.y), p.colour)) << p.x << ", " << p.y;
    }
  }
  ResetSoundPlayer();
}

TEST_F(ScreensTest, EndScreensStopTheMusic) {
  const testsupport::ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
  testsupport::MessageBoxRecorder boxes;
  testsupport::WriteStereoWav((workDir.path() / "music.wav").string(),
                              std::vector<testsupport::StereoFrame>(44100));
  GLWindow window;
  const std::function<void()> makers[] = {[&] { VictoryScreen screen(&window); },
                                          [&] { GameOverScreen screen(&window); }};
  for (const auto& make : makers) {
    GetSoundPlayer().PlayMusic("music.wav");
    // Music must really be loaded at this point, or the check after make() would pass without the
    // screen having stopped anything.
    ASSERT_TRUE(GetSoundPlayer().HasMusic());
    // The screen is built and destroyed within this call without being drawn or updated, so
    // creating it and letting it go must be enough to stop the music.
    make();
    EXPECT_FALSE(GetSoundPlayer().HasMusic());
  }
  EXPECT_TRUE(boxes.boxes().empty());
  ResetSoundPlayer();
}

TEST_F(ScreensTest, ScreensGoingAwayFreeTheirOwnPicturesOnly) {
  const testsupport::ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
  testsupport::MessageBoxRecorder boxes;
  FirstLevelCleared();
  GLWindow window;
  const char* const ownPictures[] = {"Textures/gamestart.tif", "Textures/NextLevel.tif",
                                     "Textures/intro2.tif"};
  std::vector<GLuint> ids;
  {
    const StartScreen start(&window);
    const NextLevelScreen next(&window);
    const VictoryScreen victory(&window);
    const GameOverScreen gameOver(&window);
    for (const char* path : ownPictures) {
      ASSERT_EQ(textureCache().count(path), 1u) << path;
      // The texture names are noted while the screens live, because the cache entries that hold
      // them are expected to vanish with the screens.
      ids.push_back(textureCache().at(path)->textureId);
    }
  }
  for (const char* path : ownPictures) EXPECT_EQ(textureCache().count(path), 0u) << path;
  // An empty cache entry alone would not prove that the GL texture was deleted, so GL itself is
  // asked about the old names.
  for (GLuint id : ids) EXPECT_FALSE(glIsTexture(id));
  // The end screens live until the program ends and leave theirs; the digits stay shared.
  EXPECT_EQ(textureCache().count("Textures/Victory.tif"), 1u);
  EXPECT_EQ(textureCache().count("Textures/gameover.tif"), 1u);
  EXPECT_EQ(textureCache().count("Textures/Numbers.tif"), 1u);
  ResetSoundPlayer();
}

// The game empties the texture cache at shutdown while the screens it owns are still there.
TEST_F(ScreensTest, ScreensOutlivingTheTextureCacheFreeNothingTwice) {
  FirstLevelCleared();
  GLWindow window;
  auto start = std::make_unique<StartScreen>(&window);
  auto next = std::make_unique<NextLevelScreen>(&window);
  // Emptied while both screens still exist. Their picture references must then read as null, so
  // that the destructors run by the resets below find nothing left to delete.
  ClearTextureCache();
  EXPECT_EQ(start->picture.get(), nullptr);
  EXPECT_EQ(next->titlePicture.get(), nullptr);
  start.reset();
  next.reset();
  EXPECT_TRUE(textureCache().empty());
}

TEST_F(ScreensTest, ALevelPictureDeletedWithItsScreenIsLoadedAgainForTheNext) {
  FirstLevelCleared();
  GLWindow window;
  // Built and destroyed in one statement, so the level's picture is loaded and then freed again
  // before the next screen is made.
  std::make_unique<NextLevelScreen>(&window).reset();
  ASSERT_EQ(textureCache().count("Textures/intro2.tif"), 0u);
  const NextLevelScreen again(&window);
  ASSERT_NE(again.levelPicture.get(), nullptr);
  // The level's description outlives the first screen, so it must now refer to the newly loaded
  // picture and not to the deleted one.
  EXPECT_EQ(gameSettings()->levels[1]->introPicture.get(), again.levelPicture.get());
}

TEST_F(ScreensTest, EveryDrawRestoresTheSceneState) {
  const testsupport::ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
  testsupport::MessageBoxRecorder boxes;
  testsupport::OffscreenTarget target(800, 600);
  GLWindow window = WindowOver(target);
  FirstLevelCleared();
  const StartScreen start(&window);
  const NextLevelScreen next(&window);
  const VictoryScreen victory(&window);
  const GameOverScreen gameOver(&window);
  // The screens are built beforehand, so the state check surrounds Draw alone and not the loading
  // of textures. The next-level screen is drawn at its initial alpha of 0, which is enough because
  // GL state is checked here, not colours.
  const std::function<void()> draws[] = {[&] { start.Draw(); }, [&] { next.Draw(); },
                                         [&] { victory.Draw(); }, [&] { gameOver.Draw(); }};
  for (const auto& draw : draws) {
    // Prepared anew for each screen, so state left behind by one draw cannot affect the check of
    // the next.
    testsupport::PrepareSceneState(kBackground);
    testsupport::ExpectSceneStateRestoredBy(draw);
  }
  ResetSoundPlayer();
}

}  // namespace
