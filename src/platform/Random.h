// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The game's one random number generator, in place of the C library's rand and srand so that
// the sequence is the same on every system: a 32-bit state, state = state * 214013 + 2531011
// per draw, yielding bits 16 to 30 of the new state.

#include <cstdint>

namespace platform {

constexpr int RandMax = 32767;

// Sets the state to seed.
void Srand(uint32_t seed);

// The next number of the sequence, 0 to RandMax.
int Rand();

// The next number of the sequence as a value in [0, 1): Rand() / (RandMax + 1).
float RandUnit();

}  // namespace platform
