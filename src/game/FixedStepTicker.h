// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Turns the milliseconds between frames into whole steps of 1/60 s of game time, for the
// counters that move by fixed amounts (fades, protection, the status message, the HUD's
// count-ups). The remainder carries over from frame to frame, so frames of 0 or 1 ms at high
// frame rates add up, and a 60 fps clock (16 and 17 ms frames) gives one step every frame.

#include <cstdint>

class FixedStepTicker {
 public:
  static constexpr uint32_t StepsPerSecond = 60;
  // After a stall (a level loading, a held window, a debugger) at most this many steps are
  // taken at once: a quarter second, so game time stays true down to 4 frames per second,
  // while one long frame cannot finish a fade or the whole protection unseen.
  static constexpr int MaxStepsPerFrame = 15;

  // Adds elapsedMs of game time and returns how many steps are now due, at most
  // MaxStepsPerFrame; time beyond that bound is dropped, the part of a step left over is kept.
  int Advance(uint32_t elapsedMs);

 private:
  // Time not yet stepped, in 1/60000 s (a step is 1000 of them). It starts half a step in, so
  // frames that jitter around 1/60 s each still land on exactly one step.
  uint64_t pending_ = 500;
};
