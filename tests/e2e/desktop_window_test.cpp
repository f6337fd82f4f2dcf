// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The real game's window on the test display (Xvfb, with no window manager) as a desktop treats
// it: resized and made full screen, the scene fills the window at every size, the HUD stays in
// its top-left corner, and full screen goes back to the window's size, kept in the settings;
// losing the focus darkens the standing play with its notice, and a cover taken away leaves
// that picture, drawn again.
#include "config/PlayerSettings.h"
#include "support/EmptyLevelGame.h"
#include "support/GameWindow.h"
#include "support/PrivateHome.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

using testsupport::ChildProcess;

namespace {

namespace fs = std::filesystem;

struct Size {
  int width = 0;
  int height = 0;
};

// Whether "r,g,b" is within 3 of the colour in every channel.
bool PixelNear(const std::string& pixel, int red, int green, int blue) {
  int r = -1, g = -1, b = -1;
  if (std::sscanf(pixel.c_str(), "%d,%d,%d", &r, &g, &b) != 3) return false;
  return std::abs(r - red) <= 3 && std::abs(g - green) <= 3 && std::abs(b - blue) <= 3;
}

bool IsFog(const std::string& pixel) { return PixelNear(pixel, 0, 96, 128); }

// The display's size, as xdotool reads it ("1280 1024").
Size DisplaySize() {
  Size size;
  const std::string text = testsupport::CommandOutput("xdotool getdisplaygeometry");
  std::sscanf(text.c_str(), "%d %d", &size.width, &size.height);
  return size;
}

// What a picture of the game in play at `size` must show, read by `pixel` (x, y from the
// top-left corner): the sea floor in both bottom corners (a scene left at the old size leaves
// plain water there), the inside of the HUD's food bar, black, 35 pixels below the top (the
// HUD of a window that kept its old height sits lower), and open water at the right.
template <typename Pixel>
::testing::AssertionResult SceneFills(const Size& size, const Pixel& pixel) {
  const struct {
    int x, y;
    bool fog;  // else anything but the fog
    const char* what;
  } probes[] = {
      {4, size.height - 4, false, "sea floor, bottom left"},
      {size.width - 5, size.height - 4, false, "sea floor, bottom right"},
      {size.width - 5, 150, true, "open water, right"},
  };
  for (const auto& p : probes) {
    const std::string seen = pixel(p.x, p.y);
    if (IsFog(seen) != p.fog)
      return ::testing::AssertionFailure() << p.what << " at " << p.x << ", " << p.y << ": " << seen;
  }
  const std::string bar = pixel(300, 35);
  if (!PixelNear(bar, 0, 0, 0))
    return ::testing::AssertionFailure() << "the HUD's food bar at 300, 35: " << bar;
  return ::testing::AssertionSuccess();
}

// The fullscreen flag kept in the player's settings; none when the file names none.
std::optional<bool> KeptFullscreen(const fs::path& file) {
  return ParsePlayerSettings(testsupport::ReadFileText(file)).settings.fullscreen;
}

TEST(WindowSize, TheSceneFillsAResizedWindowAndFullScreenGoesBackToItsSize) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "this test needs an X display (test.sh starts Xvfb)";
  const fs::path settings = fs::path(testsupport::PrivateConfigHome()) / "guppex" / "settings.xml";
  fs::remove(settings);
  testsupport::EmptyLevelGame game;
  std::string window = game.window();
  ASSERT_FALSE(window.empty()) << "no 800 x 600 window called Guppex appeared";
  const auto windowPixel = [&](int x, int y) { return testsupport::WindowPixel(window, x, y); };

  // Into play: a key that comes before the window has its focus is lost, so Enter goes again
  // until the start screen has gone (Enter does nothing in play).
  ASSERT_TRUE(testsupport::WaitUntil([&] {
    testsupport::PressKey(window, "Return", game.pid());
    return SceneFills({800, 600}, windowPixel);
  })) << SceneFills({800, 600}, windowPixel);

  const Size resized{1024, 700};
  ASSERT_EQ(testsupport::CommandExitCode("xdotool windowsize " + window + " " +
                                         std::to_string(resized.width) + " " +
                                         std::to_string(resized.height)),
            0);
  ASSERT_TRUE(testsupport::WaitUntil([&] { return SceneFills(resized, windowPixel); }))
      << SceneFills(resized, windowPixel);
  // A screenshot of the window is of the new size and shows the same.
  testsupport::TempDir shots;
  const std::string picture = (shots.path() / "resized.png").string();
  ASSERT_TRUE(testsupport::SaveScreenshot(window, picture));
  const auto shotPixel = [&](int x, int y) { return testsupport::ScreenshotPixel(picture, x, y); };
  EXPECT_TRUE(SceneFills(resized, shotPixel));
  EXPECT_EQ(testsupport::CommandOutput("identify -format '%w %h' " + picture), "1024 700");

  // Alt+Enter: full screen at the display's size, and back to the resized window.
  const Size display = DisplaySize();
  ASSERT_GT(display.width, 0);
  const auto altEnter = [&] {
    testsupport::HoldKey(window, "Alt_L", game.pid());
    testsupport::PressKey(window, "Return", game.pid());
    testsupport::ReleaseKey(window, "Alt_L", game.pid());
  };
  altEnter();
  EXPECT_TRUE(testsupport::WaitUntil([&] {
    return !testsupport::WindowsNamed("Guppex", display.width, display.height, game.pid()).empty() &&
           SceneFills(display, windowPixel);
  })) << SceneFills(display, windowPixel);
  EXPECT_TRUE(testsupport::WaitUntil([&] { return KeptFullscreen(settings) == true; }))
      << "full screen is kept in " << settings;

  altEnter();
  EXPECT_TRUE(testsupport::WaitUntil([&] {
    return !testsupport::WindowsNamed("Guppex", resized.width, resized.height, game.pid()).empty() &&
           SceneFills(resized, windowPixel);
  })) << SceneFills(resized, windowPixel);
  EXPECT_TRUE(testsupport::WaitUntil([&] { return KeptFullscreen(settings) == false; }));

  // Left in full screen, the next run starts in it, and goes back to the size the window was
  // resized to, kept with it.
  altEnter();
  ASSERT_TRUE(testsupport::WaitUntil([&] { return KeptFullscreen(settings) == true; }));
  testsupport::PressKey(window, "Escape", game.pid());
  EXPECT_EQ(game.process().Wait(testsupport::kPatienceMs), 0);
  ChildProcess again(GUPPEX_BINARY_DIR "/guppex", {}, game.folder().path());
  window = testsupport::WaitForWindow("Guppex", display.width, display.height,
                                      testsupport::kPatienceMs, again.pid());
  ASSERT_FALSE(window.empty()) << "the second run did not start full screen";
  ASSERT_TRUE(testsupport::WaitUntil([&] {
    testsupport::HoldKey(window, "Alt_L", again.pid());
    testsupport::PressKey(window, "Return", again.pid());
    testsupport::ReleaseKey(window, "Alt_L", again.pid());
    return testsupport::WaitUntil(
        [&] {
          return !testsupport::WindowsNamed("Guppex", resized.width, resized.height, again.pid())
                      .empty();
        },
        3000);
  })) << "Alt+Enter did not bring the window back at its kept size";
  testsupport::PressKey(window, "Escape", again.pid());
  EXPECT_EQ(again.Wait(testsupport::kPatienceMs), 0);
}

// The largest red of the picture's pixels in the rectangle, from 0 to 1; -1 when unread.
double BrightestRed(const std::string& picture, int x, int y, int width, int height) {
  const std::string text = testsupport::CommandOutput(
      "timeout 10 convert " + picture + " -crop " + std::to_string(width) + "x" +
      std::to_string(height) + "+" + std::to_string(x) + "+" + std::to_string(y) +
      " -format '%[fx:maxima.r]' info:");
  double red = -1.0;
  std::sscanf(text.c_str(), "%lf", &red);
  return red;
}

TEST(FocusLost, PlayStandsDarkenedWithItsNoticeAndIsDrawnAgainWhenUncovered) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "this test needs an X display (test.sh starts Xvfb)";
  testsupport::EmptyLevelGame game;
  const std::string window = game.window();
  ASSERT_FALSE(window.empty()) << "no 800 x 600 window called Guppex appeared";
  const auto openWater = [&] { return testsupport::WindowPixel(window, 700, 150); };
  ASSERT_TRUE(testsupport::WaitUntil([&] {
    testsupport::PressKey(window, "Return", game.pid());
    return IsFog(openWater());
  })) << openWater();

  // The focus goes to the root window, as when another program's window takes it.
  const std::string root =
      testsupport::CommandOutput("xwininfo -root | awk '/Window id:/ {print $4}'");
  ASSERT_EQ(testsupport::CommandExitCode("xdotool windowfocus " + root), 0);
  const auto darkened = [](const std::string& pixel) { return PixelNear(pixel, 0, 48, 64); };
  ASSERT_TRUE(testsupport::WaitUntil([&] { return darkened(openWater()); })) << openWater();
  testsupport::TempDir shots;
  const std::string picture = (shots.path() / "paused.png").string();
  ASSERT_TRUE(testsupport::SaveScreenshot(window, picture));
  // White letters around the middle: the notice over the darkened player's fish.
  EXPECT_GT(BrightestRed(picture, 300, 280, 200, 40), 0.95) << "no pause notice";

  {
    testsupport::WindowCover cover(window);
    ASSERT_TRUE(cover.covering());
    ASSERT_TRUE(testsupport::WaitUntil([&] { return PixelNear(openWater(), 0, 0, 0); }))
        << "the cover did not show: " << openWater();
  }
  EXPECT_TRUE(testsupport::WaitUntil([&] { return darkened(openWater()); }))
      << "the uncovered window was not drawn again: " << openWater();

  // The focus back: play goes on.
  ASSERT_EQ(testsupport::CommandExitCode("xdotool windowfocus " + window), 0);
  EXPECT_TRUE(testsupport::WaitUntil([&] { return IsFog(openWater()); })) << openWater();
  testsupport::PressKey(window, "Escape", game.pid());
  EXPECT_EQ(game.process().Wait(testsupport::kPatienceMs), 0);
}

}  // namespace
