// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "pictures/Noise.h"

#include <cmath>

namespace datagen {

namespace {

int Wrap(int value, int period) {
  const int r = value % period;
  return r < 0 ? r + period : r;
}

float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Dot product of the lattice point's pseudo-random unit gradient with the offset (dx, dy).
float GradientDot(int x, int y, uint32_t seed, float dx, float dy) {
  const float angle = static_cast<float>(HashPoint(x, y, seed) & 0xffff) * (6.2831853f / 65536.0f);
  return std::cos(angle) * dx + std::sin(angle) * dy;
}

}  // namespace

uint32_t HashPoint(int x, int y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B9u;
  h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
  h = (h ^ (h >> 13)) * 0xC2B2AE35u;
  h ^= static_cast<uint32_t>(y) * 0x27D4EB2Fu;
  h = (h ^ (h >> 16)) * 0x85EBCA6Bu;
  return h ^ (h >> 15);
}

float PeriodicNoise(float x, float y, int period, uint32_t seed) {
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const int x0 = Wrap(static_cast<int>(fx), period);
  const int y0 = Wrap(static_cast<int>(fy), period);
  const int x1 = Wrap(x0 + 1, period);
  const int y1 = Wrap(y0 + 1, period);
  const float dx = x - fx;
  const float dy = y - fy;
  const float u = Fade(dx);
  const float v = Fade(dy);
  const float top = GradientDot(x0, y0, seed, dx, dy) +
                    u * (GradientDot(x1, y0, seed, dx - 1, dy) - GradientDot(x0, y0, seed, dx, dy));
  const float bottom =
      GradientDot(x0, y1, seed, dx, dy - 1) +
      u * (GradientDot(x1, y1, seed, dx - 1, dy - 1) - GradientDot(x0, y1, seed, dx, dy - 1));
  // Gradient noise in two dimensions stays within about +-0.7; scale it to about +-1.
  return (top + v * (bottom - top)) * 1.4f;
}

float PeriodicFractal(float u, float v, int period, int octaves, uint32_t seed) {
  float sum = 0;
  float weight = 1;
  float total = 0;
  int cells = period;
  for (int octave = 0; octave < octaves; ++octave) {
    sum += weight * PeriodicNoise(u * static_cast<float>(cells), v * static_cast<float>(cells),
                                  cells, seed + static_cast<uint32_t>(octave) * 101u);
    total += weight;
    weight *= 0.5f;
    cells *= 2;
  }
  return sum / total;
}

}  // namespace datagen
