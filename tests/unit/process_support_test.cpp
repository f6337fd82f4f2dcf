// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The test support's processes: whatever a program under test leaves behind (a game's box
// process, a command's background job) is ended with it, and the end-of-test check finds even
// what left the program's group.
#include "support/GameWindow.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::ChildProcess;

// No process of the group is left, not even as a zombie (which whoever inherited it reaps soon).
bool GroupIsGone(pid_t group) {
  return testsupport::WaitUntil([group] { return kill(-group, 0) != 0 && errno == ESRCH; }, 10000);
}

bool Names(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// Programs that leave a process of their group behind, as a game that dies with its box up
// does: the child goes on after the program ends, or is ended with it.
TEST(ProcessSupport, AChildsWholeGroupEndsWithItIncludingWhatIgnoresSigterm) {
  struct Case {
    const char* what;
    const char* script;
    int exitCode;  // -1: still running when the test lets go of it
  };
  const Case cases[] = {
      {"a child left running by a program that ended", "sleep infinity & exit 3", 3},
      {"a program still running with its child", "sleep infinity & wait", -1},
      {"both deaf to SIGTERM", "trap '' TERM; sleep infinity & wait", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pid_t group = 0;
    {
      ChildProcess program("/bin/sh", {"-c", c.script}, "/");
      group = program.pid();
      ASSERT_GT(group, 0);
      if (c.exitCode < 0) {
        // Once its child runs, the script has set everything up (the trap comes first) and
        // waits for it for ever.
        EXPECT_TRUE(testsupport::WaitUntil(
            [group] { return testsupport::LiveProcessesInGroup(group) == 2; }));
        EXPECT_TRUE(program.Running());
      } else {
        EXPECT_EQ(program.Wait(testsupport::kPatienceMs), c.exitCode);
      }
      EXPECT_EQ(getpgid(group), group) << "the program leads a group of its own";
    }
    EXPECT_TRUE(GroupIsGone(group));
  }
}

// A leftover that holds the command's output open would keep a plain popen reading forever.
TEST(ProcessSupport, ACommandReturnsWhenItsShellEndsAndTakesItsLeftoversWithIt) {
  int exitCode = -1;
  const std::string output =
      testsupport::CommandOutput("sleep infinity & echo $$; exit 4", &exitCode);
  EXPECT_EQ(exitCode, 4);
  const pid_t group = static_cast<pid_t>(std::stol(output));
  EXPECT_NE(group, getpgid(0)) << "a group of its own";
  EXPECT_TRUE(GroupIsGone(group));
  EXPECT_EQ(testsupport::CommandExitCode("exit 7"), 7);
  EXPECT_EQ(testsupport::CommandExitCode("kill -KILL $$"), -1);
}

TEST(ProcessSupport, ACommandPastItsTimeLimitIsEndedWithWhatItPrintedSoFar) {
  int exitCode = 0;
  EXPECT_EQ(testsupport::CommandOutput("echo begun; sleep 600", &exitCode, 300), "begun\n");
  EXPECT_EQ(exitCode, -1);
}

// A process that leaves its group (a new session) escapes the group's end; as an orphan it is
// handed to the test process, which the end-of-test check looks through.
TEST(ProcessSupport, TheLeftoverCheckNamesWhatEscapedTheGroupAndEndsIt) {
  testsupport::ReceiveOrphans();
  // The shell ends only once the escaping process has its own session (it says so through a
  // pipe after setsid): ended before it got there, it would go with the shell's group and never
  // be a leftover.
  // The escaping process is a stand-in that lives until the check ends it: nothing waits out
  // its sleep, which is finite only so that a run that fails halfway cannot leave it for good.
  testsupport::TempDir dir;
  const std::string ready = (dir.path() / "ready").string();
  testsupport::CommandOutput("mkfifo '" + ready + "' || exit 1; " +
                             "setsid sh -c 'echo > \"$0\"; exec sleep 611' '" + ready +
                             "' >/dev/null 2>&1 & read -r _ < '" + ready + "'");
  std::vector<std::string> left;
  EXPECT_TRUE(testsupport::WaitUntil(
      [&] { return Names(left = testsupport::LeftoverProcesses(), "sleep 611"); }));
  testsupport::EndLeftoverProcesses();
  EXPECT_FALSE(Names(testsupport::LeftoverProcesses(), "sleep 611"));

  // One this process starts itself, outside the support, is found as well.
  const pid_t child = fork();
  if (child == 0) {
    execl("/bin/sleep", "sleep", "612", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(child, 0);
  EXPECT_TRUE(testsupport::WaitUntil(
      [&] { return Names(testsupport::LeftoverProcesses(), "sleep 612"); }));
  testsupport::EndLeftoverProcesses();
  EXPECT_TRUE(testsupport::LeftoverProcesses().empty());
}

}  // namespace
