// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The real game in demo mode on the generated data: it leaves the start screen by itself, clears
// level 1 and stops on the next-level screen, reporting the level's figures; a key pressed at
// the keyboard takes the game over.
#include "support/GameWindow.h"
#include "support/Json.h"
#include "support/PlayFolder.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using testsupport::ChildProcess;
using testsupport::Json;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// A spot at the right edge of the window, clear of every picture the screens show.
constexpr int kEdgeX = 790;
constexpr int kEdgeY = 220;
const char kFog[] = "0,96,128";

// Level 1 takes the demo one to two minutes of game time, and game time is real time; a busy
// machine draws fewer frames but the clock runs on.
constexpr int kLevelDeadlineMs = 600000;
constexpr int kScreenDeadlineMs = 30000;

// True when every channel of an "r,g,b" pixel is at most limit: the black veil of a screen
// lies over it.
bool Darkened(const std::string& pixel, int limit) {
  std::istringstream channels(pixel);
  int value = 0;
  char comma = 0;
  for (int i = 0; i < 3; ++i) {
    if (!(channels >> value) || value > limit) return false;
    if (i < 2 && !(channels >> comma)) return false;
  }
  return true;
}

class DemoPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "this test needs an X display";
    report_ = (folder_.path() + "/report.jsonl");
    errors_ = (folder_.path() + "/errors.txt");
    // The shell only sends the report to a file and then becomes the game itself.
    game_ = std::make_unique<ChildProcess>(
        "/bin/sh",
        std::vector<std::string>{"-c", environment_ + "exec \"$0\" --demo --report > report.jsonl",
                                 GUPPEX_BINARY_DIR "/guppex"},
        folder_.path(), errors_);
    window_ = testsupport::WaitForWindow("Guppex", kWidth, kHeight, 20000, game_->pid());
    ASSERT_FALSE(window_.empty()) << "no 800 x 600 window called Guppex appeared";
  }

  void TearDown() override {
    if (!game_ || !game_->Running()) return;
    testsupport::PressKey(window_, "Escape", game_->pid());
    EXPECT_EQ(game_->Wait(20000), 0);
  }

  // The report's lines so far, each parsed.
  std::vector<Json> ReportLines() const {
    std::ifstream file(report_);
    std::vector<Json> lines;
    for (std::string line; std::getline(file, line);) {
      std::optional<Json> parsed = testsupport::ParseJson(line);
      EXPECT_TRUE(parsed) << "not JSON: " << line;
      if (parsed) lines.push_back(*parsed);
    }
    return lines;
  }

  // Polls the report until a line satisfies want; that line, or null after timeoutMs or once
  // the game has ended.
  std::optional<Json> WaitForLine(const std::function<bool(const Json&)>& want, int timeoutMs) {
    std::optional<Json> found;
    testsupport::WaitUntil(
        [&] {
          for (const Json& line : ReportLines()) {
            if (!want(line)) continue;
            found = line;
            return true;
          }
          return !game_->Running();
        },
        timeoutMs);
    return found;
  }

  // Polls the edge pixel until it satisfies want; false after timeoutMs or once the game has
  // ended.
  bool WaitForEdgePixel(const std::function<bool(const std::string&)>& want, int timeoutMs) {
    bool seen = false;
    testsupport::WaitUntil(
        [&] {
          seen = want(testsupport::WindowPixel(window_, kEdgeX, kEdgeY));
          return seen || !game_->Running();
        },
        timeoutMs);
    return seen;
  }

  std::string environment_;  // what the shell sets for the game: "NAME=value "
  testsupport::PlayFolder folder_;
  std::string report_;
  std::string errors_;
  std::unique_ptr<ChildProcess> game_;
  std::string window_;
};

TEST_F(DemoPlayTest, TheDemoClearsLevelOneAndWaitsOnTheNextLevelScreen) {
  EXPECT_TRUE(WaitForEdgePixel([](const std::string& p) { return p == kFog; }, kScreenDeadlineMs))
      << "the demo left the start screen";
  const std::optional<Json> level = WaitForLine(
      [](const Json& line) { return line["level"].number == 1 && line.Has("cleared"); },
      kLevelDeadlineMs);
  ASSERT_TRUE(level) << "no figures of level 1 in the report";
  EXPECT_TRUE((*level)["cleared"].flag);
  EXPECT_GT((*level)["fishEaten"].number, 0);
  EXPECT_GT((*level)["seconds"].number, 0);
  EXPECT_GT((*level)["meanInSight"].number, 0);
  EXPECT_GT((*level)["meanPlayerShare"].number, 0);
  EXPECT_TRUE(WaitForEdgePixel([](const std::string& p) { return Darkened(p, 52); },
                               kScreenDeadlineMs))
      << "the next-level screen's veil lies over the water";
  EXPECT_TRUE(game_->Running());
}

TEST_F(DemoPlayTest, AKeyPressedAtTheKeyboardTakesTheGameOver) {
  ASSERT_TRUE(WaitForEdgePixel([](const std::string& p) { return p == kFog; }, kScreenDeadlineMs))
      << "the demo left the start screen";
  testsupport::PressKey(window_, "space", game_->pid());
  const std::optional<Json> handover =
      WaitForLine([](const Json& line) { return line.Has("demo"); }, kScreenDeadlineMs);
  ASSERT_TRUE(handover) << "the report does not say the player took over";
  EXPECT_EQ((*handover)["demo"].string, "handed over");
  EXPECT_EQ((*handover)["level"].number, 1);
  EXPECT_TRUE(game_->Running());
}

// No sound card: the game's one box is closed, the demo plays level 1 through, with its bites,
// and nothing more about sound is shown or said.
class DemoWithoutSoundDeviceTest : public DemoPlayTest {
 protected:
  DemoWithoutSoundDeviceTest() { environment_ = "SDL_AUDIODRIVER=no-such-driver "; }
};

TEST_F(DemoWithoutSoundDeviceTest, OneBoxAndOneLineThenTheGamePlaysOnSilent) {
  const std::string box = testsupport::WaitForBox("Guppex", kScreenDeadlineMs, {window_});
  ASSERT_FALSE(box.empty()) << "the audio device's box";
  testsupport::PressKey(box, "Return");
  ASSERT_TRUE(testsupport::WaitUntil([&] { return !testsupport::Exists(box); }, kScreenDeadlineMs))
      << "the box stays";
  EXPECT_TRUE(testsupport::Focus(window_));
  const std::optional<Json> level = WaitForLine(
      [](const Json& line) { return line["level"].number == 1 && line.Has("cleared"); },
      kLevelDeadlineMs);
  ASSERT_TRUE(level) << "no figures of level 1 in the report";
  EXPECT_GT((*level)["fishEaten"].number, 0) << "bites were asked for";
  std::ifstream file(errors_);
  // Every box says itself on standard error as "guppex: Guppex: <text>".
  std::vector<std::string> soundLines, boxLines;
  for (std::string line; std::getline(file, line);) {
    if (line.find("udio") != std::string::npos || line.find("stream") != std::string::npos)
      soundLines.push_back(line);
    if (line.rfind("guppex: Guppex: ", 0) == 0) boxLines.push_back(line);
  }
  const std::vector<std::string> deviceLine = {"guppex: Guppex: Could not create audio device."};
  EXPECT_EQ(soundLines, deviceLine);
  EXPECT_EQ(boxLines, deviceLine);
  EXPECT_TRUE(game_->Running());
}

}  // namespace
