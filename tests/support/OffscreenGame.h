// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The whole game object for tests that draw it into an off-screen target of their own.

#include "game/Guppex.h"

#include <memory>

namespace testsupport {

// A game with a window of width x height and its projection set, not yet initialised (the
// caller asserts on Init). The window's surface only stands for one: the text overlay asks
// that there is a surface, and nothing is swapped.
std::unique_ptr<Guppex> MakeOffscreenGame(int width, int height);

// Shuts the game down (when there is one), frees it and puts every process-wide object back
// (ResetGameState).
void EndOffscreenGame(std::unique_ptr<Guppex>& game);

}  // namespace testsupport
