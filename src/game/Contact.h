// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Whether two fish touch: the one pairwise test of the game, used by the collision pass and by
// the placement of new fish. Each fish counts as the ellipsoid inscribed in its current
// model-space box, carried into the world by its transform.

#include "geometry/BoundingSphere.h"
#include "geometry/Vec3.h"

class ModelInstance;

// What the contact test works out of one fish, kept for the many pairs a pass over many fish
// tries: the world sphere at once, the rest the first time a pair gets past the spheres. The
// fish must not move, turn, resize or change its box while its shape is in use.
class ContactShape {
 public:
  explicit ContactShape(const ModelInstance& fish);

  // The sphere of the fish's current box carried into the world: what Collide tries first.
  const BoundingSphere& sphere() const { return worldSphere; }

 private:
  friend bool Collide(const ContactShape& a, const ContactShape& b);
  void Complete() const;

  const ModelInstance* fish;
  BoundingSphere worldSphere;
  // Worked out on first need: the ellipsoid in model space (its centre in the world is the
  // sphere's), and the inverse transform's matrix without its constant bottom row (columns of
  // three, translation last), which is all the test reads of it.
  mutable bool complete = false;
  mutable Vec3 centre;
  mutable Vec3 semiAxes;
  mutable float toModel[12];
};

// True when a and b touch. Pairs whose bounding spheres do not overlap (touching spheres
// included) are rejected without a square root or an inverse transform; the rest are decided by
// how much of the segment between the two box centres lies inside each ellipsoid. Changes
// nothing.
bool Collide(const ModelInstance& a, const ModelInstance& b);

// The same on shapes made of the two fish.
bool Collide(const ContactShape& a, const ContactShape& b);

// ContactShape(fish).sphere().
BoundingSphere WorldSphere(const ModelInstance& fish);
