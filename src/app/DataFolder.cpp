// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "app/DataFolder.h"

#include "platform/FileSystem.h"

#include <cstdio>

namespace fs = std::filesystem;

namespace {

bool HoldsConfig(const fs::path& folder) {
  std::error_code error;
  return fs::is_regular_file(folder / "game.config", error);
}

}  // namespace

fs::path ChooseDataFolder(const fs::path& workingFolder, const fs::path& programFolder,
                          const std::string& dataFromProgram, const fs::path& installedFolder) {
  if (!workingFolder.empty() && HoldsConfig(workingFolder)) return workingFolder;
  if (!programFolder.empty()) {
    const fs::path besideProgram = programFolder / dataFromProgram;
    if (HoldsConfig(besideProgram)) return besideProgram;
  }
  if (!installedFolder.empty() && HoldsConfig(installedFolder)) return installedFolder;
  return workingFolder;
}

void EnterDataFolder(const std::string& dataFromProgram, const std::string& installedFolder) {
  std::error_code error;
  // A working folder that cannot be read (deleted since the shell entered it, or out of reach)
  // holds no game.config: the search goes on to the installed data folder.
  fs::path working = fs::current_path(error);
  if (error) working.clear();
  const fs::path chosen =
      ChooseDataFolder(working, platform::ProgramFolder(), dataFromProgram, installedFolder);
  if (chosen.empty()) {
    std::fprintf(stderr, "guppex: the folder the game was started in cannot be read (%s)\n",
                 error.message().c_str());
    return;
  }
  if (chosen != working) fs::current_path(chosen, error);
}
