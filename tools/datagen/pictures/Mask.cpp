// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "pictures/Mask.h"

#include <algorithm>
#include <cmath>

namespace datagen {

namespace {

// The mask on a rectangle grown by margin pixels on every side, the values kept in place.
Mask Padded(const Mask& mask, int margin) {
  Mask out(mask.x0 - margin, mask.y0 - margin, mask.width + 2 * margin, mask.height + 2 * margin);
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) out.Local(x + margin, y + margin) = mask.Local(x, y);
  }
  return out;
}

// One box blur pass along a line of count values spaced stride apart.
void BoxBlurLine(float* line, int count, int stride, int radius, std::vector<float>& scratch) {
  scratch.assign(static_cast<size_t>(count), 0.0f);
  const float scale = 1.0f / static_cast<float>(2 * radius + 1);
  float sum = 0;
  // Values beyond the ends are zero: the padding leaves room for the spread.
  for (int i = 0; i <= radius && i < count; ++i) sum += line[i * stride];
  for (int i = 0; i < count; ++i) {
    scratch[static_cast<size_t>(i)] = sum * scale;
    const int enter = i + radius + 1;
    const int leave = i - radius;
    if (enter < count) sum += line[enter * stride];
    if (leave >= 0) sum -= line[leave * stride];
  }
  for (int i = 0; i < count; ++i) line[i * stride] = scratch[static_cast<size_t>(i)];
}

// Calls visit(x, y, coverage times scale) for every canvas pixel that the mask covers.
template <typename Visit>
void ForEachCovered(const Canvas& canvas, const Mask& mask, float scale, Visit visit) {
  const int left = std::max(0, mask.x0);
  const int top = std::max(0, mask.y0);
  const int right = std::min(canvas.Width(), mask.x0 + mask.width);
  const int bottom = std::min(canvas.Height(), mask.y0 + mask.height);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const float coverage = mask.Local(x - mask.x0, y - mask.y0) * scale;
      if (coverage > 0) visit(x, y, coverage);
    }
  }
}

}  // namespace

Mask::Mask(int left, int top, int w, int h)
    : x0(left),
      y0(top),
      width(std::max(0, w)),
      height(std::max(0, h)),
      values(static_cast<size_t>(width) * height, 0.0f) {}

float Mask::At(int x, int y) const {
  const int lx = x - x0;
  const int ly = y - y0;
  if (lx < 0 || ly < 0 || lx >= width || ly >= height) return 0;
  return Local(lx, ly);
}

Paint Solid(const Colour& colour) {
  return [colour](float, float) { return colour; };
}

Paint VerticalGradient(float y0, const Colour& top, float y1, const Colour& bottom) {
  return [=](float, float y) {
    const float t = y1 == y0 ? 0.0f : std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f);
    return Mix(top, bottom, t);
  };
}

void Fill(Canvas& canvas, const Mask& mask, const Paint& paint, float opacity) {
  ForEachCovered(canvas, mask, opacity, [&](int x, int y, float coverage) {
    canvas.Blend(x, y, paint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), coverage);
  });
}

void Glow(Canvas& canvas, const Mask& mask, const Paint& paint, float amount) {
  ForEachCovered(canvas, mask, amount, [&](int x, int y, float coverage) {
    canvas.AddLight(x, y, paint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f),
                    coverage);
  });
}

void Erase(Canvas& canvas, const Mask& mask) {
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      const float coverage = mask.Local(x, y);
      if (coverage > 0) canvas.ScaleAlpha(mask.x0 + x, mask.y0 + y, 1 - coverage);
    }
  }
}

void ClipTo(Canvas& canvas, const Mask& mask) {
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) canvas.ScaleAlpha(x, y, mask.At(x, y));
  }
}

Mask Shifted(Mask mask, int dx, int dy) {
  mask.x0 += dx;
  mask.y0 += dy;
  return mask;
}

Mask Dilated(const Mask& mask, float radius) {
  const int reach = static_cast<int>(std::ceil(radius));
  Mask out(mask.x0 - reach, mask.y0 - reach, mask.width + 2 * reach, mask.height + 2 * reach);
  // Offsets within the disc, each with the weight that antialiases the disc's rim.
  struct Tap {
    int dx, dy;
    float weight;
  };
  std::vector<Tap> taps;
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      const float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
      const float weight = std::clamp(radius + 0.5f - distance, 0.0f, 1.0f);
      if (weight > 0) taps.push_back({dx, dy, weight});
    }
  }
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      const float value = mask.Local(x, y);
      if (value <= 0) continue;
      for (const Tap& tap : taps) {
        float& target = out.Local(x + reach + tap.dx, y + reach + tap.dy);
        target = std::max(target, value * tap.weight);
      }
    }
  }
  return out;
}

Mask Blurred(const Mask& mask, int radius) {
  if (radius <= 0) return mask;
  Mask out = Padded(mask, 3 * radius);
  std::vector<float> scratch;
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < out.height; ++y) {
      BoxBlurLine(&out.Local(0, y), out.width, 1, radius, scratch);
    }
    for (int x = 0; x < out.width; ++x) {
      BoxBlurLine(&out.Local(x, 0), out.height, out.width, radius, scratch);
    }
  }
  return out;
}

Mask Without(const Mask& a, const Mask& b) {
  Mask out = a;
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      out.Local(x, y) *= 1 - b.At(out.x0 + x, out.y0 + y);
    }
  }
  return out;
}

}  // namespace datagen
