// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// No message box outlives the game. SDL shows each box from a forked process of its own; the
// game is started in a process group of its own on a data folder that makes it show a box, and
// while the box is up the game alone gets SIGHUP (a closed terminal), SIGTERM or SIGKILL. The
// game must end, and then no process of its group and no box window may be left.
#include "support/GameWindow.h"
#include "support/LinkedData.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The game started in a process group of its own, with private XDG folders and its standard
// error in a file; whatever of the group is left is killed when the object goes.
class GameGroup {
 public:
  GameGroup(const fs::path& folder, const fs::path& errors) {
    const fs::path home = folder / "home";
    for (const char* sub : {"config", "data", "cache", "state", "runtime"})
      fs::create_directories(home / sub);
    fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    pid_ = fork();
    if (pid_ != 0) return;
    setpgid(0, 0);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
    const int error = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (chdir(folder.c_str()) != 0 || error < 0 || dup2(error, STDERR_FILENO) < 0) _exit(127);
    execl(GUPPEX_BINARY_DIR "/guppex", "guppex", static_cast<char*>(nullptr));
    _exit(127);
  }
  ~GameGroup() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGKILL);
    if (!ended_) waitpid(pid_, &status_, 0);
  }
  GameGroup(const GameGroup&) = delete;
  GameGroup& operator=(const GameGroup&) = delete;

  pid_t pid() const { return pid_; }
  bool Ended() {
    if (!ended_ && waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
    return ended_;
  }
  int status() const { return status_; }
  // True while any process of the group is alive (the game, or a box it forked).
  // A box killed with the game is handed to the test process, which reaps it later: its
  // zombie does not count.
  bool GroupAlive() const { return testsupport::ProcessGroupAlive(pid_); }

 private:
  pid_t pid_ = -1;
  int status_ = 0;
  bool ended_ = false;
};

struct SignalCase {
  const char* name;
  int signal;
  int exitCode;  // the game's exit code, or -1 when the signal itself ends it
};

void PrintTo(const SignalCase& row, std::ostream* out) { *out << row.name; }

class BoxEndsWithTheGame : public ::testing::TestWithParam<SignalCase> {};

TEST_P(BoxEndsWithTheGame, NoBoxAndNoProcessOfTheGameIsLeft) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "this test needs an X display";
  const SignalCase& row = GetParam();
  const testsupport::TempDir dir;
  const fs::path folder = dir.path() / "data";
  fs::create_directories(folder);
  testsupport::LinkEveryDataFile(GUPPEX_DATA_DIR, folder);
  // Level 1's music is missing: the game shows its box and would play on once it is closed.
  fs::remove(folder / "Audio/music1.ogg");
  const fs::path errors = dir.path() / "stderr.txt";
  const std::vector<std::string> earlier = testsupport::WindowsNamed("Guppex", 0, 0);

  GameGroup game(folder, errors);
  std::string box;
  ASSERT_TRUE(testsupport::WaitUntil([&] {
    if (game.Ended()) return true;
    if (ReadText(errors).find("guppex: Guppex: Could not open stream for playing.") ==
        std::string::npos)
      return false;
    box = testsupport::WaitForBox("Guppex", 1000, earlier);
    return !box.empty();
  }));
  ASSERT_FALSE(game.Ended()) << ReadText(errors);
  ASSERT_FALSE(box.empty());

  ASSERT_EQ(kill(game.pid(), row.signal), 0);
  ASSERT_TRUE(testsupport::WaitUntil([&] { return game.Ended(); }))
      << "the game did not end; standard error:\n" << ReadText(errors);
  if (row.exitCode >= 0) {
    ASSERT_TRUE(WIFEXITED(game.status())) << ReadText(errors);
    EXPECT_EQ(WEXITSTATUS(game.status()), row.exitCode) << ReadText(errors);
  } else {
    ASSERT_TRUE(WIFSIGNALED(game.status()));
    EXPECT_EQ(WTERMSIG(game.status()), row.signal);
  }
  EXPECT_TRUE(testsupport::WaitUntil([&] { return !game.GroupAlive(); }))
      << "a process of the game's group outlived it";
  EXPECT_TRUE(testsupport::WaitUntil([&] {
    const std::vector<std::string> boxes = testsupport::WindowsNamed("Guppex", 0, 0);
    return std::find(boxes.begin(), boxes.end(), box) == boxes.end();
  })) << "the box outlived the game";
  const std::string text = ReadText(errors);
  EXPECT_EQ(text.find("Sanitizer"), std::string::npos) << text;
  EXPECT_EQ(text.find("runtime error"), std::string::npos) << text;
}

// SIGHUP and SIGTERM ask the game to quit: the box goes and the game ends as it does on the
// window's close button. SIGKILL ends the game at once, and the box with it.
INSTANTIATE_TEST_SUITE_P(Signals, BoxEndsWithTheGame,
                         ::testing::Values(SignalCase{"Hangup", SIGHUP, 0},
                                           SignalCase{"Terminate", SIGTERM, 0},
                                           SignalCase{"Kill", SIGKILL, -1}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) {
                           return info.param.name;
                         });

}  // namespace
