// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The manual page the build fills in from the command line's table: every option the parser
// takes, and the page's requests the way man renders them.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string BuiltManual() {
  std::ifstream in(GUPPEX_BINARY_DIR "/dist/guppex.6");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// An option's name as the page sets it: every dash a minus sign.
std::string Roff(const std::string& name) {
  std::string out;
  for (const char c : name) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

TEST(ManualPage, DocumentsEveryOptionOfTheCommandLineWithItsValue) {
  const std::string manual = BuiltManual();
  ASSERT_FALSE(manual.empty());
  for (const OptionDescription& option : CommandLineOptions()) {
    std::string tag = ".TP\n\\fB" + Roff(option.name) + "\\fR";
    if (!option.valueName.empty())
      tag += option.valueOptional ? " [\\fI" + option.valueName + "\\fR]"
                                  : " \\fI" + option.valueName + "\\fR";
    const size_t at = manual.find(tag + "\n");
    ASSERT_NE(at, std::string::npos) << tag;
    // The entry says something: its fuller account or its help line.
    const size_t text = at + tag.size() + 1;
    EXPECT_NE(manual.compare(text, 3, ".TP"), 0) << option.name << " has no text";
  }
  EXPECT_EQ(manual.find("guppex-manual"), std::string::npos) << "a placeholder is left";
}

// .I sets its arguments all in italics, joined by spaces: a line of several paths and the
// commas between them needs .IR, which alternates italics and roman.
TEST(ManualPage, EveryItalicRequestHoldsOneArgument) {
  std::istringstream lines(BuiltManual());
  int italic = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(".I ", 0) != 0) continue;
    ++italic;
    EXPECT_EQ(line.find(' ', 3), std::string::npos) << line;
  }
  EXPECT_GT(italic, 3);
}

}  // namespace
