// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// game.config read through the process-wide settings, in a folder of its own.
#include "FuzzSupport.h"

#include "config/GameSettings.h"

#include <filesystem>
#include <exception>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The settings read game.config from the working directory.
  const std::string path = fuzz::WriteScratchFile(nullptr, 0, "game.config");
  std::filesystem::current_path(std::filesystem::path(path).parent_path());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteScratchFile(data, size, "game.config");
  resetGameSettings();
  try {
    const GameSettings* settings = gameSettings();
    if (settings) {
      REQUIRE(gameSettingsFailure().empty(), "settings given together with a failure");
      REQUIRE(!settings->levels.empty(), "settings without a level");
      for (const auto& level : settings->levels) {
        REQUIRE(level != nullptr, "a null level");
        REQUIRE(!level->playerKind && !level->fishKinds, "kinds loaded before the level starts");
      }
      REQUIRE(gameSettings() == settings, "a second call reads the file again");
    } else {
      REQUIRE(!gameSettingsFailure().empty(), "no settings and no reason");
    }
  } catch (const std::exception& error) {
    fuzz::CheckReadError(error, "game.config");
  }
  resetGameSettings();
  return 0;
}
