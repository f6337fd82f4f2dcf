// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "platform/Random.h"

namespace platform {
namespace {
uint32_t g_state = 1;  // the C library's state before any seeding
}

void Srand(uint32_t seed) { g_state = seed; }

int Rand() {
  g_state = g_state * 214013u + 2531011u;
  return static_cast<int>((g_state >> 16) & 0x7FFFu);
}

float RandUnit() { return static_cast<float>(Rand()) / static_cast<float>(RandMax + 1); }

}  // namespace platform
