// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The texts that the tests of the game's files walk every number through, and what a walk
// expects of one element: each text taken, or refused naming the value it was read as.

#include <cstddef>

namespace testsupport {

// Zero, negative zero, a negative number, not a number, both infinities, the smallest float
// above 0, a double that is infinite as a float, and an integer beyond 32 bits.
inline constexpr const char* kNumberWalk[] = {"0",    "-0",    "-1",    "nan",        "inf",
                                              "-inf", "1e-45", "1e308", "99999999999"};
inline constexpr std::size_t kNumberWalkLength = sizeof kNumberWalk / sizeof kNumberWalk[0];

struct NumberWalk {
  const char* element;
  const char* range;                    // as a refusal states it ("from 0 to 1")
  const char* read[kNumberWalkLength];  // per text: the value a refusal names; nullptr: taken
};

}  // namespace testsupport
