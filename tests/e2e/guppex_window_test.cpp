// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The real game binary in a real window under the test display.
#include "support/EmptyLevelGame.h"
#include "support/GameWindow.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <vector>

using testsupport::ChildProcess;

namespace {

// Pixels the first level leaves to the water: above the sea floor's horizon, right of and
// below the HUD panel, clear of the life icon and of the start screen's picture, and far from
// the player's fish in the middle. The level is played without other fish.
const std::vector<std::pair<int, int>> kOpenWater = {{20, 200}, {700, 150}, {790, 220}};

// "r,g,b" read as numbers; {-1, -1, -1} when it is not a pixel.
std::vector<int> Channels(const std::string& pixel) {
  std::vector<int> channels;
  std::istringstream text(pixel);
  for (int value; text >> value;) {
    channels.push_back(value);
    text.ignore(1);
  }
  if (channels.size() != 3) return {-1, -1, -1};
  return channels;
}

::testing::AssertionResult PixelIs(const std::string& actual, const std::vector<int>& expected) {
  const std::vector<int> channels = Channels(actual);
  for (size_t i = 0; i < 3; ++i)
    if (std::abs(channels[i] - expected[i]) > 2)
      return ::testing::AssertionFailure() << "pixel " << actual << ", expected "
                                           << expected[0] << "," << expected[1] << ","
                                           << expected[2];
  return ::testing::AssertionSuccess();
}

// Whether every pixel of kOpenWater in the window shows the colour.
bool OpenWaterShows(const std::string& window, const std::vector<int>& colour) {
  for (auto [x, y] : kOpenWater)
    if (!PixelIs(testsupport::WindowPixel(window, x, y), colour)) return false;
  return true;
}

TEST(GuppexWindow, ShowsTheFogColourWhereNothingIsDrawnAndEndsOnEscapeWithExitCodeZero) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "this test needs an X display (test.sh starts Xvfb)";
  testsupport::EmptyLevelGame game;
  const std::string window = game.window();
  ASSERT_FALSE(window.empty()) << "no 800 x 600 window called Guppex appeared";
  // The start screen's black veil at 0.8 over the fog colour (0, 0.375, 0.5), once it has
  // faded in.
  const std::vector<int> veiled = {0, 19, 26};
  testsupport::WaitUntil([&] { return OpenWaterShows(window, veiled); });
  for (auto [x, y] : kOpenWater)
    EXPECT_TRUE(PixelIs(testsupport::WindowPixel(window, x, y), veiled))
        << "under the start screen at " << x << ", " << y;

  testsupport::PressKey(window, "Return", game.pid());
  const std::vector<int> fog = {0, 96, 128};
  testsupport::WaitUntil([&] { return OpenWaterShows(window, fog); });
  for (auto [x, y] : kOpenWater)
    EXPECT_TRUE(PixelIs(testsupport::WindowPixel(window, x, y), fog))
        << "in play at " << x << ", " << y;

  testsupport::PressKey(window, "Escape", game.pid());
  EXPECT_EQ(game.process().Wait(testsupport::kPatienceMs), 0);
}

TEST(GuppexWindow, MissingConfigurationEndsWithExitCodeOneAfterItsBox) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr);
  testsupport::TempDir dir;
  // Boxes of other programs on the shared display are left alone.
  const std::vector<std::string> earlier = testsupport::WindowsNamed("Guppex", 0, 0);
  ChildProcess game(GUPPEX_BINARY_DIR "/guppex", {}, dir.path().string());
  // The box is a window named after its caption; Return closes it.
  const std::string box = testsupport::WaitForBox("Guppex", testsupport::kPatienceMs, earlier);
  ASSERT_FALSE(box.empty()) << "no message box appeared";
  EXPECT_TRUE(game.Running()) << "the program waits for its box to be closed";
  testsupport::PressKey(box, "Return");
  EXPECT_EQ(game.Wait(testsupport::kPatienceMs), 1);
}

}  // namespace
