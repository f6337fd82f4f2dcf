// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// A picture being painted: floating-point RGBA with premultiplied alpha, rows top first as the
// picture is seen, x to the right and y downwards, one unit per pixel.

#include "DdsWriter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace datagen {

// A colour with straight (not premultiplied) alpha, every channel 0..1.
struct Colour {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;
};

// The colour written as 0xRRGGBB, with the given opacity.
Colour Hex(uint32_t rgb, float alpha = 1);
// Linear blend: a at t = 0, b at t = 1.
Colour Mix(const Colour& a, const Colour& b, float t);
// The colour with its opacity multiplied by factor.
Colour Faded(const Colour& c, float factor);

class Canvas {
 public:
  // A fully transparent picture.
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Paints colour over the pixel, weighted by coverage (0..1); pixels outside are ignored.
  void Blend(int x, int y, const Colour& colour, float coverage = 1);
  // Adds light to the pixel without changing its opacity more than the light's own alpha:
  // the colour's channels times amount are added and the result clipped at 1.
  void AddLight(int x, int y, const Colour& colour, float amount);
  // Multiplies the pixel's opacity (and so its premultiplied colour) by factor.
  void ScaleAlpha(int x, int y, float factor);
  // Paints the whole other canvas over this one with its top-left corner at (x, y).
  void Draw(const Canvas& other, int x, int y);
  // The pixel's straight colour; transparent black outside the picture.
  Colour Get(int x, int y) const;

  // The picture as 8-bit straight RGBA, rows top first; fully transparent pixels are black.
  writers::RgbaImage ToImage() const;

 private:
  float* Pixel(int x, int y) { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  int width_;
  int height_;
  std::vector<float> pixels_;  // premultiplied r, g, b, a per pixel
};

}  // namespace datagen
