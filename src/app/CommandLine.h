// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The program's command line: which options it takes, what each one sets, and the --help text.
// Every option is one row of a table in CommandLine.cpp, so the parser and the help cannot
// disagree.

#include "app/GLWindow.h"
#include "config/GameSettings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the command line asks of this run. Defaults are a normal game.
struct LaunchOptions {
  bool showHelp = false;
  bool showVersion = false;
  bool demo = false;    // the game plays itself until a key is pressed
  bool report = false;  // each level's figures as JSON lines on standard output
  bool showScores = false;  // print the best games and exit
  bool scoresJson = false;  // with showScores: as one JSON line
  int timedemoFrames = 0;                 // --timedemo: frames to time; 0 = play
  int timedemoLevel = 0;                  // --level: the timedemo's level, from 1; 0 = not given
  std::optional<WindowSize> windowSize;   // --size: in place of game.config's size
  std::vector<uint32_t> optionKeys;       // --option: virtual keys pressed at the start, in order
  std::vector<std::string> optionNames;   // their names as given, parallel to optionKeys
};

// The frames a timedemo runs when --timedemo names no number, and the most it takes.
constexpr int DefaultTimedemoFrames = 600;
constexpr int MaxTimedemoFrames = 1000000;
// The highest level number --level takes; the data folder may hold fewer, which the timedemo
// says when it starts.
constexpr int MaxTimedemoLevel = 100000;
// The largest width or height --size takes, the same as game.config's resolution.
constexpr int MaxWindowSide = MaxScreenSide;

// The outcome of reading a command line: the options, or why it cannot be followed.
struct CommandLine {
  LaunchOptions options;
  std::string error;  // one line naming the offending argument; empty when all was understood
};

// Reads the arguments that follow the program's name. Stops at the first one it cannot use.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The --help text: usage and one line per option, ending in a newline.
std::string CommandLineHelp();

// One option as --help and the manual page describe it, in the order of --help.
struct OptionDescription {
  std::string name;       // with its leading dashes: "--size"
  std::string valueName;  // "WxH"; empty when the option takes no value
  bool valueOptional = false;
  std::string help;       // its --help line
  std::string details;    // the manual page's fuller account; empty where the help line says all
};

// Every option the parser takes.
std::vector<OptionDescription> CommandLineOptions();

// The program's version, as --version prints it.
const char* GuppexVersion();
