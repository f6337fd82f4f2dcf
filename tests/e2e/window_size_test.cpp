// The real game's window resized and made full screen by the window system of the test display
// (Xvfb, with no window manager): the scene fills the window at every size, the HUD stays in
// its top-left corner, and full screen goes back to the window's size, kept in the settings.
#include "config/PlayerSettings.h"
#include "support/DiskAudio.h"
#include "support/GameWindow.h"
#include "support/PlayFolder.h"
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
  testsupport::PlayFolder folder;
  folder.SetFirstValue("maxVisisbleFishes", "0");
  const testsupport::ScopedEnvironment audio("SDL_AUDIODRIVER", "dummy");
  ChildProcess game(GUPPEX_BINARY_DIR "/guppex", {}, folder.path());
  std::string window =
      testsupport::WaitForWindow("Guppex", 800, 600, testsupport::kPatienceMs, game.pid());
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

  testsupport::PressKey(window, "Escape", game.pid());
  EXPECT_EQ(game.Wait(testsupport::kPatienceMs), 0);
}

}  // namespace
