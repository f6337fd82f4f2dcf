// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// Playing the real game on the generated data: the start screen, Enter into level 1 with its
// fish, floor and HUD, steering with the arrow keys (the floor tilts the way they say), and
// Escape.
#include "support/DiskAudio.h"
#include "support/GameWindow.h"
#include "support/PlayFolder.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using testsupport::ChildProcess;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
const char kFog[] = "0,96,128";
// The summed difference of a pixel's channels from the fog colour above which it is clearly
// something in the water, not the water itself.
constexpr int kClearlyNotWater = 6;
// The first row searched for the floor's edge: below the HUD.
constexpr int kFloorScanTop = 140;

// Every fourth pixel of every fourth row of a screenshot, read once.
class SampledPicture {
 public:
  explicit SampledPicture(const std::string& picture) : pixels_(kWidth / 4 * (kHeight / 4)) {
    const std::string text = testsupport::CommandOutput(
        "timeout 20 convert " + picture + " -sample 25% -depth 8 txt:- 2>/dev/null");
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      int x = 0, y = 0;
      Pixel pixel;
      const size_t open = line.find(": (");
      if (line.empty() || line[0] == '#' || open == std::string::npos) continue;
      if (std::sscanf(line.c_str(), "%d,%d:", &x, &y) != 2 || x < 0 || y < 0 ||
          x >= kWidth / 4 || y >= kHeight / 4 ||
          std::sscanf(line.c_str() + open + 3, "%d,%d,%d", &pixel.r, &pixel.g, &pixel.b) != 3)
        continue;
      pixels_[y * (kWidth / 4) + x] = pixel;
    }
  }

  // How many sampled pixels in the window's rows from top to bottom (exclusive) differ from the
  // fog colour by more than tolerance (the sum of the three channels' differences); a picture
  // that could not be read has none.
  int OtherThanFog(int top, int bottom, int tolerance = 0) const {
    int differing = 0;
    for (int y = top / 4; y < bottom / 4; ++y)
      for (int x = 0; x < kWidth / 4; ++x) {
        const Pixel& pixel = pixels_[y * (kWidth / 4) + x];
        if (pixel.r >= 0 && std::abs(pixel.r - kWater.r) + std::abs(pixel.g - kWater.g) +
                                    std::abs(pixel.b - kWater.b) >
                                tolerance)
          ++differing;
      }
    return differing;
  }

 private:
  struct Pixel {
    int r = -1, g = -1, b = -1;  // -1: not read
  };
  static constexpr Pixel kWater{0, 96, 128};  // the fog colour
  std::vector<Pixel> pixels_;
};

int PixelsOtherThanFog(const std::string& picture, int top, int bottom) {
  return SampledPicture(picture).OtherThanFog(top, bottom);
}

class GamePlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "this test needs an X display";
    // The floor's edge is read off the screen: on a bare floor, with no surface above to be
    // taken for it when the nose goes up.
    folder_.ReplaceInConfig("<scenery>Scenery\\shallows.xml</scenery>", "");
    testsupport::StartedGame started =
        testsupport::StartGame(folder_.path(), "", kWidth, kHeight);
    game_ = std::move(started.process);
    window_ = started.window;
    ASSERT_FALSE(window_.empty()) << "no 800 x 600 window called Guppex appeared";
  }

  // Saves a screenshot under name in the test's folder and returns its path.
  std::string Screenshot(const std::string& name) {
    const std::string path = (shots_.path() / (name + ".png")).string();
    EXPECT_TRUE(testsupport::SaveScreenshot(window_, path));
    return path;
  }

  // Takes screenshots under name until one shows what `shows` looks for, and returns its path;
  // after the deadline, the path of the last one.
  std::string ScreenshotShowing(const std::string& name,
                                const std::function<bool(const std::string&)>& shows) {
    const std::string path = (shots_.path() / (name + ".png")).string();
    testsupport::WaitUntil(
        [&] { return testsupport::SaveScreenshot(window_, path) && shows(path); });
    return path;
  }

  // The highest sampled row, below the HUD and above the status line, of which more than half
  // is clearly not water: the sea floor's top edge on screen, which follows the player's pitch;
  // kHeight when no row is. The far sand fades into the fog, and while the player is protected
  // the afterimage leaves the water a step or two off the fog colour, so only pixels more than
  // a few steps off it count: otherwise the edge found moves with the moment of the screenshot.
  int FloorTop(const std::string& name) {
    const SampledPicture picture(Screenshot(name));
    for (int top = kFloorScanTop; top < kHeight - 40; top += 8)
      if (picture.OtherThanFog(top, top + 4, kClearlyNotWater) > kWidth / 4 / 2) return top;
    return kHeight;
  }

  // Holds the key until done(FloorTop) is true or a minute passes; the last top.
  int HoldUntil(const std::string& key, const std::function<bool(int)>& done) {
    testsupport::HoldKey(window_, key, game_->pid());
    int top = -1;
    int shot = 0;
    testsupport::WaitUntil([&] { return done(top = FloorTop(key + std::to_string(shot++))); });
    testsupport::ReleaseKey(window_, key, game_->pid());
    return top;
  }

  // The display has no sound card: the sound plays to no device instead of into a box.
  const testsupport::ScopedEnvironment audio_{"SDL_AUDIODRIVER", "dummy"};
  testsupport::PlayFolder folder_;
  testsupport::TempDir shots_;
  std::unique_ptr<ChildProcess> game_;
  std::string window_;
};

TEST_F(GamePlayTest, TheStartScreenGivesWayToLevelOneWhichSteersAndEndsOnEscape) {
  const auto startScreen = [](const std::string& shot) {
    const std::string veil = testsupport::ScreenshotPixel(shot, 790, 220);
    return testsupport::ScreenshotPixel(shot, kWidth / 2, kHeight / 2) != kFog && veil != kFog &&
           veil != "0,0,0";  // a window not yet drawn into is black
  };
  const std::string start = ScreenshotShowing("start", startScreen);
  // The title picture in the middle, darkened water around it.
  EXPECT_NE(testsupport::ScreenshotPixel(start, kWidth / 2, kHeight / 2), kFog);
  EXPECT_NE(testsupport::ScreenshotPixel(start, 790, 220), kFog) << "the veil darkens the water";
  EXPECT_TRUE(game_->Running());

  testsupport::PressKey(window_, "Return", game_->pid());
  const std::string play = ScreenshotShowing("play", [](const std::string& shot) {
    return testsupport::ScreenshotPixel(shot, 790, 220) == kFog &&
           testsupport::ScreenshotPixel(shot, 60, 70) != kFog &&
           testsupport::ScreenshotPixel(shot, 280, 34) != kFog &&
           SampledPicture(shot).OtherThanFog(150, 450) > 40 &&
           SampledPicture(shot).OtherThanFog(520, 580) > 2000;
  });
  EXPECT_EQ(testsupport::ScreenshotPixel(play, 790, 220), kFog) << "the veil is gone";
  // The HUD panel at the top left, with the empty food bar dark inside its frame.
  EXPECT_NE(testsupport::ScreenshotPixel(play, 60, 70), kFog);
  EXPECT_NE(testsupport::ScreenshotPixel(play, 280, 34), kFog);
  // The player's fish in the middle and the fish around it: more than a few dozen pixels of
  // the middle band (sampled) are not water.
  EXPECT_GT(PixelsOtherThanFog(play, 150, 450), 40);
  // The sea floor fills the bottom of the view.
  EXPECT_GT(PixelsOtherThanFog(play, 520, 580), 2000);

  // Steering tilts the world about the player: nose down (Up) raises the sea floor's edge on
  // screen, nose up (Down) lowers it.
  // A fish passing close in front of the camera can hide the floor's edge; wait for a view of
  // the floor below the top of the scan, from where Up can raise it.
  int level = kHeight;
  int shot = 0;
  testsupport::WaitUntil([&] {
    level = FloorTop("level" + std::to_string(shot++));
    return level >= kFloorScanTop + 56 && level < kHeight;
  });
  ASSERT_LT(level, kHeight) << "no sea floor in view";
  ASSERT_GE(level, kFloorScanTop + 56) << "the floor's edge stays at the top of the view";
  const int noseDown = HoldUntil("Up", [level](int top) { return top < level - 48; });
  EXPECT_LT(noseDown, level - 48) << "Up did not tilt the nose down";
  const int noseUp = HoldUntil("Down", [noseDown](int top) { return top > noseDown + 96; });
  EXPECT_GT(noseUp, noseDown + 96) << "Down did not tilt the nose up";
  EXPECT_TRUE(game_->Running());

  testsupport::PressKey(window_, "Escape", game_->pid());
  EXPECT_EQ(game_->Wait(testsupport::kPatienceMs), 0);
}

}  // namespace
