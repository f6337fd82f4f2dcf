// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The game's fish kinds, read from the design files in tools/datagen/designs, from the smallest
// to the largest. Sizes are spaced so that each level's player kind sits between the kinds it
// eats and the kinds it flees (see the level tuning in ConfigGenerator.cpp); speeds are in world
// units per second against the player's constant 100, so every kind can be outswum, the
// swordfish at three quarters of that speed the hardest to shake off; fps is the rate at which
// the swimming cycle's frames play, so frames / fps is the time of one tail beat.
#include "fish/DesignFile.h"
#include "fish/FishDesign.h"

#include <stdexcept>

namespace datagen {

const std::vector<FishDesign>& FishCatalogue() {
  static const std::vector<FishDesign> catalogue = [] {
    std::vector<std::string> problems;
    std::vector<FishDesign> designs = ReadFishDesigns(GUPPEX_DESIGN_DIR, problems);
    if (problems.empty()) return designs;
    std::string text;
    for (const std::string& problem : problems) text += (text.empty() ? "" : "\n") + problem;
    throw std::runtime_error(text);
  }();
  return catalogue;
}

}  // namespace datagen
