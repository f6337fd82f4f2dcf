// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// How the modding tools speak: one line on standard error for each refusal and note, naming
// the tool and the file ("guppex-skin: fin.png: the picture is 300 x 200: ..."), and the exit
// codes they share: 0 done, 1 a file refused or not written, 2 a wrong command line.

#include <ostream>
#include <string>
#include <vector>

namespace writers {

class ToolReport {
 public:
  ToolReport(const char* tool, std::ostream& err) : tool_(tool), err_(err) {}

  // Whether the command line asks only for help (--help or -h); the usage text then goes to out.
  static bool AskedForHelp(const std::vector<std::string>& args, const char* usage,
                           std::ostream& out) {
    if (args.size() != 1 || (args[0] != "--help" && args[0] != "-h")) return false;
    out << usage;
    return true;
  }

  // A wrong command line: why, then the usage text; returns 2.
  int WrongCommandLine(const std::string& why, const char* usage) const {
    err_ << tool_ << ": " << why << "\n" << usage;
    return 2;
  }
  // A file refused or not written; returns 1.
  int Refused(const std::string& file, const std::string& why) const {
    Note(file, why);
    return 1;
  }
  // What the modder should know about the file, without failing.
  void Note(const std::string& file, const std::string& text) const {
    err_ << tool_ << ": " << file << ": " << text << "\n";
  }

 private:
  const char* tool_;
  std::ostream& err_;
};

}  // namespace writers
