// The real game binary in a real window under the test display.
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <thread>

using testsupport::ChildProcess;
using testsupport::CommandOutput;
using testsupport::TempDir;

namespace {

// The id of the top-level window called "Guppex" of the given client size, or "" after timeoutMs.
std::string FindGameWindow(int width, int height, int timeoutMs) {
  const std::regex line("(0x[0-9a-f]+) \"Guppex\": \\([^)]*\\) +" + std::to_string(width) + "x" +
                        std::to_string(height) + "\\+");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    std::istringstream tree(CommandOutput("xwininfo -root -tree 2>/dev/null"));
    std::string text;
    std::smatch match;
    while (std::getline(tree, text))
      if (std::regex_search(text, match, line)) return match[1];
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return "";
}

// The pixel at (x, y) of the window as "r,g,b" with 8 bits each.
std::string WindowPixel(const std::string& window, int x, int y) {
  const std::string text = CommandOutput("import -window " + window + " -crop 1x1+" +
                                         std::to_string(x) + "+" + std::to_string(y) +
                                         " -depth 8 txt:- 2>/dev/null");
  std::smatch match;
  if (!std::regex_search(text, match, std::regex("\\((\\d+),(\\d+),(\\d+)"))) return "none";
  return std::string(match[1]) + "," + std::string(match[2]) + "," + std::string(match[3]);
}

TEST(GuppexWindow, ShowsTheFogColourAndEndsOnEscapeWithExitCodeZero) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "this test needs an X display (test.sh starts Xvfb)";
  TempDir dir;
  dir.Write("game.config", testsupport::MinimalGameConfig(800, 600));
  ChildProcess game(GUPPEX_BINARY_DIR "/guppex", {}, dir.path().string());

  const std::string window = FindGameWindow(800, 600, 10000);
  ASSERT_FALSE(window.empty()) << "no 800 x 600 window called Guppex appeared";
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // (0, 0.375, 0.5) in 8 bits per channel.
  for (auto [x, y] : {std::pair{400, 300}, {5, 5}, {794, 594}})
    EXPECT_EQ(WindowPixel(window, x, y), "0,96,128") << "at " << x << ", " << y;

  std::system(("xdotool key --window " + window + " Escape").c_str());
  EXPECT_EQ(game.Wait(10000), 0);
}

TEST(GuppexWindow, MissingConfigurationEndsWithExitCodeOneAfterItsBox) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr);
  TempDir dir;
  ChildProcess game(GUPPEX_BINARY_DIR "/guppex", {}, dir.path().string());
  // The box is a window named after its caption; Return closes it.
  std::string box;
  for (int i = 0; i < 100 && box.empty(); ++i) {
    std::istringstream tree(CommandOutput("xwininfo -root -tree 2>/dev/null"));
    std::string text;
    std::smatch match;
    while (std::getline(tree, text))
      if (std::regex_search(text, match, std::regex("(0x[0-9a-f]+) \"Guppex\""))) box = match[1];
    if (box.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_FALSE(box.empty()) << "no message box appeared";
  EXPECT_TRUE(game.Running()) << "the program waits for its box to be closed";
  std::system(("xdotool key --window " + box + " Return").c_str());
  EXPECT_EQ(game.Wait(10000), 1);
}

}  // namespace
