// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Running programs from tests: shell commands with their output, and a child process that can
// be waited for with a time limit. Every program a test starts runs in a process group of its
// own, and the whole group is ended with it: a game that fails with a message box leaves the
// box's process behind (SDL shows boxes from a child of its own), and that process would hold
// the test's output open, so the run would wait for it forever.

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

// How long a shell command may take before its whole group is ended: longer than any command
// the tests run, which carry limits of their own (`timeout N ...`).
inline constexpr int kCommandPatienceMs = 15 * 60 * 1000;

// How long a group is given to end on SIGTERM before it gets SIGKILL.
inline constexpr int kEndGraceMs = 5000;

// Runs a shell command and returns what it printed on standard output. Once the shell has
// ended (or after timeoutMs), whatever it left running in its group is ended too, so output
// held open by a leftover never keeps the test waiting. With exitCode, the shell's exit code
// goes there (-1 when it did not exit by itself).
std::string CommandOutput(const std::string& command, int* exitCode = nullptr,
                          int timeoutMs = kCommandPatienceMs);

// Runs a shell command as CommandOutput does, its standard output going where the test's goes;
// the shell's exit code, or -1 when it did not exit by itself.
int CommandExitCode(const std::string& command, int timeoutMs = kCommandPatienceMs);

class ChildProcess {
 public:
  // Starts program with arguments in directory workDir, in a process group of its own; with
  // errorPath, its standard error goes to that file (made afresh).
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& workDir, const std::string& errorPath = "");
  // Ends the child's whole group (SIGTERM, then SIGKILL after kEndGraceMs) and reaps the child.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Whether the child itself still runs (what it started may outlive it, until the group ends).
  bool Running();
  // Waits up to timeoutMs; the exit code, or -1 when it did not end (or was killed by a signal).
  int Wait(int timeoutMs);
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int exitCode_ = -1;
  bool ended_ = false;
};

// Whether a process of group still runs; zombies (ended, not yet reaped) do not count.
bool ProcessGroupAlive(pid_t group);
// How many processes of group still run (zombies not counted).
size_t LiveProcessesInGroup(pid_t group);

// Ends every process of group (SIGTERM, then SIGKILL after graceMs), waiting until none is
// left alive; zombies do not count. True when none was left by the end.
bool EndProcessGroup(pid_t group, int graceMs = kEndGraceMs);

// The processes a test left running: every live process of the groups the support started,
// and every live descendant of this process (with ReceiveOrphans, what their parents left
// behind becomes ours too). One line each: "pid (name) command line".
std::vector<std::string> LeftoverProcesses();

// Ends the processes LeftoverProcesses names and reaps the children of this process that no
// ChildProcess owns; forgets the groups that are empty by then.
void EndLeftoverProcesses();

// Makes this process the parent of every orphan among its descendants (a box whose game has
// died, say), so that LeftoverProcesses still finds it. Linux only; a no-op elsewhere.
void ReceiveOrphans();

// From now on (call it before the tests run), a test that leaves a process running fails,
// naming each one, after the processes had a few seconds to end; they are ended then. Makes
// this process receive orphans, so that no leftover escapes the look.
void CheckForLeftoverProcessesAfterEachTest();

}  // namespace testsupport
