// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The sea floor's sand: wind-rippled sand with grains and a few pebbles, repeating seamlessly
// (every pattern in it is periodic over the tile, and pebbles that cross an edge come back in
// on the opposite one).
#include "pictures/Noise.h"
#include "pictures/Pictures.h"
#include "pictures/Random.h"
#include "pictures/Scenery.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace datagen {

namespace {

constexpr int kSandSize = 512;
constexpr float kTwoPi = 6.2831853f;

// Ripple crests per tile across x and y: whole numbers, so the ripples meet themselves at the
// edges. The floor repeats the tile every 75 world units, giving crests about 5 units apart.
constexpr int kRippleX = 4;
constexpr int kRippleY = 14;

// Height of the sand surface at texel (x, y), about 0..1.
std::vector<float> SandHeights() {
  std::vector<float> height(static_cast<size_t>(kSandSize) * kSandSize);
  for (int y = 0; y < kSandSize; ++y) {
    for (int x = 0; x < kSandSize; ++x) {
      const float u = static_cast<float>(x) / kSandSize;
      const float v = static_cast<float>(y) / kSandSize;
      const float warp = PeriodicFractal(u, v, 3, 3, 101) * 2.6f;
      const float phase = kTwoPi * (kRippleX * u + kRippleY * v) + warp;
      // Ripples with a gentle windward slope and a steeper lee side.
      const float ripple = std::pow(0.5f + 0.5f * std::sin(phase + 0.45f * std::sin(phase)), 1.4f);
      const float strength = 0.55f + 0.45f * PeriodicFractal(u, v, 2, 2, 102);
      const float lumps = PeriodicFractal(u, v, 6, 4, 103);
      height[static_cast<size_t>(y) * kSandSize + x] = 0.42f * ripple * strength + 0.25f * lumps;
    }
  }
  return height;
}

float HeightAt(const std::vector<float>& height, int x, int y) {
  x = (x + kSandSize) % kSandSize;
  y = (y + kSandSize) % kSandSize;
  return height[static_cast<size_t>(y) * kSandSize + x];
}

// Draws the pebble and its copies on the other sides of the tile.
void DrawWrappedPebble(Canvas& canvas, float x, float y, float w, float h, const Colour& colour) {
  for (int oy = -1; oy <= 1; ++oy) {
    for (int ox = -1; ox <= 1; ++ox) {
      const float px = x + static_cast<float>(ox * kSandSize);
      const float py = y + static_cast<float>(oy * kSandSize);
      if (px + w < 0 || px - w > kSandSize || py + h < 0 || py - h > kSandSize) continue;
      DrawRock(canvas, px, py, w, h, colour);
    }
  }
}

}  // namespace

writers::RgbaImage MakeSand() {
  const std::vector<float> height = SandHeights();
  Canvas canvas(kSandSize, kSandSize);
  const Colour light = Hex(0xe6d3a8);
  const Colour dark = Hex(0xa88c62);
  const Colour wet = Hex(0xc2a57a);
  for (int y = 0; y < kSandSize; ++y) {
    for (int x = 0; x < kSandSize; ++x) {
      const float u = static_cast<float>(x) / kSandSize;
      const float v = static_cast<float>(y) / kSandSize;
      // Light from the upper left: slopes facing it are brighter.
      const float dx = HeightAt(height, x + 1, y) - HeightAt(height, x - 1, y);
      const float dy = HeightAt(height, x, y + 1) - HeightAt(height, x, y - 1);
      const float shade = std::clamp(0.8f - 7.0f * (dx * 0.6f + dy * 0.8f), 0.5f, 1.15f);
      const float patches = 0.5f + 0.5f * PeriodicFractal(u, v, 4, 3, 104);
      Colour c = Mix(Mix(dark, light, HeightAt(height, x, y) * 1.2f), wet, 0.35f * patches);
      // Single grains: a little noise everywhere, and now and then a dark or a bright one.
      const uint32_t grain = HashPoint(x, y, 105);
      float g = 1 + (static_cast<float>(grain & 0xff) / 255.0f - 0.5f) * 0.12f;
      if ((grain >> 8) % 97 == 0) g *= 0.6f;
      if ((grain >> 8) % 89 == 1) g *= 1.3f;
      const float k = shade * g;
      canvas.Blend(x, y, {c.r * k, c.g * k, c.b * k, 1});
    }
  }
  Random random(106);
  for (int i = 0; i < 26; ++i) {
    const float size = random.Range(1.5f, 4.5f);
    const Colour colour = random.Below(3) == 0 ? Hex(0xe8e0d0) : Hex(0x8a7a68);
    DrawWrappedPebble(canvas, random.Range(0.0f, kSandSize), random.Range(0.0f, kSandSize),
                      size * random.Range(1.0f, 1.6f), size, colour);
  }
  return canvas.ToImage();
}

}  // namespace datagen
