// The real game binary in a real window under the test display.
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>
#include <sstream>
#include <thread>

using testsupport::ChildProcess;
using testsupport::CommandOutput;
using testsupport::TempDir;

namespace {

// The ids of the windows called "Guppex" whose size is w x h (any size when w is 0), from
// lines such as '0x200006 "Guppex": ("guppex" "guppex")  800x600+0+0  +0+0'.
std::vector<std::string> GuppexWindows(int width, int height) {
  std::vector<std::string> ids;
  std::istringstream tree(CommandOutput("timeout 10 xwininfo -root -tree 2>/dev/null"));
  const std::string size = " " + std::to_string(width) + "x" + std::to_string(height) + "+";
  std::string line;
  while (std::getline(tree, line)) {
    const size_t name = line.find(" \"Guppex\":");
    if (name == std::string::npos) continue;
    if (width != 0 && line.find(size, name) == std::string::npos) continue;
    std::istringstream words(line);
    std::string id;
    words >> id;
    ids.push_back(id);
  }
  return ids;
}

// The first such window to appear, or "" after timeoutMs.
std::string WaitForGuppexWindow(int width, int height, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    const std::vector<std::string> ids = GuppexWindows(width, height);
    if (!ids.empty()) return ids.front();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return "";
}

// The pixel at (x, y) of the window as "r,g,b" with 8 bits each, from ImageMagick's
// "0,0: (0,96,128)  #006080  srgb(0,96,128)".
std::string WindowPixel(const std::string& window, int x, int y) {
  const std::string text = CommandOutput("timeout 10 import -window " + window + " -crop 1x1+" +
                                         std::to_string(x) + "+" + std::to_string(y) +
                                         " -depth 8 txt:- 2>/dev/null");
  const size_t open = text.find("0,0: (");
  if (open == std::string::npos) return "none";
  const size_t start = open + 6;
  return text.substr(start, text.find(')', start) - start);
}

TEST(GuppexWindow, ShowsTheFogColourAndEndsOnEscapeWithExitCodeZero) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "this test needs an X display (test.sh starts Xvfb)";
  TempDir dir;
  dir.Write("game.config", testsupport::MinimalGameConfig(800, 600));
  ChildProcess game(GUPPEX_BINARY_DIR "/guppex", {}, dir.path().string());

  const std::string window = WaitForGuppexWindow(800, 600, 10000);
  ASSERT_FALSE(window.empty()) << "no 800 x 600 window called Guppex appeared";
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // (0, 0.375, 0.5) in 8 bits per channel.
  for (auto [x, y] : {std::pair{400, 300}, {5, 5}, {794, 594}})
    EXPECT_EQ(WindowPixel(window, x, y), "0,96,128") << "at " << x << ", " << y;

  std::system(("timeout 10 xdotool key --window " + window + " Escape").c_str());
  EXPECT_EQ(game.Wait(10000), 0);
}

TEST(GuppexWindow, MissingConfigurationEndsWithExitCodeOneAfterItsBox) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr);
  TempDir dir;
  ChildProcess game(GUPPEX_BINARY_DIR "/guppex", {}, dir.path().string());
  // The box is a window named after its caption; Return closes it.
  const std::string box = WaitForGuppexWindow(0, 0, 10000);
  ASSERT_FALSE(box.empty()) << "no message box appeared";
  EXPECT_TRUE(game.Running()) << "the program waits for its box to be closed";
  std::system(("timeout 10 xdotool key --window " + box + " Return").c_str());
  EXPECT_EQ(game.Wait(10000), 1);
}

}  // namespace
