// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// A small seeded generator (PCG32) for the artwork: the same seed gives the same pictures on
// every run and every machine.

#include <cstdint>

namespace datagen {

class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {
    Next();
  }

  // Uniform 32-bit value.
  uint32_t Next() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32 - rotation) & 31));
  }
  // Uniform in [0, 1).
  float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
  // Uniform in [low, high).
  float Range(float low, float high) { return low + (high - low) * Unit(); }
  // Uniform in 0 .. count - 1.
  int Below(int count) { return static_cast<int>(Next() % static_cast<uint32_t>(count)); }

 private:
  uint64_t state_;
};

}  // namespace datagen
