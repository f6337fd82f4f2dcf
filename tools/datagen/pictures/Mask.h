// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Coverage of a shape or a text: one value 0..1 per pixel over a rectangle placed on a canvas,
// and the ways of painting it.

#include "pictures/Canvas.h"

#include <functional>
#include <vector>

namespace datagen {

struct Mask {
  // A clear mask covering columns x0 .. x0 + width - 1 and rows y0 .. y0 + height - 1.
  Mask(int x0, int y0, int width, int height);

  // Coverage at canvas position (x, y); 0 outside the rectangle.
  float At(int x, int y) const;
  // Coverage at (x, y) of the mask's own rectangle, which must hold it.
  float& Local(int x, int y) { return values[static_cast<size_t>(y) * width + x]; }
  float Local(int x, int y) const { return values[static_cast<size_t>(y) * width + x]; }

  int x0;
  int y0;
  int width;
  int height;
  std::vector<float> values;
};

// The colour of a shape at a canvas position.
using Paint = std::function<Colour(float x, float y)>;

// One colour everywhere.
Paint Solid(const Colour& colour);
// From top at row y0 to bottom at row y1, clamped beyond.
Paint VerticalGradient(float y0, const Colour& top, float y1, const Colour& bottom);

// Paints the mask over the canvas with the paint, coverage times opacity.
void Fill(Canvas& canvas, const Mask& mask, const Paint& paint, float opacity = 1);
// Adds the paint's light wherever the mask covers, coverage times amount.
void Glow(Canvas& canvas, const Mask& mask, const Paint& paint, float amount = 1);
// Makes the canvas transparent where the mask covers (coverage 1 removes the pixel).
void Erase(Canvas& canvas, const Mask& mask);

// Keeps the canvas only where the mask covers: every pixel's opacity times its coverage.
void ClipTo(Canvas& canvas, const Mask& mask);

// The same mask moved by (dx, dy) pixels.
Mask Shifted(Mask mask, int dx, int dy);
// The mask grown by radius pixels in every direction (antialiased disc), on a larger rectangle.
Mask Dilated(const Mask& mask, float radius);
// The mask softened by three box blurs of the given radius, on a larger rectangle.
Mask Blurred(const Mask& mask, int radius);
// Coverage of a where b does not cover: a times (1 - b).
Mask Without(const Mask& a, const Mask& b);

}  // namespace datagen
