// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The real binary's timedemo and its command-line options, run under the test display.
#include "platform/FileSystem.h"
#include "support/DiskAudio.h"
#include "support/GameWindow.h"
#include "support/Json.h"
#include "support/PlayFolder.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct GameRun {
  std::string out;
  std::string err;
  int code = -1;
};

// Runs the game in folder with arguments to its end (a generous limit in case it hangs),
// capturing both streams and the exit code.
GameRun RunGame(const std::string& folder, const std::string& arguments) {
  testsupport::TempDir streams;
  const std::string err = (streams.path() / "err").string();
  GameRun run;
  const std::string result = testsupport::CommandOutput(
      "cd '" + folder + "' && SDL_AUDIODRIVER=dummy timeout 900 " GUPPEX_BINARY_DIR "/guppex " +
      arguments + " 2>'" + err + "'; echo \"exit $?\"");
  const size_t mark = result.rfind("exit ");
  if (mark == std::string::npos) return run;
  run.out = result.substr(0, mark);
  run.code = std::atoi(result.c_str() + mark + 5);
  run.err = platform::ReadWholeFile(err).bytes;
  return run;
}

// --option F10 turns anti-aliasing on where it starts off: the window is made with its samples.
TEST(Timedemo, AntiAliasingPressedAtTheStartRunsWithFourSamples) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr)
      << "this test needs an X display (test.sh starts Xvfb)";
  testsupport::PlayFolder folder;
  const GameRun run = RunGame(folder.path(), "--timedemo 10 --size 320x240 --option F10");
  ASSERT_EQ(run.code, 0) << run.err;
  const std::optional<testsupport::Json> json = testsupport::ParseJson(run.out);
  ASSERT_TRUE(json) << run.out;
  EXPECT_TRUE((*json)["settings"]["anti_aliasing"].flag);
  EXPECT_EQ((*json)["settings"]["samples"].number, 4);
}

TEST(Timedemo, PrintsOneJsonLineOfSaneFiguresAndExitsWithZero) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr)
      << "this test needs an X display (test.sh starts Xvfb)";
  testsupport::PlayFolder folder;
  const GameRun run =
      RunGame(folder.path(), "--timedemo 40 --size 320x240 --option F11 --option F12");
  ASSERT_EQ(run.code, 0) << run.err;
  ASSERT_FALSE(run.out.empty());
  EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "more than one line: " << run.out;
  const std::optional<testsupport::Json> json = testsupport::ParseJson(run.out);
  ASSERT_TRUE(json) << run.out;
  const testsupport::Json& report = *json;
  EXPECT_EQ(report["frames"].number, 40);
  EXPECT_EQ(report["width"].number, 320);
  EXPECT_EQ(report["height"].number, 240);
  EXPECT_FALSE(report["renderer"].string.empty());
  ASSERT_EQ(report["options"].items.size(), 2u);
  EXPECT_EQ(report["options"][0].string, "F11");
  EXPECT_EQ(report["options"][1].string, "F12");
  // F11 turned the shaders off and F12 stepped the anisotropy on from 8.
  EXPECT_EQ(report["settings"]["shaders"].type, testsupport::Json::Type::Flag);
  EXPECT_FALSE(report["settings"]["shaders"].flag);
  EXPECT_NE(report["settings"]["anisotropy"].number, 8);
  // The danger rim is drawn, as in play by default.
  EXPECT_EQ(report["settings"]["danger_cue"].type, testsupport::Json::Type::Flag);
  EXPECT_TRUE(report["settings"]["danger_cue"].flag);
  // llvmpipe starts without anti-aliasing, in a window made without samples.
  EXPECT_EQ(report["settings"]["anti_aliasing"].type, testsupport::Json::Type::Flag);
  EXPECT_FALSE(report["settings"]["anti_aliasing"].flag);
  EXPECT_EQ(report["settings"]["samples"].number, 0);
  for (const char* figure : {"frame", "update", "reference"}) {
    const double median = report[std::string(figure) + "_median_ms"].number;
    const double p95 = report[std::string(figure) + "_p95_ms"].number;
    EXPECT_GT(median, 0.0) << figure;
    EXPECT_GE(p95, median) << figure;
    EXPECT_LT(p95, 60000.0) << figure;
  }
  // A game frame holds its update.
  EXPECT_GE(report["frame_median_ms"].number, report["update_median_ms"].number);
  const double ratio = report["frame_median_ms"].number / report["reference_median_ms"].number;
  EXPECT_NEAR(report["ratio"].number, ratio, 0.01 * ratio + 0.002);
  // Progress went to the error stream, ending with the last frame.
  EXPECT_NE(run.err.find("timedemo: 40 of 40 frames"), std::string::npos) << run.err;
}

TEST(Timedemo, BadArgumentsEndWithOneLineAndExitCodeTwoBeforeAnyWindow) {
  testsupport::PlayFolder folder;
  const std::vector<std::string> windowsBefore = testsupport::WindowsNamed("Guppex", 0, 0);
  const std::pair<const char*, const char*> cases[] = {
      {"--timedemo abc", "'--timedemo'"},
      {"--timedemo 0", "'--timedemo'"},
      {"--timedemo 20 --size 800", "'--size'"},
      {"--timedemo 20 --option F2", "'--option'"},
      {"--timedemo 20 --option", "'--option' needs a value"},
      {"--timedemo 20 --level 0", "'--level'"},
      {"--level 2", "'--level' goes with '--timedemo'"},
      {"--timedemo -1", "must be a positive number"},
      {"--demo --timedemo 10", "options '--demo' and '--timedemo' do not go together"},
      {"--timedemo 10 --size 640x480 --size 800x600", "option '--size' is given twice"},
  };
  for (const auto& [arguments, named] : cases) {
    const GameRun run = RunGame(folder.path(), arguments);
    EXPECT_EQ(run.code, 2) << arguments;
    EXPECT_EQ(run.out, "") << arguments;
    EXPECT_NE(run.err.find(named), std::string::npos) << arguments << ": " << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << arguments << ": " << run.err;
  }
  EXPECT_EQ(testsupport::WindowsNamed("Guppex", 0, 0), windowsBefore);
}

// --level plays a later level as play reaches it and says so, its scenery counted; a level the
// folder lacks is refused in one line, without figures.
TEST(Timedemo, LevelPlaysThatLevelOrNamesTheLevelsTheFolderHas) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr);
  testsupport::PlayFolder folder;
  const GameRun second = RunGame(folder.path(), "--timedemo 10 --size 320x240 --level 2");
  ASSERT_EQ(second.code, 0) << second.err;
  const std::optional<testsupport::Json> json = testsupport::ParseJson(second.out);
  ASSERT_TRUE(json) << second.out;
  EXPECT_EQ((*json)["level"].number, 2);
  EXPECT_TRUE((*json)["settings"]["detail_levels"].flag);
  EXPECT_GT((*json)["fish_triangles_median"].number, 0.0);
  EXPECT_GT((*json)["scenery_triangles"].number, 0.0) << "level 2's coral";
  const GameRun beyond = RunGame(folder.path(), "--timedemo 10 --size 320x240 --level 99");
  EXPECT_EQ(beyond.code, 1);
  EXPECT_EQ(beyond.out, "");
  EXPECT_NE(beyond.err.find("guppex: --level 99: the data folder has 5 levels\n"),
            std::string::npos)
      << beyond.err;
}

TEST(Timedemo, SizeOpensThePlayedGameAtThatSize) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr);
  testsupport::PlayFolder folder;
  const testsupport::ScopedEnvironment audio("SDL_AUDIODRIVER", "dummy");
  testsupport::ChildProcess game(GUPPEX_BINARY_DIR "/guppex", {"--size", "512x384"},
                                 folder.path());
  const std::string window =
      testsupport::WaitForWindow("Guppex", 512, 384, testsupport::kPatienceMs, game.pid());
  ASSERT_FALSE(window.empty()) << "no 512 x 384 window called Guppex appeared";
  testsupport::PressKey(window, "Escape", game.pid());
  EXPECT_EQ(game.Wait(testsupport::kPatienceMs), 0);
}

}  // namespace
