// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The pieces of an underwater scene: water, light from above, bubbles, drifting specks, the
// sea bed and what grows on it.

#include "pictures/Canvas.h"
#include "pictures/Random.h"

namespace datagen {

struct Region {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
};

// Fills the canvas with water, shallow colour at the top to deep at the bottom, with a faint
// cloudy variation so it does not look flat.
void PaintWater(Canvas& canvas, const Colour& shallow, const Colour& deep, uint32_t seed);
// Shafts of sunlight fanning down from a point above the top edge, fading with depth; reach is
// the fraction of the height they get through.
void PaintLightRays(Canvas& canvas, float sourceX, int rays, float strength, float reach,
                    const Colour& light, uint32_t seed);
// A soft round glow of light.
void PaintGlow(Canvas& canvas, float x, float y, float radius, const Colour& light, float strength);
// One bubble: a faint body, a bright rim and a highlight; squash < 1 makes it flatter, for
// pictures that the game draws stretched vertically.
void DrawBubble(Canvas& canvas, float x, float y, float radius, float opacity, float squash = 1);
// A rising trail of bubbles, largest at the top.
void DrawBubbleTrail(Canvas& canvas, Random& random, float x, float y, int count, float size,
                     float squash = 1);
// Bubbles scattered over the region, smaller ones more often.
void ScatterBubbles(Canvas& canvas, Random& random, const Region& region, int count,
                    float maxRadius, float squash = 1);
// Tiny specks drifting in the water.
void ScatterSpecks(Canvas& canvas, Random& random, const Region& region, int count,
                   const Colour& colour);
// Rolling sand hills from about surfaceY down to the bottom edge, with pebbles.
void PaintSeabed(Canvas& canvas, Random& random, float surfaceY, float hilliness, const Colour& top,
                 const Colour& bottom);
// A swaying strand of sea grass from its root upwards.
void DrawSeaweed(Canvas& canvas, float x, float y, float height, float width, float sway,
                 float phase, const Colour& colour);
// A kelp stalk with leaves along it.
void DrawKelp(Canvas& canvas, Random& random, float x, float y, float height, const Colour& colour);
// A branching coral from its foot upwards.
void DrawCoral(Canvas& canvas, Random& random, float x, float y, float size, const Colour& colour);
// A round rock with shading.
void DrawRock(Canvas& canvas, float x, float y, float width, float height, const Colour& colour);
// Darkens the region towards its edges; strength 0..1.
void Vignette(Canvas& canvas, const Region& region, float strength);

}  // namespace datagen
