// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The real game keeps the player's settings: F3 and M pressed in one run are in settings.xml in
// the private config folder and in force in the next run; a broken settings file is named on
// stderr and kept aside; a config folder that cannot be written leaves the game playing with
// one line on stderr.
#include "config/PlayerSettings.h"
#include "support/DiskAudio.h"
#include "support/GameWindow.h"
#include "support/PlayFolder.h"
#include "support/PrivateHome.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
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

class KeptSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::remove_all(settingsFolder_); }

  // Starts the game and waits for its window.
  void Start() {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "this test needs an X display";
    testsupport::StartedGame started =
        testsupport::StartGame(folder_.path(), errors_.string(), kWidth, kHeight);
    game_ = std::move(started.process);
    window_ = started.window;
    ASSERT_FALSE(window_.empty()) << "no 800 x 600 window called Guppex appeared";
  }

  // Quits with Escape; the exit code.
  int Quit() {
    testsupport::PressKey(window_, "Escape", game_->pid());
    return game_->Wait(testsupport::kPatienceMs);
  }

  // Presses the key until the kept settings satisfy kept (a key sent before the window has its
  // focus is forgotten, so one press may not be enough); whether they came to.
  bool PressUntilKept(const char* key, const std::function<bool(const PlayerSettings&)>& kept) {
    return testsupport::WaitUntil([&] {
      const SettingsFileRead read = ParsePlayerSettings(ReadFileText(settingsFile_));
      if (read.problem.empty() && kept(read.settings)) return true;
      testsupport::PressKey(window_, key, game_->pid());
      return testsupport::WaitUntil(
          [&] {
            const SettingsFileRead again = ParsePlayerSettings(ReadFileText(settingsFile_));
            return again.problem.empty() && kept(again.settings);
          },
          2000);
    });
  }

  static bool Wireframe(const PlayerSettings& settings, const char* state) {
    const auto found = settings.renderOptions.find("F3");
    return found != settings.renderOptions.end() && found->second == state;
  }

  const testsupport::ScopedEnvironment audio_{"SDL_AUDIODRIVER", "dummy"};
  const fs::path settingsFolder_ = fs::path(testsupport::PrivateConfigHome()) / "guppex";
  const fs::path settingsFile_ = settingsFolder_ / "settings.xml";
  testsupport::PlayFolder folder_;
  testsupport::TempDir scratch_;
  const fs::path errors_ = scratch_.path() / "stderr.txt";
  std::unique_ptr<ChildProcess> game_;
  std::string window_;
};

TEST_F(KeptSettingsTest, WireframeAndMuteSetInOneRunAreInForceInTheNext) {
  Start();
  ASSERT_TRUE(
      PressUntilKept("F3", [](const PlayerSettings& s) { return Wireframe(s, "enabled"); }));
  ASSERT_TRUE(PressUntilKept("m", [](const PlayerSettings& s) { return s.muted; }));
  EXPECT_EQ(Quit(), 0);
  const PlayerSettings first = ParsePlayerSettings(ReadFileText(settingsFile_)).settings;
  EXPECT_TRUE(Wireframe(first, "enabled"));
  EXPECT_TRUE(first.muted);

  // The next run starts in wireframe and muted: the first press of F3 that arrives turns
  // wireframe off, and the mute stays.
  const std::string before = ReadFileText(settingsFile_);
  Start();
  ASSERT_TRUE(PressUntilKept("F3", [&](const PlayerSettings&) {
    return ReadFileText(settingsFile_) != before;
  }));
  const PlayerSettings second = ParsePlayerSettings(ReadFileText(settingsFile_)).settings;
  EXPECT_TRUE(Wireframe(second, "disabled")) << "the run did not start in wireframe";
  EXPECT_TRUE(second.muted) << "the kept mute is untouched by F3";
  ASSERT_TRUE(PressUntilKept("m", [](const PlayerSettings& s) { return !s.muted; }));
  EXPECT_EQ(Quit(), 0);
  EXPECT_EQ(ReadFileText(errors_), "");
}

TEST_F(KeptSettingsTest, ABrokenFileIsNamedAndKeptAsideAndTheGamePlaysWithTheDefaults) {
  fs::create_directories(settingsFolder_);
  const std::string broken = "<settings version=\"1\"><sound music=\"130\"/></settings>";
  std::ofstream(settingsFile_) << broken;
  Start();
  ASSERT_TRUE(testsupport::WaitUntil([&] { return !ReadFileText(errors_).empty(); }));
  EXPECT_TRUE(game_->Running());
  EXPECT_EQ(Quit(), 0);
  const std::string errors = ReadFileText(errors_);
  const std::string file = settingsFile_.string();
  EXPECT_EQ(errors.rfind("guppex: " + file +
                             " <sound> music '130' is not a whole number from 0 to 100; the old "
                             "file is kept as " + file + ".bad-",
                         0),
            0u)
      << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  int aside = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(settingsFolder_))
    if (entry.path().filename().string().rfind("settings.xml.bad-", 0) == 0)
      aside += ReadFileText(entry.path()) == broken;
  EXPECT_EQ(aside, 1);
  EXPECT_EQ(ParsePlayerSettings(ReadFileText(settingsFile_)).settings, PlayerSettings());
}

TEST_F(KeptSettingsTest, AFolderThatCannotBeWrittenLeavesTheGamePlayingWithOneLine) {
  // (The tests may run as root, whom no file mode stops: a file in the folder's place does.)
  const std::string blocked = scratch_.Write("not-a-folder", "a file");
  const testsupport::ScopedEnvironment config{"XDG_CONFIG_HOME", blocked};
  Start();
  ASSERT_TRUE(testsupport::WaitUntil([&] {
    testsupport::PressKey(window_, "m", game_->pid());
    return testsupport::WaitUntil([&] { return !ReadFileText(errors_).empty(); }, 2000);
  }));
  for (const char* key : {"m", "minus", "equal", "i", "F3", "F3"})
    testsupport::PressKey(window_, key, game_->pid());
  EXPECT_TRUE(game_->Running());
  EXPECT_EQ(Quit(), 0);
  const std::string errors = ReadFileText(errors_);
  EXPECT_EQ(errors.rfind("guppex: settings are not kept: cannot make " + blocked + "/guppex: ", 0),
            0u)
      << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_EQ(ReadFileText(blocked), "a file");
}

}  // namespace
