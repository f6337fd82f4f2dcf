// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "platform/Random.h"

#include <gtest/gtest.h>

TEST(Random, FollowsTheFixedSequenceFromItsSeed) {
  // The first draws after seeding with 1 (the same as an unseeded C library on Windows).
  platform::Srand(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int value : expected) EXPECT_EQ(platform::Rand(), value);
  platform::Srand(1);
  EXPECT_EQ(platform::Rand(), 41) << "seeding restarts the sequence";
}

TEST(Random, StaysWithinRange) {
  platform::Srand(0xFFFFFFFFu);
  for (int i = 0; i < 1000; ++i) {
    const int value = platform::Rand();
    ASSERT_GE(value, 0);
    ASSERT_LE(value, platform::RandMax);
  }
}

TEST(Random, UnitValuesAreTheDrawsOverRandMaxPlusOne) {
  platform::Srand(1);
  const float expected[] = {41 / 32768.0f, 18467 / 32768.0f, 6334 / 32768.0f};
  for (float value : expected) EXPECT_EQ(platform::RandUnit(), value);
  // Each unit value takes one draw: the sequence goes on where they left it.
  EXPECT_EQ(platform::Rand(), 26500);
}
