// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "support/Process.h"

#include "support/GameWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <poll.h>
#include <set>
#include <sstream>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace testsupport {
namespace {

// The groups the support started, and the children a ChildProcess or a running command still
// owns (and reaps itself).
std::mutex g_mutex;
std::set<pid_t> g_groups;
std::set<pid_t> g_owned;

void Remember(pid_t child) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_groups.insert(child);
  g_owned.insert(child);
}

// Once a child's group has been ended and the child reaped, neither is the support's any more;
// a group that could not be ended stays for the end-of-test check to name.
void Release(pid_t child, bool groupEnded) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_owned.erase(child);
  if (groupEnded) g_groups.erase(child);
}

struct ProcessEntry {
  pid_t pid = 0;
  pid_t parent = 0;
  pid_t group = 0;
  char state = '?';
  std::string name;
  bool alive() const { return state != 'Z' && state != 'X'; }
};

// Every process /proc shows, from each one's stat line: "pid (name) state ppid pgrp ...". The
// name may hold spaces and parentheses, so the fields after it are read from the last ')'.
std::vector<ProcessEntry> AllProcesses() {
  std::vector<ProcessEntry> entries;
  DIR* proc = opendir("/proc");
  if (!proc) return entries;
  while (const dirent* item = readdir(proc)) {
    const std::string name = item->d_name;
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream file("/proc/" + name + "/stat");
    std::string line;
    if (!std::getline(file, line)) continue;  // ended meanwhile
    const size_t open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) continue;
    ProcessEntry entry;
    entry.pid = static_cast<pid_t>(std::stol(name));
    entry.name = line.substr(open + 1, close - open - 1);
    std::istringstream rest(line.substr(close + 1));
    rest >> entry.state >> entry.parent >> entry.group;
    if (rest) entries.push_back(entry);
  }
  closedir(proc);
  return entries;
}

bool GroupHasLiveMembers(pid_t group) {
  if (kill(-group, 0) != 0 && errno == ESRCH) return false;
  for (const ProcessEntry& entry : AllProcesses())
    if (entry.group == group && entry.alive()) return true;
  return false;
}

std::string CommandLineOf(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  for (char& c : text)
    if (c == '\0') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// In a child just forked: a group of its own, and killed when the test process dies before it
// (a test ended by ctest's time limit, or interrupted by hand), so it can never outlive the run.
void EnterOwnGroup(pid_t parent) {
  setpgid(0, 0);
#if defined(__linux__)
  prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
  if (getppid() != parent) _exit(127);
}

// Whether child has ended, without reaping it: its zombie keeps the group's id taken until the
// group has been ended, so the id can never name another process's group meanwhile.
bool Ended(pid_t child, int& exitCode) {
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
    if (errno == EINTR) return false;
    exitCode = -1;  // reaped already: nothing more to learn
    return true;
  }
  if (info.si_pid != child) return false;
  exitCode = info.si_code == CLD_EXITED ? info.si_status : -1;
  return true;
}

// Reaps the ended children of this process that no ChildProcess or command owns: orphans it
// was handed (see ReceiveOrphans), whose zombies would otherwise keep their group's id taken.
void ReapOrphans() {
  std::set<pid_t> owned;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    owned = g_owned;
  }
  const pid_t self = getpid();
  for (const ProcessEntry& entry : AllProcesses())
    if (entry.parent == self && !entry.alive() && owned.count(entry.pid) == 0)
      waitpid(entry.pid, nullptr, WNOHANG);
}

// Reaps an ended child, or one ending; gives up after a while rather than wait forever.
void Reap(pid_t child) {
  WaitUntil([child] {
    int status = 0;
    const pid_t got = waitpid(child, &status, WNOHANG);
    return got == child || (got < 0 && errno != EINTR);
  }, 10000);
}

using Clock = std::chrono::steady_clock;

// The shell command in a group of its own, its output read (when capture) until it has ended
// and nothing more comes, or until timeoutMs; then whatever the shell left in its group is ended.
std::string RunShell(const std::string& command, bool capture, int timeoutMs, int& exitCode) {
  std::string output;
  exitCode = -1;
  int pipeEnds[2] = {-1, -1};
  if (capture && pipe2(pipeEnds, O_CLOEXEC) != 0) return output;
  const pid_t parent = getpid();
  const pid_t shell = fork();
  if (shell == 0) {
    EnterOwnGroup(parent);
    if (capture && dup2(pipeEnds[1], STDOUT_FILENO) < 0) _exit(127);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (capture) close(pipeEnds[1]);
  if (shell < 0) {
    if (capture) close(pipeEnds[0]);
    return output;
  }
  setpgid(shell, shell);
  Remember(shell);

  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  bool open = capture;
  int code = -1;
  bool ended = false;
  // The shell's end as a readable descriptor, so that the wait below wakes when it ends (or
  // output comes) rather than at fixed steps; -1 on a kernel without pidfd_open (before 5.3),
  // where the wait looks again every 20 ms.
  const int shellEnd = static_cast<int>(syscall(SYS_pidfd_open, shell, 0));
  // Waits up to waitMs for output (or, with watchShell, the shell's end) and reads what is
  // there; false once the output has ended.
  const auto readSome = [&](int waitMs, bool watchShell) {
    pollfd ready[2] = {{open ? pipeEnds[0] : -1, POLLIN, 0},
                       {watchShell ? shellEnd : -1, POLLIN, 0}};
    const bool stepped = watchShell && shellEnd < 0;
    const int polled = poll(ready, 2, stepped ? std::min(waitMs, 20) : waitMs);
    if (polled < 0) return errno == EINTR;
    if ((ready[0].revents & (POLLIN | POLLHUP)) == 0) return true;
    char buffer[4096];
    const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
    if (got < 0) return errno == EINTR || errno == EAGAIN;
    if (got == 0) return false;
    output.append(buffer, static_cast<size_t>(got));
    return true;
  };

  const auto msLeft = [](Clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
  };
  while (!(ended = Ended(shell, code)) && Clock::now() < deadline)
    open = readSome(msLeft(deadline), true) && open;
  const bool groupEnded = EndProcessGroup(shell);
  // What the command printed before it ended is still in the pipe; a process that left the
  // group and still holds the pipe is not waited for beyond the grace period.
  const Clock::time_point drained = Clock::now() + std::chrono::milliseconds(kEndGraceMs);
  while (open && Clock::now() < drained) open = readSome(msLeft(drained), false);
  if (capture) close(pipeEnds[0]);
  if (shellEnd >= 0) close(shellEnd);
  Reap(shell);
  Release(shell, groupEnded);
  exitCode = ended ? code : -1;
  return output;
}

// The live processes of the groups the support still holds, and every live descendant of this
// process.
std::vector<ProcessEntry> Leftovers() {
  const std::vector<ProcessEntry> entries = AllProcesses();
  std::map<pid_t, pid_t> parents;
  for (const ProcessEntry& entry : entries) parents[entry.pid] = entry.parent;
  const pid_t self = getpid();
  const auto descends = [&](pid_t pid) {
    for (int depth = 0; depth < 64 && pid > 1; ++depth) {
      const auto found = parents.find(pid);
      if (found == parents.end()) return false;
      if (found->second == self) return true;
      pid = found->second;
    }
    return false;
  };
  std::set<pid_t> groups;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    groups = g_groups;
  }
  std::vector<ProcessEntry> left;
  for (const ProcessEntry& entry : entries)
    if (entry.alive() && entry.pid != self && (groups.count(entry.group) || descends(entry.pid)))
      left.push_back(entry);
  return left;
}

// After each test: every process it left running fails it, by name, and is ended.
class LeftoverProcessCheck : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::vector<std::string> left;
    WaitUntil([&left] { return (left = LeftoverProcesses()).empty(); }, 10000);
    if (!left.empty()) {
      std::string names;
      for (const std::string& line : left) names += "\n  " + line;
      ADD_FAILURE() << "processes the test started still run after it:" << names;
    }
    EndLeftoverProcesses();
  }
};

}  // namespace

std::string CommandOutput(const std::string& command, int* exitCode, int timeoutMs) {
  int code = -1;
  std::string output = RunShell(command, true, timeoutMs, code);
  if (exitCode) *exitCode = code;
  return output;
}

int CommandExitCode(const std::string& command, int timeoutMs) {
  int code = -1;
  RunShell(command, false, timeoutMs, code);
  return code;
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& workDir, const std::string& errorPath) {
  // Everything the child needs is made before the fork: between fork and exec only calls that
  // are safe in a copy of a process with threads.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0) {
    ended_ = true;
    return;
  }
  if (pid_ == 0) {
    EnterOwnGroup(parent);
    if (chdir(workDir.c_str()) != 0) _exit(127);
    if (!errorPath.empty()) {
      const int error = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (error < 0 || dup2(error, STDERR_FILENO) < 0) _exit(127);
      close(error);
    }
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // Set on both sides, so the group exists before either goes on, whichever runs first.
  setpgid(pid_, pid_);
  Remember(pid_);
}

ChildProcess::~ChildProcess() {
  if (pid_ <= 0) return;
  const bool groupEnded = EndProcessGroup(pid_);
  Reap(pid_);
  Release(pid_, groupEnded);
}

bool ChildProcess::Running() {
  if (ended_ || pid_ <= 0) return false;
  ended_ = Ended(pid_, exitCode_);
  return !ended_;
}

int ChildProcess::Wait(int timeoutMs) {
  if (!WaitUntil([this] { return !Running(); }, timeoutMs)) return -1;
  return exitCode_;
}

bool ProcessGroupAlive(pid_t group) { return GroupHasLiveMembers(group); }

size_t LiveProcessesInGroup(pid_t group) {
  size_t live = 0;
  for (const ProcessEntry& entry : AllProcesses())
    if (entry.group == group && entry.alive()) ++live;
  return live;
}

bool EndProcessGroup(pid_t group, int graceMs) {
  if (group <= 1 || (kill(-group, 0) != 0 && errno == ESRCH)) return true;
  bool ended = !GroupHasLiveMembers(group);
  if (!ended) {
    kill(-group, SIGTERM);
    ended = WaitUntil([group] { return !GroupHasLiveMembers(group); }, graceMs);
  }
  if (!ended) {
    kill(-group, SIGKILL);
    ended = WaitUntil([group] { return !GroupHasLiveMembers(group); }, 10000);
  }
  ReapOrphans();
  return ended;
}

std::vector<std::string> LeftoverProcesses() {
  std::vector<std::string> left;
  for (const ProcessEntry& entry : Leftovers())
    left.push_back(std::to_string(entry.pid) + " (" + entry.name + ") " +
                   CommandLineOf(entry.pid));
  return left;
}

void EndLeftoverProcesses() {
  std::set<pid_t> groups;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    groups = g_groups;
  }
  for (pid_t group : groups) EndProcessGroup(group, 0);
  // Descendants outside those groups, one by one, until none is left.
  WaitUntil([] {
    const std::vector<ProcessEntry> left = Leftovers();
    for (const ProcessEntry& entry : left) kill(entry.pid, SIGKILL);
    return left.empty();
  }, 10000);
  ReapOrphans();
  std::lock_guard<std::mutex> lock(g_mutex);
  for (auto it = g_groups.begin(); it != g_groups.end();)
    it = GroupHasLiveMembers(*it) ? std::next(it) : g_groups.erase(it);
}

void ReceiveOrphans() {
#if defined(__linux__)
  prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
}

void CheckForLeftoverProcessesAfterEachTest() {
  ReceiveOrphans();
  ::testing::UnitTest::GetInstance()->listeners().Append(new LeftoverProcessCheck);
}

}  // namespace testsupport
