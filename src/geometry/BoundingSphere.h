// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Sphere around a model, the cheap first test of collision and culling.

#include "geometry/BoundingBox.h"
#include "geometry/Transform.h"
#include "geometry/Vec3.h"

struct BoundingSphere {
  Vec3 center;
  float radius = 0.0f;

  // The sphere at the box's centre whose radius is the box's largest half-extent: it touches the
  // middles of the longest faces and leaves the corners outside.
  static BoundingSphere FromBox(const BoundingBox& box);

  // This sphere carried by transform: centre as a point, radius times its scale.
  BoundingSphere TransformedBy(const Transform& transform) const;
};

// True when the spheres' interiors intersect; spheres that merely touch do not overlap.
inline bool Overlaps(const BoundingSphere& a, const BoundingSphere& b) {
  const Vec3 between = b.center - a.center;
  const float reach = a.radius + b.radius;
  return reach * reach > Dot(between, between);
}
