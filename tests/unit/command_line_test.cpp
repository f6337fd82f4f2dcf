// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "app/CommandLine.h"

#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// Hands argument lists to ParseCommandLine and checks the value it returns: an error text, empty
// when the line is accepted, and the options read from it. The tests share no state and need no
// window or game, so they can run in any order. Tables of cases carry most of the work: one loop
// compares exact messages, another looks only for the telling part of a message, and the help text
// is held against what the parser accepts. An option's value may follow as its own argument or
// after an equals sign, and both forms are covered.
TEST(CommandLine, NoArgumentsPlayTheGame) {
  const CommandLine line = ParseCommandLine({});
  EXPECT_EQ(line.error, "");
  EXPECT_FALSE(line.options.showHelp);
  EXPECT_FALSE(line.options.showVersion);
  EXPECT_FALSE(line.options.demo);
  EXPECT_FALSE(line.options.report);
}

// Pointers to members tie each flag's text to the field it must set, so one loop can check both
// the field that changes and those that must stay false. --json is not in the table because it is
// refused without --scores and so could not pass the check of a flag on its own.
TEST(CommandLine, EachFlagSetsOnlyItselfAloneAndTogetherAndTakesNoValue) {
  const std::pair<const char*, bool LaunchOptions::*> flags[] = {
      {"--help", &LaunchOptions::showHelp},
      {"--version", &LaunchOptions::showVersion},
      {"--demo", &LaunchOptions::demo},
      {"--report", &LaunchOptions::report},
      {"--scores", &LaunchOptions::showScores},
  };
  for (const auto& [flag, field] : flags) {
    const CommandLine alone = ParseCommandLine({flag});
    EXPECT_EQ(alone.error, "") << flag;
    for (const auto& [other, otherField] : flags)
      EXPECT_EQ(alone.options.*otherField, otherField == field) << flag << " sets " << other;
    // The two loops visit each pair in both orders, so the order of the arguments must not matter.
    // Of the 20 ordered pairs, four are conflicts: --scores with --demo and --scores with
    // --report, each way round.
    for (const auto& [second, secondField] : flags) {
      // A flag paired with itself would be a repeat, which the parser refuses with a different
      // message.
      if (secondField == field) continue;
      const CommandLine both = ParseCommandLine({flag, second});
      // --scores prints the table and exits: a demo or a report with it would be dropped.
      const bool conflict = (field == &LaunchOptions::showScores ||
                             secondField == &LaunchOptions::showScores) &&
                            (field == &LaunchOptions::demo || secondField == &LaunchOptions::demo ||
                             field == &LaunchOptions::report ||
                             secondField == &LaunchOptions::report);
      // For a conflict it is enough that some error is given. The options are not looked at then,
      // since the checks below hold only for an accepted line.
      if (conflict) {
        EXPECT_NE(both.error, "") << flag << " " << second;
        continue;
      }
      EXPECT_EQ(both.error, "") << flag << " " << second;
      EXPECT_TRUE(both.options.*field && both.options.*secondField) << flag << " " << second;
    }
    EXPECT_EQ(ParseCommandLine({std::string(flag) + "=1"}).error,
              std::string("option '") + flag + "' takes no value");
  }
}

TEST(CommandLine, WhatCannotBeUsedIsRefusedWithOneLineNamingIt) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  // The whole message is compared, so a change of wording in the parser must be made here too. The
  // case with --help first shows that asking for help does not stop the parser from refusing what
  // follows it.
  const Case cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"-x"}, "unknown option '-x'"},
      {{"--help", "--nope"}, "unknown option '--nope'"},
      {{"level1"}, "unexpected argument 'level1'"},
      {{"--help=yes"}, "option '--help' takes no value"},
      {{"--json"}, "option '--json' goes with '--scores'"},
      {{"--demo", "--json"}, "option '--json' goes with '--scores'"},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.error, c.error) << c.arguments.front();
    EXPECT_EQ(line.error.find('\n'), std::string::npos);
  }
}

TEST(CommandLine, HelpListsEveryOptionTheParserTakes) {
  const std::string help = CommandLineHelp();
  // The second member is a value the option cannot do without, or null where the option parses
  // alone. --timedemo has null because its frame count may be left out.
  const std::pair<const char*, const char*> options[] = {
      {"--help", nullptr}, {"--version", nullptr}, {"--demo", nullptr},
      {"--report", nullptr}, {"--timedemo", nullptr}, {"--scores", nullptr},
      {"--size", "640x480"}, {"--option", "F3"}};
  for (const auto& [option, value] : options) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
    std::vector<std::string> arguments{option};
    if (value) arguments.push_back(value);
    EXPECT_EQ(ParseCommandLine(arguments).error, "") << option;
  }
  EXPECT_EQ(help.back(), '\n');
  EXPECT_NE(help.find("--json"), std::string::npos);
  // --json is accepted before --scores as well as after it, so whether the two are together can be
  // judged only once all arguments are read. The first list spells out its type because the type
  // of the whole braced list is deduced from it.
  for (const std::vector<std::string>& both :
       {std::vector<std::string>{"--scores", "--json"}, {"--json", "--scores"}}) {
    const CommandLine line = ParseCommandLine(both);
    EXPECT_EQ(line.error, "");
    EXPECT_TRUE(line.options.showScores && line.options.scoresJson);
  }
}

// The version the build gives the project, passed to the tests by the build as well.
TEST(CommandLine, VersionIsTheProjectsVersion) {
  // Checked first because two empty texts would satisfy the comparison below.
  EXPECT_STRNE(GUPPEX_VERSION_TEXT, "");
  EXPECT_STREQ(GuppexVersion(), GUPPEX_VERSION_TEXT);
}

TEST(CommandLine, TimedemoTakesAnOptionalFrameCount) {
  // Zero frames stands for no timedemo at all. It cannot clash with a count from the user, as the
  // parser refuses 0.
  EXPECT_EQ(ParseCommandLine({}).options.timedemoFrames, 0);
  EXPECT_EQ(ParseCommandLine({"--timedemo"}).options.timedemoFrames, DefaultTimedemoFrames);
  EXPECT_EQ(ParseCommandLine({"--timedemo", "120"}).options.timedemoFrames, 120);
  EXPECT_EQ(ParseCommandLine({"--timedemo=7"}).options.timedemoFrames, 7);
  // An option after it is not taken for the count.
  const CommandLine line = ParseCommandLine({"--timedemo", "--size", "640x480"});
  // The argument after --timedemo is left alone here because it is an option. A negative number
  // such as -5 is still taken as the count, and then refused for its range.
  EXPECT_EQ(line.error, "");
  EXPECT_EQ(line.options.timedemoFrames, DefaultTimedemoFrames);
  // Must stop the test on failure, since the next lines read through windowSize.
  ASSERT_TRUE(line.options.windowSize);
  EXPECT_EQ(line.options.windowSize->width, 640);
  EXPECT_EQ(line.options.windowSize->height, 480);
}

TEST(CommandLine, LevelPicksTheTimedemosLevel) {
  // Level 0 means none was given; the numbers a user may give start at 1.
  EXPECT_EQ(ParseCommandLine({"--timedemo"}).options.timedemoLevel, 0);
  // --level stands before the --timedemo it depends on, so the parser must not refuse it on sight.
  const CommandLine line = ParseCommandLine({"--level", "5", "--timedemo", "30"});
  EXPECT_EQ(line.error, "");
  EXPECT_EQ(line.options.timedemoLevel, 5);
  EXPECT_EQ(line.options.timedemoFrames, 30);
}

TEST(CommandLine, OptionKeysArePressedInTheOrderGiven) {
  const CommandLine line =
      ParseCommandLine({"--option", "F12", "--option", "f3", "--option=F11", "--option", "F12"});
  ASSERT_EQ(line.error, "");
  // F12 is kept both times: the list is a sequence of presses, neither sorted nor stripped of
  // duplicates.
  EXPECT_EQ(line.options.optionKeys,
            (std::vector<uint32_t>{vk::Function(12), vk::Function(3), vk::Function(11),
                                   vk::Function(12)}));
  // Lower case f3 gives the same key as F3, but the names are kept as they were typed.
  EXPECT_EQ(line.options.optionNames, (std::vector<std::string>{"F12", "f3", "F11", "F12"}));
  for (const int key : {4, 5, 6, 8})
    EXPECT_EQ(ParseCommandLine({"--option", "F" + std::to_string(key)}).options.optionKeys,
              std::vector<uint32_t>{vk::Function(key)});
}

TEST(CommandLine, BadTimedemoSizeAndOptionValuesAreRefusedNamingTheValue) {
  struct Case {
    std::vector<std::string> arguments;
    std::string inError;
  };
  // Each case gives a part of the message, long where the wording matters and otherwise just the
  // refused value. Several sit one step outside a limit: 1000001 frames, a width of 16385, level
  // 100001, F2 and F13. Others would slip past a parser that reads only leading digits, such as
  // 12abc or 800x600x2. The last case has a valid level and is refused only because --timedemo is
  // absent.
  const Case cases[] = {
      {{"--timedemo", "0"},
       "'--timedemo' takes a frame count, which must be a positive number (1 to 1000000), not "
       "'0'"},
      {{"--timedemo", "-5"}, "must be a positive number (1 to 1000000), not '-5'"},
      {{"--timedemo", "-1", "--size", "640x480"}, "must be a positive number (1 to 1000000), not '-1'"},
      {{"--timedemo=-1"}, "not '-1'"},
      {{"--timedemo", "12abc"}, "not '12abc'"},
      {{"--timedemo=1000001"}, "not '1000001'"},
      {{"--timedemo", "99999999999"}, "not '99999999999'"},
      {{"--size"}, "option '--size' needs a value (WxH)"},
      {{"--size", "800"},
       "'--size' takes WIDTHxHEIGHT, each from 1 to 16384 (such as 1024x768), not '800'"},
      {{"--size", "0x600"}, "not '0x600'"},
      {{"--size", "800x"}, "not '800x'"},
      {{"--size", "800x600x2"}, "not '800x600x2'"},
      {{"--size", "16385x100"}, "not '16385x100'"},
      {{"--size", " 800x600"}, "not ' 800x600'"},
      {{"--option"}, "option '--option' needs a value (KEY)"},
      {{"--option", "F2"},
       "render-option key (F3, F4, F5, F6, F7, F8, F9, F10, F11, F12 or O), not 'F2'"},
      {{"--option", "Q"}, "render-option key (F3, F4, F5, F6, F7, F8, F9, F10, F11, F12 or O), not 'Q'"},
      {{"--option", "F1"}, "not 'F1'"},
      {{"--option", "F13"}, "not 'F13'"},
      {{"--option", "wireframe"}, "not 'wireframe'"},
      {{"--timedemo", "--level", "0"},
       "'--level' takes a level number from 1 to 100000, not '0'"},
      {{"--timedemo", "--level", "two"}, "not 'two'"},
      {{"--timedemo", "--level=100001"}, "not '100001'"},
      {{"--timedemo", "--level"}, "option '--level' needs a value (N)"},
      {{"--level", "2"}, "option '--level' goes with '--timedemo'"},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_NE(line.error.find(c.inError), std::string::npos)
        << c.arguments.back() << ": " << line.error;
  }
  // Sizes at the limits are taken.
  EXPECT_EQ(ParseCommandLine({"--size", "1x16384"}).error, "");
  // A capital X separates the two numbers as well.
  EXPECT_EQ(ParseCommandLine({"--size", "1024X768"}).options.windowSize->width, 1024);
}

// A command line that asks for two things of which the game could only do one, or gives one
// thing twice, is refused, naming both options (in the order given) or the repeated one: the
// game never drops one silently or takes the last.
TEST(CommandLine, ConflictsAndRepeatsAreRefusedNamingTheOptions) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  // With --demo, --report and --timedemo together, the message names the first and the last, since
  // a demo and a report may be combined. A repeat is refused even when both values are equal, as
  // with the two sizes of 640x480, or when no value is given.
  const Case cases[] = {
      {{"--demo", "--timedemo", "10"}, "options '--demo' and '--timedemo' do not go together"},
      {{"--timedemo", "10", "--demo"}, "options '--timedemo' and '--demo' do not go together"},
      {{"--report", "--timedemo", "10"}, "options '--report' and '--timedemo' do not go together"},
      {{"--timedemo", "--report"}, "options '--timedemo' and '--report' do not go together"},
      {{"--demo", "--report", "--timedemo"},
       "options '--demo' and '--timedemo' do not go together"},
      {{"--scores", "--timedemo"}, "options '--scores' and '--timedemo' do not go together"},
      {{"--scores", "--size", "640x480"}, "options '--scores' and '--size' do not go together"},
      {{"--option", "F3", "--scores"}, "options '--option' and '--scores' do not go together"},
      {{"--size", "640x480", "--size", "800x600"},
       "option '--size' is given twice; give it once"},
      {{"--size=640x480", "--size", "640x480"}, "option '--size' is given twice; give it once"},
      {{"--timedemo", "10", "--timedemo", "20"},
       "option '--timedemo' is given twice; give it once"},
      {{"--timedemo", "--timedemo"}, "option '--timedemo' is given twice; give it once"},
      {{"--demo", "--demo"}, "option '--demo' is given twice; give it once"},
      {{"--report", "--report"}, "option '--report' is given twice; give it once"},
      {{"--scores", "--json", "--json"}, "option '--json' is given twice; give it once"},
      {{"--help", "--help"}, "option '--help' is given twice; give it once"},
  };
  for (const Case& c : cases) {
    // The joined arguments label a failure, because many cases begin with the same option.
    std::string shown;
    for (const std::string& argument : c.arguments) shown += argument + " ";
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.error, c.error) << shown;
    EXPECT_EQ(line.error.find('\n'), std::string::npos) << shown;
  }
  // What does go together, and --option, which presses its key again each time.
  for (const std::vector<std::string>& fine :
       {std::vector<std::string>{"--demo", "--report", "--size", "640x480", "--option", "F3"},
        {"--timedemo", "10", "--size", "640x480", "--option", "F12", "--option", "F12"},
        {"--scores", "--json"}, {"--help", "--demo"}, {"--version", "--timedemo"}})
    EXPECT_EQ(ParseCommandLine(fine).error, "") << fine.front() << " " << fine[1];
}

TEST(CommandLine, HelpSaysWhatIsRefusedInLinesOfEightyColumns) {
  std::string help = CommandLineHelp();
  // The copy starts at the newline before the paragraph, which is why the loop below starts at 1.
  // If the paragraph were gone, find would return npos and substr would throw, failing the test
  // instead of measuring nothing.
  const std::string rules = help.substr(help.find("\nEach option"));
  for (std::size_t start = 1, end; (end = rules.find('\n', start)) != std::string::npos;
       start = end + 1)
    EXPECT_LE(end - start, 80u) << rules.substr(start, end - start);
  // Newlines become spaces so that a phrase is found even where the help wraps in the middle of
  // it. This has to come after the rules are copied out, as both the search for their start and
  // the measuring of lines need the newlines.
  std::replace(help.begin(), help.end(), '\n', ' ');
  EXPECT_NE(help.find("at most once (--option may be repeated)"), std::string::npos) << help;
  for (const char* pair : {"--demo and --timedemo", "--report and --timedemo",
                           "--scores and --option."})
    EXPECT_NE(help.find(pair), std::string::npos) << pair << " in " << help;
}
