// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "game/FixedStepTicker.h"

namespace {
// Carries unspent time in pending_ from call to call and pays it out as whole steps.
constexpr uint64_t kUnitsPerStep = 1000;  // 1/60000 s each
}

int FixedStepTicker::Advance(uint32_t elapsedMs) {
  // From the initial 500, a 16 ms frame makes 1460: one step due, 460 kept.
  pending_ += static_cast<uint64_t>(elapsedMs) * StepsPerSecond;
  const uint64_t due = pending_ / kUnitsPerStep;
  pending_ %= kUnitsPerStep;
  return due > static_cast<uint64_t>(MaxStepsPerFrame) ? MaxStepsPerFrame
                                                       : static_cast<int>(due);
}
