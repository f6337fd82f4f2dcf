// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Gradient noise that repeats: sampled over one period it tiles without a seam.

#include <cstdint>

namespace datagen {

// Gradient noise, about -1..1, on a lattice of period x period cells that wraps; x and y in
// lattice cells.
float PeriodicNoise(float x, float y, int period, uint32_t seed);
// A sum of octaves of PeriodicNoise, each of twice the frequency and half the weight; u and v
// in tiles (0..1 is one tile), the first octave with period cells per tile. About -1..1.
float PeriodicFractal(float u, float v, int period, int octaves, uint32_t seed);
// A well-mixed 32-bit value for the integer lattice point and seed.
uint32_t HashPoint(int x, int y, uint32_t seed);

}  // namespace datagen
