// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The ticker that turns frame times into steps of 1/60 s.
#include "game/FixedStepTicker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FixedStepTicker, FrameTimesAddUpToOneStepPerSixtiethOfASecond) {
  struct Case {
    const char* name;
    std::vector<uint32_t> frames;  // repeated
    int repeats;
    int steps;      // in all
    int mostInOne;  // the largest number due after one frame
  };
  const Case cases[] = {
      // As many steps as frames, never more than one: every frame is exactly one step.
      {"60 fps in whole ms", {16, 17, 17}, 200, 600, 1},
      {"16 ms frames", {16}, 600, 576, 1},
      {"3000 fps in whole ms", {0, 0, 1}, 3000, 180, 1},
      {"no time", {0}, 1000, 0, 0},
      {"15 fps", {66, 67, 67}, 15, 180, 4},
      {"a 5 s stall", {5000}, 1, 15, 15},
      {"the longest frame", {0xFFFFFFFFu}, 2, 30, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixedStepTicker ticker;
    int steps = 0, most = 0;
    for (int r = 0; r < c.repeats; ++r) {
      for (uint32_t elapsed : c.frames) {
        const int due = ticker.Advance(elapsed);
        steps += due;
        if (due > most) most = due;
      }
    }
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(most, c.mostInOne);
  }
}

}  // namespace
