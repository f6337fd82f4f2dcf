// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The real game keeps the player's score: a one-level game won with the level-clear keys shows
// the score panel, writes scores.xml in the private data folder, and F2 starts a new game;
// `guppex --scores` prints the table; a data folder that cannot be written leaves the game
// playing with one line on stderr.
#include "config/ScoreTable.h"
#include "platform/KeptFile.h"
#include "support/DiskAudio.h"
#include "support/GameWindow.h"
#include "support/Json.h"
#include "support/PlayFolder.h"
#include "support/PrivateHome.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using testsupport::ChildProcess;

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileText;

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// The sum of a screenshot pixel's three channels; -1 when it cannot be read.
int Brightness(const std::string& picture, int x, int y) {
  int r = 0, g = 0, b = 0;
  const std::string pixel = testsupport::ScreenshotPixel(picture, x, y);
  return std::sscanf(pixel.c_str(), "%d,%d,%d", &r, &g, &b) == 3 ? r + g + b : -1;
}

// The start screen's dark veil over the water at the window's right edge.
bool StartScreenShown(const std::string& shot) {
  const int veil = Brightness(shot, 790, 220);
  return veil > 0 && veil < 120;
}

// The real game on the generated data cut down to its first level, so that one press of the
// level-clear keys wins it.
class KeptScoresTest : public ::testing::Test {
 protected:
  KeptScoresTest() {
    const std::string& config = folder_.config();
    const size_t second = config.find("<level>", config.find("<level>") + 1);
    const size_t lastEnd = config.rfind("</level>");
    if (second != std::string::npos && lastEnd != std::string::npos && lastEnd > second)
      folder_.ReplaceInConfig(config.substr(second, lastEnd + 8 - second), "");
  }

  void Start() {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "this test needs an X display";
    testsupport::StartedGame started =
        testsupport::StartGame(folder_.path(), errors_.string(), kWidth, kHeight);
    game_ = std::move(started.process);
    window_ = started.window;
    ASSERT_FALSE(window_.empty()) << "no 800 x 600 window called Guppex appeared";
  }

  // Takes screenshots until one shows what `shows` looks for; whether one did.
  bool ScreenshotShowing(const std::function<bool(const std::string&)>& shows) {
    const std::string path = (shots_.path() / "shot.png").string();
    return testsupport::WaitUntil(
        [&] { return testsupport::SaveScreenshot(window_, path) && shows(path); });
  }

  // Waits for the start screen, dismisses it and holds the level-clear keys until the
  // victory screen's panel darkens the middle of the window; whether it did. (Keys sent before
  // the window has its focus are forgotten when it gets it.)
  bool WinTheOnlyLevel() {
    if (!ScreenshotShowing(StartScreenShown)) return false;
    testsupport::PressKey(window_, "Return", game_->pid());
    for (const char* key : {"l", "e", "v"}) testsupport::HoldKey(window_, key, game_->pid());
    const bool won = ScreenshotShowing([](const std::string& shot) {
      int dark = 0;
      for (int x = 300; x <= 500; x += 20) dark += Brightness(shot, x, kHeight / 2 + 40) < 200;
      return dark >= 8 && Brightness(shot, 790, 220) > 500;  // the victory's white veil
    });
    for (const char* key : {"l", "e", "v"}) testsupport::ReleaseKey(window_, key, game_->pid());
    return won;
  }

  const testsupport::ScopedEnvironment audio_{"SDL_AUDIODRIVER", "dummy"};
  testsupport::PlayFolder folder_;
  testsupport::TempDir shots_;
  const fs::path errors_ = shots_.path() / "stderr.txt";
  std::unique_ptr<ChildProcess> game_;
  std::string window_;
};

TEST_F(KeptScoresTest, AWonGameIsKeptShownByScoresAndF2PlaysAgain) {
  const fs::path scores = fs::path(testsupport::PrivateDataHome()) / "guppex" / "scores.xml";
  fs::remove(scores);
  Start();
  ASSERT_TRUE(WinTheOnlyLevel()) << "no score panel on the victory screen";
  ASSERT_TRUE(testsupport::WaitUntil([&] { return fs::exists(scores); }));
  const ScoreFileRead read = ParseScoreTable(ReadFileText(scores));
  EXPECT_EQ(read.problem, "");
  ASSERT_EQ(read.table.entries.size(), 1u);
  const ScoreEntry& game = read.table.entries[0];
  EXPECT_EQ(game.level, 1);
  EXPECT_TRUE(game.cleared);
  EXPECT_EQ(game.name, platform::AccountName());

  // F2: the start screen's dark veil over the water again, then Enter plays.
  testsupport::PressKey(window_, "F2", game_->pid());
  EXPECT_TRUE(ScreenshotShowing(StartScreenShown)) << "F2 did not bring the start screen back";
  testsupport::PressKey(window_, "Return", game_->pid());
  EXPECT_TRUE(ScreenshotShowing([](const std::string& shot) {
    return testsupport::ScreenshotPixel(shot, 790, 220) == "0,96,128";
  })) << "no play after the new game's start screen";
  EXPECT_TRUE(game_->Running());
  testsupport::PressKey(window_, "Escape", game_->pid());
  EXPECT_EQ(game_->Wait(testsupport::kPatienceMs), 0);
  EXPECT_EQ(ReadFileText(errors_), "");

  const std::string text =
      testsupport::CommandOutput("cd / && '" GUPPEX_BINARY_DIR "/guppex' --scores");
  EXPECT_EQ(text.rfind("Best games (" + scores.string() + "):\n  1. ", 0), 0u) << text;
  EXPECT_NE(text.find("level 1 cleared"), std::string::npos) << text;
  const std::optional<testsupport::Json> json = testsupport::ParseJson(
      testsupport::CommandOutput("cd / && '" GUPPEX_BINARY_DIR "/guppex' --scores --json"));
  ASSERT_TRUE(json);
  ASSERT_EQ((*json)["scores"].items.size(), 1u);
  EXPECT_EQ((*json)["scores"][0]["score"].number, static_cast<double>(game.score));
  EXPECT_EQ((*json)["scores"][0]["name"].string, game.name);
}

TEST_F(KeptScoresTest, AFolderThatCannotBeWrittenLeavesTheGamePlayingWithOneLine) {
  // (The tests may run as root, whom no file mode stops: a file in the folder's place does.)
  const std::string blocked = shots_.Write("not-a-folder", "a file");
  const testsupport::ScopedEnvironment data{"XDG_DATA_HOME", blocked};
  Start();
  ASSERT_TRUE(WinTheOnlyLevel()) << "no score panel on the victory screen";
  ASSERT_TRUE(testsupport::WaitUntil([&] { return !ReadFileText(errors_).empty(); }));
  testsupport::PressKey(window_, "F2", game_->pid());
  EXPECT_TRUE(game_->Running());
  testsupport::PressKey(window_, "Escape", game_->pid());
  EXPECT_EQ(game_->Wait(testsupport::kPatienceMs), 0);
  const std::string errors = ReadFileText(errors_);
  EXPECT_EQ(errors.rfind("guppex: scores are not kept: cannot make " + blocked + "/guppex: ", 0),
            0u)
      << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_EQ(ReadFileText(blocked), "a file");
}

}  // namespace
