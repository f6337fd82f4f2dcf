// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The parts of the data generator. Each writes its files below dataDir, with the game's own
// relative paths, and produces the same bytes on every run.

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

class Preview;

// game.config: the resolution and the ordered levels.
bool GenerateConfig(const std::string& dataDir);

// Models/: the fish kind files, their GPXF and MD2 models and their DDS skins, from the design
// files of our kinds (FishCatalogue).
bool GenerateFish(const std::string& dataDir, Preview& preview);

// Scenery/: the floor's scenery models, their skins and one scenery file per level.
bool GenerateScenery(const std::string& dataDir, Preview& preview);

// Writes a model's bytes to path and its detail levels beside it, made from the model as the
// game reads it, so that the game need not make them at every load; false (with a line naming
// `name`) when either cannot be written or the model does not load.
bool WriteModelAndDetailLevels(const std::string& path, const std::vector<uint8_t>& model,
                               bool md2, const std::string& name);
// The scenery file of our level number (from 1) as game.config names it; empty beyond them.
std::string SceneryFileOfLevel(int number);

// Textures/ and the floor: screen and HUD pictures, digits, intro pictures, sand, caustics.
bool GeneratePictures(const std::string& dataDir, Preview& preview);

// Audio/: bites, scream and one music file per level.
bool GenerateAudio(const std::string& dataDir);

// The game's icon: Textures/icon.png in the data folder for the window, and, when iconDir is
// not empty, iconDir/<N>x<N>/guppex.png at the sizes desktops look for (the icon theme's
// layout below share/icons/hicolor/, without the apps folder).
bool GenerateIcons(const std::string& dataDir, const std::string& iconDir, Preview& preview);

}  // namespace datagen
