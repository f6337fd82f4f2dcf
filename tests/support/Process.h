#pragma once
// Running programs from tests: shell commands with their output, and a child process that can
// be waited for with a time limit.

#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

// Runs a shell command and returns what it printed on standard output.
std::string CommandOutput(const std::string& command);

class ChildProcess {
 public:
  // Starts program with arguments in directory workDir; with errorPath, its standard error
  // goes to that file (made afresh).
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& workDir, const std::string& errorPath = "");
  ~ChildProcess();  // kills the child if it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Running();
  // Waits up to timeoutMs; the exit code, or -1 when it did not end (or was killed by a signal).
  int Wait(int timeoutMs);
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int status_ = 0;
  bool ended_ = false;
};

}  // namespace testsupport
