#include "geometry/BoundingSphere.h"

#include <algorithm>

BoundingSphere BoundingSphere::FromBox(const BoundingBox& box) {
  const Vec3 half = {(box.maxX - box.minX) * 0.5f, (box.maxY - box.minY) * 0.5f,
                     (box.maxZ - box.minZ) * 0.5f};
  BoundingSphere sphere;
  sphere.center = {box.minX + half.x, box.minY + half.y, box.minZ + half.z};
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

bool Overlaps(const BoundingSphere& a, const BoundingSphere& b) {
  const Vec3 between = b.center - a.center;
  const float reach = a.radius + b.radius;
  return reach * reach > Dot(between, between);
}
