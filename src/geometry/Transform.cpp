// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "geometry/Transform.h"

#include <cmath>

// Changes to rotation or scale only set dirty bits here, and GetMatrix rebuilds the cached
// elements at the next read. Vectors and points go through that cache, while translation is read
// and written directly in elements 12-14.
void Transform::Rotate(const Vec3& axis, float radians) {
  // Quaternions take half the angle: a half turn about z gives (0, 0, 1, 0).
  const float half = radians * 0.5f;
  const float s = std::sin(half);
  rotation = QuaternionMultiply(rotation, {s * axis.x, s * axis.y, s * axis.z, std::cos(half)});
  dirty |= RotationChanged | ScaleChanged;
}

const float* Transform::GetMatrix() {
  if (dirty == 0) return matrix;
  QuaternionToMatrix(rotation, matrix);
  // The scale multiplies freshly written rotation elements, so it never accumulates over rebuilds.
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 3; ++row) matrix[column * 4 + row] *= scale;
  dirty = 0;
  return matrix;
}

Vec3 Transform::TransformVector(const Vec3& v) {
  const float* m = GetMatrix();
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z,  //
          m[1] * v.x + m[5] * v.y + m[9] * v.z,  //
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Vec3 Transform::TransformPoint(const Vec3& p) {
  const Vec3 turned = TransformVector(p);
  return {turned.x + matrix[12], turned.y + matrix[13], turned.z + matrix[14]};
}

void Transform::InverseOf(const Transform& source) {
  // Read before anything is written: source may be this transform.
  const Vec3 backwards = {-source.matrix[12], -source.matrix[13], -source.matrix[14]};
  rotation = QuaternionInverse(source.rotation);
  scale = 1.0f / source.scale;
  dirty |= RotationChanged | ScaleChanged;
  // Needs the new rotation, scale and dirty bits set first, or a stale cache would be used.
  // Unrotated, scale 2 and translation (4, 0, 0) invert to 0.5 and (-2, 0, 0).
  const Vec3 translation = TransformVector(backwards);
  matrix[12] = translation.x;
  matrix[13] = translation.y;
  matrix[14] = translation.z;
}

Transform Compose(const Transform& outer, const Transform& inner) {
  // A copy, so that a const outer can still have its matrix built.
  Transform placing = outer;
  const Vec3 translation =
      placing.TransformPoint({inner.matrix[12], inner.matrix[13], inner.matrix[14]});
  // Starts dirty, so its first GetMatrix builds the rotation and scale assigned below.
  Transform composed;
  composed.rotation = QuaternionMultiply(outer.rotation, inner.rotation);
  composed.scale = outer.scale * inner.scale;
  composed.matrix[12] = translation.x;
  composed.matrix[13] = translation.y;
  composed.matrix[14] = translation.z;
  return composed;
}
