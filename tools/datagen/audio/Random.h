#pragma once
// The sound generator's own random numbers (PCG32): the same seed gives the same sequence on
// every machine and every run, so the generated sounds come out byte for byte the same.

#include <cstdint>

namespace datagen::audio {

class Random {
 public:
  explicit Random(uint64_t seed) {
    Next();
    state_ += seed;
    Next();
  }

  // The next 32-bit number of the sequence.
  uint32_t Next() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const uint32_t xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rotation = static_cast<uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
  }

  // Uniform in [0, 1).
  float Uniform() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

  // Uniform in [low, high).
  float Range(float low, float high) { return low + (high - low) * Uniform(); }

  // Uniform in [-1, 1): white noise.
  float Bipolar() { return Range(-1.0f, 1.0f); }

  // An integer in [0, count); count must be positive.
  int Below(int count) { return static_cast<int>(Next() % static_cast<uint32_t>(count)); }

  // True with the given probability.
  bool Chance(float probability) { return Uniform() < probability; }

 private:
  uint64_t state_ = 0;
};

}  // namespace datagen::audio
