// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "game/Contact.h"

#include <cmath>

#include "assets/ModelInstance.h"
#include "geometry/Transform.h"

namespace {

// The fraction of the segment from the fish's centre to target (a world point) that lies inside
// the fish's ellipsoid. Worked out in the fish's model space, where the ellipsoid is scaled to
// the unit sphere: the segment leaves it where its parameter reaches 1 / |q|, and affine maps
// keep that fraction. A target at the centre gives infinity. toModel is applied in the order
// Transform::TransformPoint works, so the result is the same to the last bit.
float InsideFraction(const float* m, const Vec3& centre, const Vec3& semiAxes,
                     const Vec3& target) {
  const Vec3 p = {(m[0] * target.x + m[3] * target.y + m[6] * target.z) + m[9],
                  (m[1] * target.x + m[4] * target.y + m[7] * target.z) + m[10],
                  (m[2] * target.x + m[5] * target.y + m[8] * target.z) + m[11]};
  const Vec3 q = {(p.x - centre.x) / semiAxes.x, (p.y - centre.y) / semiAxes.y,
                  (p.z - centre.z) / semiAxes.z};
  return std::sqrt(1.0f / Dot(q, q));
}

}  // namespace

ContactShape::ContactShape(const ModelInstance& fish) : fish(&fish), worldSphere(WorldSphere(fish)) {}

void ContactShape::Complete() const {
  if (complete) return;
  // The ellipsoid inscribed in the box: the box centre, the half-extents as semi-axes.
  semiAxes = fish->box.HalfExtents();
  centre = fish->box.Centre();
  Transform inverse;
  inverse.InverseOf(fish->transform);
  const float* matrix = inverse.GetMatrix();
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 3; ++row) toModel[column * 3 + row] = matrix[column * 4 + row];
  complete = true;
}

BoundingSphere WorldSphere(const ModelInstance& fish) {
  return BoundingSphere::FromBox(fish.box).TransformedBy(fish.transform);
}

bool Collide(const ModelInstance& a, const ModelInstance& b) {
  return Collide(ContactShape(a), ContactShape(b));
}

bool Collide(const ContactShape& a, const ContactShape& b) {
  if (!Overlaps(a.worldSphere, b.worldSphere)) return false;
  a.Complete();
  b.Complete();
  // b's centre (its sphere's: the box centre carried into the world) inside a's ellipsoid
  // settles it before b's side is worked out.
  const float insideA = InsideFraction(a.toModel, a.centre, a.semiAxes, b.worldSphere.center);
  if (insideA > 1.0f) return true;
  const float insideB = InsideFraction(b.toModel, b.centre, b.semiAxes, a.worldSphere.center);
  return insideA + insideB > 1.0f;
}
