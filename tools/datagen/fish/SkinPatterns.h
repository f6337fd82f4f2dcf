// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Building blocks of the fish skins' body patterns, in the body's own coordinates (s from the
// nose to the tail base, f from the back to the belly; see BodyTexel).

#include "fish/FishDesign.h"
#include "pictures/Canvas.h"

#include <cstdint>
#include <vector>

namespace datagen {

// 0 below edge0, 1 above edge1, a smooth step between.
float SmoothStep(float edge0, float edge1, float x);
// The colour with r, g and b multiplied by factor (clipped at 1); alpha kept.
Colour Shade(const Colour& c, float factor);

// A dark back shading over the flank into a light belly: back until backEdge, belly from
// bellyEdge, each blended over a soft band.
Colour Countershade(float f, const Colour& back, const Colour& flank, const Colour& belly,
                    float backEdge = 0.32f, float bellyEdge = 0.68f, float soft = 0.1f);

// Coverage 0..1 of count vertical bars spread between s0 and s1, each width (in s) wide,
// fading out below fadeBelow on the flank.
float Bars(const BodyTexel& t, int count, float s0, float s1, float width, float fadeBelow = 0.75f);

// Coverage of a band along the body centred on f = centre with the given half-width.
float Band(float f, float centre, float halfWidth, float soft = 0.02f);

// Coverage of round spots scattered over the body on a jittered grid, about perLength spots
// along the body; radius as a share of the grid cell; only where f lies in f0..f1.
float Spots(const BodyTexel& t, float perLength, float radius, uint32_t seed, float f0 = 0.0f,
            float f1 = 1.0f);

// Smooth noise about -1..1 over the body; scale is roughly the number of blobs along it.
float BodyNoise(const BodyTexel& t, int scale, uint32_t seed);

// The weight of one factor of a paint layer at the texel.
float PaintWeight(const PaintFactor& factor, const BodyTexel& t);
// The colour c with the layers laid over it in order, at the texel.
Colour PaintLayers(const std::vector<PaintLayer>& layers, Colour c, const BodyTexel& t);
// The body paint's colour at the texel: its base, then its layers.
Colour PaintBody(const BodyPaint& paint, const BodyTexel& t);

}  // namespace datagen
