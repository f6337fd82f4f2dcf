// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// What the game tells the renderer about the frame it opens: the time, the light and the
// player's state. Everything else the renderer keeps on its own.

#include <cstdint>

struct FrameDescription {
  uint32_t elapsedMs = 0;  // since the last frame; 0 while the scene stands still
  uint32_t nowMs = 0;      // the tick count, which paces the caustic images
  // World space; w = 0 for a direction. The default is a point at the origin.
  float lightPosition[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  // The afterimage shows while the player's fish is protected, and a change of lives empties it.
  bool playerProtected = false;
  int32_t playerLives = 0;
  float causticShift = 0.0f;  // how far the caustics have drifted with the world: causticShiftT
};
