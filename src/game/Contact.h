#pragma once
// Whether two fish touch: the one pairwise test of the game, used by the collision pass and by
// the placement of new fish. Each fish counts as the ellipsoid inscribed in its current
// model-space box, carried into the world by its transform.

#include "geometry/BoundingSphere.h"

class ModelInstance;

// True when a and b touch. Pairs whose bounding spheres do not overlap (touching spheres
// included) are rejected without a square root or an inverse transform; the rest are decided by
// how much of the segment between the two box centres lies inside each ellipsoid. Changes
// nothing.
bool Collide(const ModelInstance& a, const ModelInstance& b);

// The same with both fish's WorldSphere already worked out, as passes over many fish keep them.
bool Collide(const ModelInstance& a, const BoundingSphere& aSphere, const ModelInstance& b,
             const BoundingSphere& bSphere);

// The sphere of the fish's current box carried into the world: what Collide tries first.
BoundingSphere WorldSphere(const ModelInstance& fish);
