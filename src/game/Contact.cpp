#include "game/Contact.h"

#include <cmath>

#include "assets/ModelInstance.h"

namespace {

// The ellipsoid inscribed in a model-space box: the box centre, the half-extents as semi-axes.
struct Ellipsoid {
  Vec3 centre;
  Vec3 semiAxes;
};

Ellipsoid InscribedEllipsoid(const BoundingBox& box) {
  return {box.Centre(), box.HalfExtents()};
}

Vec3 WorldCentre(const ModelInstance& fish, const Ellipsoid& shape) {
  // A copy, so that a const instance can still have its matrix built.
  Transform placing = fish.transform;
  return placing.TransformPoint(shape.centre);
}

// The fraction of the segment from the fish's centre to target (a world point) that lies inside
// the fish's ellipsoid. Worked out in the fish's model space, where the ellipsoid is scaled to
// the unit sphere: the segment leaves it where its parameter reaches 1 / |q|, and affine maps
// keep that fraction. A target at the centre gives infinity.
float InsideFraction(const ModelInstance& fish, const Ellipsoid& shape, const Vec3& target) {
  Transform toModel;
  toModel.InverseOf(fish.transform);
  const Vec3 p = toModel.TransformPoint(target);
  const Vec3 q = {(p.x - shape.centre.x) / shape.semiAxes.x,
                  (p.y - shape.centre.y) / shape.semiAxes.y,
                  (p.z - shape.centre.z) / shape.semiAxes.z};
  return std::sqrt(1.0f / Dot(q, q));
}

}  // namespace

BoundingSphere WorldSphere(const ModelInstance& fish) {
  return BoundingSphere::FromBox(fish.box).TransformedBy(fish.transform);
}

bool Collide(const ModelInstance& a, const ModelInstance& b) {
  return Collide(a, WorldSphere(a), b, WorldSphere(b));
}

bool Collide(const ModelInstance& a, const BoundingSphere& aSphere, const ModelInstance& b,
             const BoundingSphere& bSphere) {
  if (!Overlaps(aSphere, bSphere)) return false;
  const Ellipsoid shapeA = InscribedEllipsoid(a.box);
  const Ellipsoid shapeB = InscribedEllipsoid(b.box);
  // b's centre inside a's ellipsoid settles it before b's side is worked out.
  const float insideA = InsideFraction(a, shapeA, WorldCentre(b, shapeB));
  if (insideA > 1.0f) return true;
  const float insideB = InsideFraction(b, shapeB, WorldCentre(a, shapeA));
  return insideA + insideB > 1.0f;
}
