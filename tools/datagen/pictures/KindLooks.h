// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The game's fish kinds as the pictures draw them, in the colours and build their designs give
// (FishDesign::picture, after the kinds' own skins and bodies), so that a picture shows the fish
// the player knows from the game.

#include "pictures/FishArt.h"

#include <string>

namespace datagen {

// The look of the kind (its file name without ".xml") with its body centred at (x, y), length
// pixels long, facing right; a goldfish for a kind without a picture look of its own.
FishLook KindLook(const std::string& kind, float x, float y, float length);

}  // namespace datagen
