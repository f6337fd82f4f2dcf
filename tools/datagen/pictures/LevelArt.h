// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// What the pictures need to know of the levels that the configuration generator wrote: each
// level's intro picture and its player's fish kind, so that the intro pictures show the fish
// the player swims as in that level.

#include <string>
#include <vector>

namespace datagen {

struct LevelArt {
  int number = 0;          // 1 for the first level
  std::string introPath;   // the level's intro picture as game.config names it; empty for none
  std::string playerKind;  // the player's fish kind file without ".xml", e.g. "perch"
};

// The levels of dataDir/game.config in order; when it cannot be read, five levels with the
// intro pictures "Textures\intro2.tif" .. "Textures\intro5.tif" and no player kinds.
std::vector<LevelArt> ReadLevelArt(const std::string& dataDir);

}  // namespace datagen
