// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// How a skin is painted, as data: a base colour and layers laid over it one after the other, in
// the coordinates of the part painted (BodyTexel: s from the nose to the tail base, f from the
// back over the flank to the belly; on a fin s runs along its base and f out from the body, with
// an aspect of 1). Each layer's weight is the product of its factors in the order written, so a
// design file reproduces a pattern to the bit.

#include <cstdint>
#include <variant>
#include <vector>

namespace datagen {

// Which coordinate a factor follows.
enum class PaintAxis { S, F };

// A constant weight.
struct PaintAmount {
  float value = 1.0f;
};

// A smooth step of one coordinate: 0 before from, 1 after to (falling: 1 before, 0 after).
struct PaintStep {
  PaintAxis axis = PaintAxis::S;
  float from = 0.0f;
  float to = 1.0f;
  bool falling = false;
};

// A band along one coordinate, centred at centre + slope x s (Band in SkinPatterns.h).
struct PaintBand {
  PaintAxis axis = PaintAxis::F;
  float centre = 0.5f;
  float slope = 0.0f;
  float halfWidth = 0.05f;
  float soft = 0.02f;
};

// Round spots on a jittered grid (Spots in SkinPatterns.h), only where f lies in from..to.
struct PaintSpots {
  float perLength = 10.0f;
  float radius = 0.3f;
  uint32_t seed = 0;
  float from = 0.0f;
  float to = 1.0f;
};

// Vertical bars between s = from and s = to (Bars in SkinPatterns.h).
struct PaintBars {
  int count = 5;
  float from = 0.2f;
  float to = 0.8f;
  float width = 0.06f;
  float fadeBelow = 0.75f;
};

// Parallel waves: sin(2 pi x count x (s-factor x s + f-factor x g)), where g is f, or its
// distance from apex for chevrons, times the body's aspect when round. Folded takes the
// sine's size; stepped takes a smooth step from..to of it, otherwise 0.5 + 0.5 x sine.
struct PaintWaves {
  float count = 1.0f;
  float s = 1.0f;
  float f = 0.0f;
  bool round = false;
  bool chevron = false;
  float apex = 0.0f;
  bool folded = false;
  bool stepped = false;
  float from = 0.0f;
  float to = 1.0f;
};

using PaintFactor = std::variant<PaintAmount, PaintStep, PaintBand, PaintSpots, PaintBars, PaintWaves>;

// One layer: the colour so far blended toward colour by the product of weight (toward tint
// first, by the product of tintWeight, when tinted), or shaded by 1 + shade x noise.
struct PaintLayer {
  enum class Kind { Blend, Shade } kind = Kind::Blend;
  uint32_t colour = 0;  // 0xRRGGBB
  std::vector<PaintFactor> weight;
  bool tinted = false;
  uint32_t tint = 0;
  std::vector<PaintFactor> tintWeight;
  float shade = 0.0f;  // Shade: the noise's strength
  int noiseScale = 4;  // Shade: roughly the noise's blobs along the body
  uint32_t noiseSeed = 0;
};

// A body's paint: a flat colour, or a countershade (back, flank and belly), then the layers.
struct BodyPaint {
  bool countershade = false;
  uint32_t colour = 0x808080;  // the flat colour, or the back's
  uint32_t flank = 0x808080;
  uint32_t belly = 0x808080;
  float backEdge = 0.32f;
  float bellyEdge = 0.68f;
  float soft = 0.1f;
  std::vector<PaintLayer> layers;
};

}  // namespace datagen
