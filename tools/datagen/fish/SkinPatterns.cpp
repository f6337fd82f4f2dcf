// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "fish/SkinPatterns.h"

#include "pictures/Noise.h"

#include <algorithm>
#include <cmath>

namespace datagen {

// Computes the colour of a single skin texel from a base colour and a stack of paint layers.
// PaintBody picks the base and hands it to PaintLayers, which mixes in each layer by the product
// of its factors' weights; PaintWeight sends each factor to the matching overload of FactorWeight,
// and these call the coverage functions. Later layers cover earlier ones, so their order matters.
// Nothing is stored between calls. Nearly every soft edge comes from SmoothStep, whose two edges
// must differ because it divides by their gap.
float SmoothStep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

Colour Shade(const Colour& c, float factor) {
  // Only the upper end is clipped; a negative factor would give negative channels.
  return {std::min(c.r * factor, 1.0f), std::min(c.g * factor, 1.0f), std::min(c.b * factor, 1.0f),
          c.a};
}

Colour Countershade(float f, const Colour& back, const Colour& flank, const Colour& belly,
                    float backEdge, float bellyEdge, float soft) {
  // With the default edges, back turns to flank over f = 0.22..0.42 and flank to belly over
  // 0.58..0.78. The belly is mixed last, so it wins where the two bands overlap.
  const Colour upper = Mix(back, flank, SmoothStep(backEdge - soft, backEdge + soft, f));
  return Mix(upper, belly, SmoothStep(bellyEdge - soft, bellyEdge + soft, f));
}

float Bars(const BodyTexel& t, int count, float s0, float s1, float width, float fadeBelow) {
  if (count <= 0) return 0.0f;
  // The first and last bars are centred on s0 and s1 at the back: 5 bars over 0.2..0.8 stand 0.15
  // apart. A single bar stands at s0, which avoids dividing by zero.
  const float spacing = count > 1 ? (s1 - s0) / (count - 1) : 0.0f;
  float coverage = 0.0f;
  for (int i = 0; i < count; ++i) {
    // Bars lean back a little toward the belly and narrow there, as a perch's do.
    const float centre = s0 + spacing * i + 0.04f * t.f;
    const float half = 0.5f * width * (1.0f - 0.4f * t.f);
    // The maximum keeps overlapping bars from adding up beyond 1.
    coverage = std::max(coverage, 1.0f - SmoothStep(half * 0.7f, half, std::fabs(t.s - centre)));
  }
  // The default fadeBelow of 0.75 leaves bars whole down to f = 0.65 and gone from 0.80.
  return coverage * (1.0f - SmoothStep(fadeBelow - 0.1f, fadeBelow + 0.05f, t.f));
}

float Band(float f, float centre, float halfWidth, float soft) {
  // Coverage is one half at exactly halfWidth. With halfWidth 0.1 and soft 0.02 it is full up to
  // 0.08 from the centre and zero from 0.12; soft must not be zero.
  return 1.0f - SmoothStep(halfWidth - soft, halfWidth + soft, std::fabs(f - centre));
}

float Spots(const BodyTexel& t, float perLength, float radius, uint32_t seed, float f0, float f1) {
  // Grid cells are square on the fish: perLength along s, as many as fit along f.
  const float cellS = 1.0f / perLength;
  // With perLength 10 and aspect 0.5, cells measure 0.1 in s and 0.2 in f.
  const float cellF = cellS / t.aspect;
  const int cx = static_cast<int>(std::floor(t.s / cellS));
  const int cy = static_cast<int>(std::floor(t.f / cellF));
  float coverage = 0.0f;
  // A spot may reach into the next cell, so the neighbours are searched too. Centres keep 0.15 of
  // a cell from their cell's borders and sizes reach 1.3 times radius, so one ring of neighbours
  // suffices for a radius up to about 0.88.
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const uint32_t h = HashPoint(cx + dx, cy + dy, seed);
      const float jx = static_cast<float>(h & 0xffff) / 65535.0f;
      const float jy = static_cast<float>((h >> 16) & 0xffff) / 65535.0f;
      const float size = radius * (0.7f + 0.6f * static_cast<float>((h >> 8) & 0xff) / 255.0f);
      const float sx = (cx + dx + 0.15f + 0.7f * jx) * cellS;
      const float sy = (cy + dy + 0.15f + 0.7f * jy) * cellF;
      // The test is on the spot's centre, not the texel, so spots near the limits stay whole
      // instead of being cut.
      if (sy < f0 || sy > f1) continue;
      const float ds = (t.s - sx) / cellS;
      const float df = (t.f - sy) / cellF;
      const float d = std::sqrt(ds * ds + df * df);
      coverage = std::max(coverage, 1.0f - SmoothStep(size * 0.75f, size, d));
    }
  }
  return coverage;
}

float BodyNoise(const BodyTexel& t, int scale, uint32_t seed) {
  // Multiplying f by the aspect puts both coordinates in units of s, so the noise is not
  // stretched.
  return PeriodicFractal(t.s, t.f * t.aspect, scale, 3, seed);
}

namespace {

constexpr float kTau = 6.2831853f;

float On(PaintAxis axis, const BodyTexel& t) { return axis == PaintAxis::S ? t.s : t.f; }

// One overload per kind of factor; std::visit needs a match for every alternative, so a new kind
// must get its own here. The texel is held by reference and must outlive the object.
struct FactorWeight {
  const BodyTexel& t;

  float operator()(const PaintAmount& amount) const { return amount.value; }
  float operator()(const PaintStep& step) const {
    const float rise = SmoothStep(step.from, step.to, On(step.axis, t));
    return step.falling ? 1.0f - rise : rise;
  }
  float operator()(const PaintBand& band) const {
    // The slope follows s: centre 0.4 with slope 0.1 gives 0.45 at s = 0.5.
    const float centre = band.slope != 0.0f ? band.centre + band.slope * t.s : band.centre;
    return Band(On(band.axis, t), centre, band.halfWidth, band.soft);
  }
  float operator()(const PaintSpots& spots) const {
    return Spots(t, spots.perLength, spots.radius, spots.seed, spots.from, spots.to);
  }
  float operator()(const PaintBars& bars) const {
    return Bars(t, bars.count, bars.from, bars.to, bars.width, bars.fadeBelow);
  }
  float operator()(const PaintWaves& waves) const {
    // Measuring from the apex mirrors the waves about that line, which bends slanted stripes into
    // a V.
    float across = waves.chevron ? std::fabs(t.f - waves.apex) : t.f;
    if (waves.round) across = across * t.aspect;
    float wave = std::sin(kTau * waves.count * (waves.s * t.s + waves.f * across));
    // Folding turns troughs into crests, doubling the stripes, and must precede the step: from and
    // to then apply to 0..1 instead of -1..1.
    if (waves.folded) wave = std::fabs(wave);
    return waves.stepped ? SmoothStep(waves.from, waves.to, wave) : 0.5f + 0.5f * wave;
  }
};

// The product of the factors, taken in order.
float WeightOf(const std::vector<PaintFactor>& factors, const BodyTexel& t) {
  // An empty list gives 1, so such a layer covers fully; one factor of zero hides the layer.
  float weight = 1.0f;
  for (const PaintFactor& factor : factors) weight = weight * PaintWeight(factor, t);
  return weight;
}

}  // namespace

float PaintWeight(const PaintFactor& factor, const BodyTexel& t) {
  return std::visit(FactorWeight{t}, factor);
}

Colour PaintLayers(const std::vector<PaintLayer>& layers, Colour c, const BodyTexel& t) {
  for (const PaintLayer& layer : layers) {
    if (layer.kind == PaintLayer::Kind::Shade) {
      // A Shade layer covers the whole texel: its weight, colour and tint are not read.
      c = Shade(c, 1.0f + layer.shade * BodyNoise(t, layer.noiseScale, layer.noiseSeed));
      continue;
    }
    Colour colour = Hex(layer.colour);
    // The tint alters the layer's own colour first; the layer's weight then decides how much of
    // the result shows.
    if (layer.tinted) colour = Mix(colour, Hex(layer.tint), WeightOf(layer.tintWeight, t));
    c = Mix(c, colour, WeightOf(layer.weight, t));
  }
  return c;
}

Colour PaintBody(const BodyPaint& paint, const BodyTexel& t) {
  // With countershading, colour serves as the back; otherwise it fills the whole body.
  const Colour base = paint.countershade
                          ? Countershade(t.f, Hex(paint.colour), Hex(paint.flank),
                                         Hex(paint.belly), paint.backEdge, paint.bellyEdge,
                                         paint.soft)
                          : Hex(paint.colour);
  return PaintLayers(paint.layers, base, t);
}

}  // namespace datagen
