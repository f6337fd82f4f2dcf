// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Axis-aligned box in a model's own coordinates.

#include "geometry/Vec3.h"

struct BoundingBox {
  float minX = 0.0f, minY = 0.0f, minZ = 0.0f;
  float maxX = 0.0f, maxY = 0.0f, maxZ = 0.0f;

  // Half the box's extent along each axis: (max - min) x 0.5.
  Vec3 HalfExtents() const {
    return {(maxX - minX) * 0.5f, (maxY - minY) * 0.5f, (maxZ - minZ) * 0.5f};
  }
  // The middle of the box: min + the half-extents on each axis.
  Vec3 Centre() const { return Vec3{minX, minY, minZ} + HalfExtents(); }
};
