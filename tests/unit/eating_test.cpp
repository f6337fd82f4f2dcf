// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The eating rule on its own: only a strictly smaller fish is eaten, equals eat neither way.
#include "game/Eating.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Meeting {
  float eater;
  float prey;
  bool eats;
};

TEST(EatingRule, OnlyAStrictlySmallerFishIsEaten) {
  const float below = std::nextafter(1.25f, 0.0f);
  const float above = std::nextafter(1.25f, 2.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Meeting meetings[] = {
      {1.25f, 1.25f, false},  // a tie: neither eats
      {1.25f, below, true},   // the smallest step below is food
      {1.25f, above, false},  // the smallest step above is not
      {below, 1.25f, false},
      {above, 1.25f, true},
      {4.0f, 2.0f, true},
      {2.0f, 4.0f, false},
      {0.0f, 0.0f, false},
      {1.0f, nan, false},
      {nan, 1.0f, false},
  };
  for (const Meeting& m : meetings) {
    EXPECT_EQ(CanEat(m.eater, m.prey), m.eats) << m.eater << " meeting " << m.prey;
    // Two fish never eat each other.
    EXPECT_FALSE(CanEat(m.eater, m.prey) && CanEat(m.prey, m.eater)) << m.eater << ", " << m.prey;
  }
}

}  // namespace
