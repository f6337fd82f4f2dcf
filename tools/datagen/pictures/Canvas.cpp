// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "pictures/Canvas.h"

#include <algorithm>
#include <cmath>

namespace datagen {

namespace {

// Clamping comes before the scaling, so a value outside 0..1 saturates instead of wrapping in the
// cast; 0.5 gives 127.5, which rounds to 128.
uint8_t ToByte(float value) {
  return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Colour Hex(uint32_t rgb, float alpha) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
          alpha};
}

// t is not clamped, so values outside 0..1 extrapolate past a or b.
Colour Mix(const Colour& a, const Colour& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Colour Faded(const Colour& c, float factor) { return {c.r, c.g, c.b, c.a * factor}; }

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4, 0.0f) {}

void Canvas::Blend(int x, int y, const Colour& colour, float coverage) {
  if (!Inside(x, y)) return;
  // Keeping alpha within 0..1 also keeps the weight left for the old pixel from going negative.
  const float alpha = std::clamp(colour.a * coverage, 0.0f, 1.0f);
  if (alpha <= 0) return;
  float* p = Pixel(x, y);
  const float keep = 1 - alpha;
  // The new colour is straight and gets its alpha here; the stored one is already premultiplied
  // and is only scaled. Half-covering white over opaque black gives 0.5 in each channel and alpha
  // 0.5 + 1 * 0.5 = 1.
  p[0] = colour.r * alpha + p[0] * keep;
  p[1] = colour.g * alpha + p[1] * keep;
  p[2] = colour.b * alpha + p[2] * keep;
  p[3] = alpha + p[3] * keep;
}

void Canvas::AddLight(int x, int y, const Colour& colour, float amount) {
  if (!Inside(x, y)) return;
  const float strength = colour.a * amount;
  if (strength <= 0) return;
  float* p = Pixel(x, y);
  // Light on a transparent pixel makes it as opaque as the light is bright, so glows show
  // over whatever the picture is drawn on.
  p[3] = std::min(1.0f, p[3] + strength * std::max({colour.r, colour.g, colour.b}) * (1 - p[3]));
  // The cap is the alpha just raised above, so that update must come first. Light (1, 0.5, 0) at
  // strength 0.4 on an empty pixel gives alpha 0.4 and channels 0.4, 0.2, 0, which Get turns back
  // into (1, 0.5, 0).
  p[0] = std::min(p[3], p[0] + colour.r * strength);
  p[1] = std::min(p[3], p[1] + colour.g * strength);
  p[2] = std::min(p[3], p[2] + colour.b * strength);
}

void Canvas::ScaleAlpha(int x, int y, float factor) {
  if (!Inside(x, y)) return;
  float* p = Pixel(x, y);
  const float f = std::clamp(factor, 0.0f, 1.0f);
  for (int c = 0; c < 4; ++c) p[c] *= f;
}

void Canvas::Draw(const Canvas& other, int x, int y) {
  for (int row = 0; row < other.height_; ++row) {
    for (int column = 0; column < other.width_; ++column) {
      // Tested per pixel, so x and y may be negative or the other canvas may overhang the edge.
      if (!Inside(x + column, y + row)) continue;
      const float* s = &other.pixels_[(static_cast<size_t>(row) * other.width_ + column) * 4];
      float* d = Pixel(x + column, y + row);
      const float keep = 1 - s[3];
      // Both sides are premultiplied, so the source is added as it is; multiplying by its alpha
      // again would darken soft edges.
      for (int c = 0; c < 4; ++c) d[c] = s[c] + d[c] * keep;
    }
  }
}

Colour Canvas::Get(int x, int y) const {
  if (!Inside(x, y)) return {0, 0, 0, 0};
  const float* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  // Nothing can be divided by a zero alpha, so an empty pixel reads as transparent black.
  if (p[3] <= 0) return {0, 0, 0, 0};
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

writers::RgbaImage Canvas::ToImage() const {
  writers::RgbaImage image;
  image.width = width_;
  image.height = height_;
  image.pixels.resize(static_cast<size_t>(width_) * height_ * 4);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const Colour c = Get(x, y);
      uint8_t* out = &image.pixels[(static_cast<size_t>(y) * width_ + x) * 4];
      const uint8_t alpha = ToByte(c.a);
      // Decided on the rounded byte: alpha 0.001 becomes 0, and the colour is dropped with it.
      const bool visible = alpha > 0;
      out[0] = visible ? ToByte(c.r) : 0;
      out[1] = visible ? ToByte(c.g) : 0;
      out[2] = visible ? ToByte(c.b) : 0;
      out[3] = alpha;
    }
  }
  return image;
}

}  // namespace datagen
