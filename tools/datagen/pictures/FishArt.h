// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Fish drawn in side view: a streamlined body with a forked tail, dorsal, anal and side fins,
// gill line and eye; or a flat silhouette for fish far off in the water.

#include "pictures/Canvas.h"

namespace datagen {

struct FishLook {
  float x = 0;  // centre of the body, canvas pixels
  float y = 0;
  float length = 100;         // nose to tail tip, pixels
  float depth = 40;           // body height at its deepest, pixels
  float snout = 0;            // 0 for a rounded head, up to about 0.4 for a pointed snout
  float dorsalHeight = 0.3f;  // height of the back fin, in depths
  bool facingRight = true;
  float tilt = 0;  // radians, nose up when positive
  Colour back = Hex(0x2c6fa8);
  Colour belly = Hex(0xe8f4f8);
  Colour fin = Hex(0x4d9ad0, 0.8f);
  Colour stripe{0, 0, 0, 0};  // vertical bands when opaque
  int stripes = 0;
  bool silhouette = false;  // one flat colour (back) for everything, no eye
  bool openJaws = false;    // a gaping mouth with teeth
  bool fierce = false;      // a small yellow eye with a slit pupil under a frowning brow
  float opacity = 1;
};

// The colours of a kind of fish: back, belly and fins.
struct FishColours {
  Colour back;
  Colour belly;
  Colour fin;
};

// The player's fish: a golden orange.
FishColours GoldfishColours();
// A fish of those colours with its body centred at (x, y), facing right, level.
FishLook MakeFish(float x, float y, float length, float depth, const FishColours& colours);

// Draws the fish over the canvas.
void DrawFish(Canvas& canvas, const FishLook& fish);

}  // namespace datagen
