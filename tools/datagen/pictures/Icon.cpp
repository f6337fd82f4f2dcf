// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The game's icon: the player's goldfish swimming across a rounded square of sunlit water.
#include "pictures/FishArt.h"
#include "pictures/Mask.h"
#include "pictures/Pictures.h"
#include "pictures/Scenery.h"
#include "pictures/Shapes.h"

namespace datagen {

Canvas MakeIcon(int size) {
  // Drawn at the requested size rather than scaled down from the largest one, so that the
  // small icons keep sharp edges; every length is a fraction of the size.
  const float s = static_cast<float>(size);
  Canvas water(size, size);
  PaintWater(water, Hex(0x3fb8d8), Hex(0x0a2f5c), 11);
  PaintLightRays(water, s * 0.3f, 5, 0.3f, 0.9f, Hex(0xe8fbff), 12);
  PaintGlow(water, s * 0.3f, -s * 0.1f, s * 0.6f, Hex(0xfff8d8), 0.3f);

  const float inset = s / 32;
  ClipTo(water, RoundedRect(inset, inset, s - inset, s - inset, s * 0.18f));

  FishLook fish = MakeFish(s * 0.5f, s * 0.54f, s * 0.8f, s * 0.42f, GoldfishColours());
  fish.tilt = 0.12f;
  DrawFish(water, fish);
  if (size >= 64) {
    DrawBubble(water, s * 0.84f, s * 0.28f, s * 0.045f, 0.9f);
    DrawBubble(water, s * 0.76f, s * 0.17f, s * 0.03f, 0.8f);
  }
  return water;
}

}  // namespace datagen
