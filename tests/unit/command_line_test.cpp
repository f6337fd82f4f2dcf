#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CommandLine, NoArgumentsPlayTheGame) {
  const CommandLine line = ParseCommandLine({});
  EXPECT_EQ(line.error, "");
  EXPECT_FALSE(line.options.showHelp);
  EXPECT_FALSE(line.options.showVersion);
  EXPECT_FALSE(line.options.demo);
  EXPECT_FALSE(line.options.report);
}

TEST(CommandLine, DemoAndReportAreRecognisedAloneAndTogether) {
  EXPECT_TRUE(ParseCommandLine({"--demo"}).options.demo);
  EXPECT_FALSE(ParseCommandLine({"--demo"}).options.report);
  const CommandLine both = ParseCommandLine({"--demo", "--report"});
  EXPECT_EQ(both.error, "");
  EXPECT_TRUE(both.options.demo && both.options.report);
  EXPECT_EQ(ParseCommandLine({"--demo=1"}).error, "option '--demo' takes no value");
}

TEST(CommandLine, HelpAndVersionAreRecognised) {
  EXPECT_TRUE(ParseCommandLine({"--help"}).options.showHelp);
  EXPECT_TRUE(ParseCommandLine({"--version"}).options.showVersion);
  const CommandLine both = ParseCommandLine({"--version", "--help"});
  EXPECT_EQ(both.error, "");
  EXPECT_TRUE(both.options.showHelp && both.options.showVersion);
}

TEST(CommandLine, WhatCannotBeUsedIsRefusedWithOneLineNamingIt) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  const Case cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"-x"}, "unknown option '-x'"},
      {{"--help", "--nope"}, "unknown option '--nope'"},
      {{"level1"}, "unexpected argument 'level1'"},
      {{"--help=yes"}, "option '--help' takes no value"},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.error, c.error) << c.arguments.front();
    EXPECT_EQ(line.error.find('\n'), std::string::npos);
  }
}

TEST(CommandLine, HelpListsEveryOptionTheParserTakes) {
  const std::string help = CommandLineHelp();
  for (const char* option : {"--help", "--version", "--demo", "--report"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
    EXPECT_EQ(ParseCommandLine({option}).error, "") << option;
  }
  EXPECT_EQ(help.back(), '\n');
}

TEST(CommandLine, VersionIsTheProjectsVersion) {
  EXPECT_STRNE(GuppexVersion(), "unknown");
  EXPECT_STRNE(GuppexVersion(), "");
}
