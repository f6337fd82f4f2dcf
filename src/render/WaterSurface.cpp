// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "render/WaterSurface.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The sheet's colour over the game's own water (0, 0.375, 0.5): the sky's light through it, this
// much above the water's colour, and the bright lines of the caustic pattern, as ripples, this
// much above that. Darker water lets less of both through.
constexpr float SkyAboveWater[3] = {0.42f, 0.305f, 0.28f};
constexpr float RipplesAboveSky = 0.6f;
// The green and blue of the game's own water, against which another water's light is measured.
constexpr float OwnWaterLight = 0.875f;
// One repeat of the caustic image across this many world units.
constexpr float RepeatUnits = 90.0f;
// The ripple: how far the pattern sways, in repeats, and how quickly.
constexpr float RippleReach = 0.04f;
constexpr float RippleRate = 0.0011f;  // radians per millisecond
constexpr float RippleWave = 0.02f;    // radians per world unit

void Corner(float x, float y, float z, float shift, float time) {
  const float sway = RippleReach * std::sin(RippleWave * z + time);
  glTexCoord2f(x / RepeatUnits + shift + sway, z / RepeatUnits + sway);
  glVertex3f(x, y, z);
}

}  // namespace

namespace WaterSurface {

void Draw(float y, float halfSize, GLuint caustic, float shift, uint32_t nowMs,
          const float fog[3], const InSight& inSight) {
  const float step = 2.0f * halfSize / static_cast<float>(Cells);
  // Most of the sheet lies behind or above the view: only the cells in sight are sent.
  const float radius = step * 0.70711f;
  std::vector<int> shown;
  for (int cell = 0; cell < Cells * Cells; ++cell) {
    const float x = -halfSize + step * (static_cast<float>(cell % Cells) + 0.5f);
    const float z = -halfSize + step * (static_cast<float>(cell / Cells) + 0.5f);
    if (inSight(x, y, z, radius)) shown.push_back(cell);
  }
  if (shown.empty()) return;
  // The lighting bit too: with colour tracking on, the sheet's colour would become the fish's
  // material.
  // Drawn first, over nothing but the cleared window, and in front of nothing: its depths are
  // neither tested nor kept, a software renderer's work saved on every pixel.
  glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT |
               GL_DEPTH_BUFFER_BIT);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_LIGHTING);
  glDisable(GL_COLOR_MATERIAL);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, caustic);
  const float light = std::min(std::max((fog[1] + fog[2]) / OwnWaterLight, 0.1f), 1.5f);
  float sky[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  float ripples[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  for (int c = 0; c < 3; ++c) {
    sky[c] = std::min(fog[c] + SkyAboveWater[c] * light, 1.0f);
    ripples[c] = std::min(sky[c] + RipplesAboveSky * light, 1.0f);
  }
  // The sky's colour where the image is dark, the ripples' where it is bright.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, ripples);
  glColor4fv(sky);
  const float time = RippleRate * static_cast<float>(nowMs % 5711953u);
  glBegin(GL_QUADS);
  for (int cell : shown) {
    const float x0 = -halfSize + step * static_cast<float>(cell % Cells);
    const float z0 = -halfSize + step * static_cast<float>(cell / Cells);
    const float x1 = x0 + step;
    const float z1 = z0 + step;
    // Counter-clockwise seen from below, so back-face culling keeps the underside.
    Corner(x0, y, z0, shift, time);
    Corner(x1, y, z0, shift, time);
    Corner(x1, y, z1, shift, time);
    Corner(x0, y, z1, shift, time);
  }
  glEnd();
  glPopAttrib();
}

}  // namespace WaterSurface
