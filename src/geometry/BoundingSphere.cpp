// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "geometry/BoundingSphere.h"

#include <algorithm>

BoundingSphere BoundingSphere::FromBox(const BoundingBox& box) {
  const Vec3 half = box.HalfExtents();
  BoundingSphere sphere;
  sphere.center = box.Centre();
  sphere.radius = std::max({half.x, half.y, half.z});
  return sphere;
}

BoundingSphere BoundingSphere::TransformedBy(const Transform& transform) const {
  // A copy, so that a const transform can still have its matrix built.
  Transform placing = transform;
  BoundingSphere moved;
  moved.center = placing.TransformPoint(center);
  moved.radius = radius * transform.scale;
  return moved;
}
