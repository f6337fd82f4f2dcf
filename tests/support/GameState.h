// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Puts every process-wide object of the game back to its state at program start, so a test
// case that starts levels, screens or the whole game begins from a clean slate. Needs the GL
// context current when textures, models or display lists exist.

namespace testsupport {

void ResetGameState();

// The part of that which a level's tests need without a GL context: the fish, the game's
// progress, the sea floor and the sound player.
void ResetLevelState();

}  // namespace testsupport
