// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Who eats whom: the one rule behind every meeting of two fish, the player's included. Sizes
// are the fish kinds' own (ModelInstance::size), never the drawing scale, so what a fish may eat
// stays the same while it grows on screen.

// True when a fish of eaterSize eats a fish of preySize on meeting it: only a strictly smaller
// fish is eaten. Between equals neither eats the other; a player meeting its equal, or anything
// it cannot eat, is hurt instead. A size that is not a number eats nothing and is eaten by
// nothing.
constexpr bool CanEat(float eaterSize, float preySize) { return eaterSize > preySize; }
