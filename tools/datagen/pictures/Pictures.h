// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Every picture of the game, each painted as seen on screen (rows top first).

#include "pictures/Canvas.h"
#include "pictures/Fonts.h"

#include <string>
#include <vector>

namespace datagen {

// Textures/gamestart.tif: title and how to play.
Canvas MakeStartScreen(const Fonts& fonts);
// Textures/NextLevel.tif: the labels of the figures, each on its figure's row.
Canvas MakeNextLevelLabels(const Fonts& fonts);
// Textures/Victory.tif, crowning the fish kind that the player swims in the last level.
Canvas MakeVictoryScreen(const Fonts& fonts, const std::string& championKind);
// Textures/gameover.tif.
Canvas MakeGameOverScreen(const Fonts& fonts);
// The intro picture of a level after the first, showing the fish kind the player swims there.
Canvas MakeIntroPicture(const Fonts& fonts, int level, const std::string& playerKind);
// Textures/HudTopLeft.tif: the panel behind the progress bar, score and level number.
Canvas MakeHudPanel(const Fonts& fonts);
// Textures/Life.tif.
Canvas MakeLifeIcon();
// Textures/Numbers.tif: the digits 0 to 9 in the cells the digit font cuts.
Canvas MakeDigits(const Fonts& fonts);

// The game's icon, size x size pixels, transparent outside its rounded square.
Canvas MakeIcon(int size);

// Textures/sand.png: tileable sand, opaque.
writers::RgbaImage MakeSand();
// Models/Caustics/caust00.png .. caust31.png: tileable light patterns, grey in every channel,
// looping from the last frame back to the first.
std::vector<writers::RgbaImage> MakeCaustics();

}  // namespace datagen
