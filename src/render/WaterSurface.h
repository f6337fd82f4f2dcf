// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The underside of the sea's surface: a bright sheet at the top of the water, seen only from
// below, laid with the caustic images so that it ripples and drifts as the light on the floor
// does. It shows where the sea ends when the player looks or swims up.

#include <epoxy/gl.h>

#include <cstdint>
#include <functional>

namespace WaterSurface {

// Cells along each side: fixed-function fog is worked out at the vertices, so the sheet needs
// vertices near the eye for the fog to follow the distance (as the floor does).
constexpr int Cells = 24;

// Whether the sphere of this centre and radius, in the sheet's coordinates, may be in sight.
using InSight = std::function<bool(float x, float y, float z, float radius)>;

// Draws the cells of the sheet at height y, from -halfSize to +halfSize in x and z, that inSight
// does not leave out, facing down, with the current modelview, unlit and fogged, caustic (0 for
// none) on texture unit 0 scrolled by shift and rippling with nowMs, as bright as the water of
// colour fog lets the light through (dim over dark water). Leaves the fixed-function state as it
// found it; touches nothing when no cell is in sight.
void Draw(float y, float halfSize, GLuint caustic, float shift, uint32_t nowMs,
          const float fog[3], const InSight& inSight);

}  // namespace WaterSurface
