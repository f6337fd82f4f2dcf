// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The game's entry point, above every layer of src: it reads the command line and hands the
// application shell (app) the game object (game) to run, so the shell needs nothing of the game.
#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/Entry.h"
#include "config/PlayerSettings.h"
#include "config/ScoreTable.h"
#include "game/Guppex.h"
#include "game/Timedemo.h"
#include "platform/HeapTuning.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  platform::TuneHeapForFrames();
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!line.error.empty()) {
    std::fprintf(stderr, "guppex: %s (guppex --help lists the options)\n", line.error.c_str());
    return 2;
  }
  if (line.options.showHelp) {
    std::fputs(CommandLineHelp().c_str(), stdout);
    return 0;
  }
  if (line.options.showVersion) {
    std::printf("guppex %s\n", GuppexVersion());
    return 0;
  }
  if (line.options.showScores) {
    const ScoreStore store = ScoreStore::InDataFolder();
    if (!store.file().Usable()) {
      std::fprintf(stderr, "guppex: no scores are kept: no home folder is known\n");
      return 1;
    }
    std::string problem;
    const ScoreTable table = store.Read(&problem);
    if (!problem.empty()) std::fprintf(stderr, "guppex: %s\n", problem.c_str());
    const std::string& path = store.file().path();
    std::fputs((line.options.scoresJson ? ScoresJson(table, path) : ScoresText(table, path)).c_str(),
               stdout);
    return 0;
  }
  EnterDataFolder(GUPPEX_DATA_FROM_BIN, GUPPEX_INSTALLED_DATA_FOLDER);
  const LaunchOptions options = line.options;
  return RunApplication([options]() -> std::unique_ptr<GLApplication> {
    std::unique_ptr<Guppex> game;
    if (options.timedemoFrames > 0) {
      game = std::make_unique<Timedemo>(options.timedemoFrames, options.optionNames, std::cout,
                                        std::cerr, std::max(1, options.timedemoLevel));
    } else {
      game = std::make_unique<Guppex>();
      if (options.demo) game->StartDemo(options.report);
      if (options.report && !options.demo) game->StartReport();
      game->scoreStore = std::make_unique<ScoreStore>(ScoreStore::InDataFolder());
      // The timedemo plays with the defaults alone, so its figures stay comparable (and so does
      // the demo: the game leaves the settings alone in demo mode).
      game->settingsStore = std::make_unique<SettingsStore>(SettingsStore::InConfigFolder());
    }
    game->windowSize = options.windowSize;
    game->startKeys = options.optionKeys;
    return game;
  });
}
