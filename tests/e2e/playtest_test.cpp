// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// guppex-playtest on the generated data, cut to its first level with a small target so that a
// game takes the pilot seconds: `--games N` plays N different games, the seed moving on by one
// from game to game, so the second game of `--seed 5 --games 2` is the game `--seed 6` plays.
#include "support/PlayFolder.h"
#include "support/Process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A game of one level of about ten catches takes well under a minute of game time, which the
// playtest runs far faster than real time; a busy machine gets a generous deadline.
constexpr int kDeadlineMs = 300000;

class PlaytestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "this test needs an X display";
    const std::string& config = folder_.config();
    const size_t firstEnd = config.find("</level>") + std::string("</level>").size();
    const size_t levelsEnd = config.find("</levels>");
    ASSERT_LT(firstEnd, levelsEnd);
    folder_.ReplaceInConfig(config.substr(firstEnd, levelsEnd - firstEnd), "\n  ");
    folder_.SetFirstValue("maxFeed", "5000");
  }

  // The games of one run, each its lines (the level's figures, then the game's end) as text.
  std::vector<std::vector<std::string>> Play(const std::string& arguments) {
    const std::string out = folder_.path() + "/playtest.jsonl";
    testsupport::ChildProcess playtest(
        "/bin/sh",
        {"-c", "exec \"$0\" " + arguments + " > playtest.jsonl",
         GUPPEX_BINARY_DIR "/tools/playtest/guppex-playtest"},
        folder_.path());
    EXPECT_EQ(playtest.Wait(kDeadlineMs), 0) << arguments;
    std::vector<std::vector<std::string>> games(1);
    std::ifstream file(out);
    for (std::string line; std::getline(file, line);) {
      games.back().push_back(line);
      if (line.find("\"game\"") != std::string::npos) games.emplace_back();
    }
    games.pop_back();
    return games;
  }

  testsupport::PlayFolder folder_;
};

TEST_F(PlaytestTest, EachGameOfARunIsSeededOneOnFromTheGameBefore) {
  const auto run = Play("--seed 5 --games 2");
  ASSERT_EQ(run.size(), 2u);
  const auto sixth = Play("--seed 6");
  ASSERT_EQ(sixth.size(), 1u);
  ASSERT_EQ(run[0].size(), 2u) << "the level's figures and the game's end";
  EXPECT_NE(run[0][0], run[1][0]) << "the two games are the same";
  EXPECT_EQ(run[1], sixth[0]) << "the second game is the one seed 6 gives";
  EXPECT_EQ(Play("--seed 5")[0], run[0]) << "a run repeats";
}

}  // namespace
