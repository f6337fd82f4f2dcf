// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Rotation quaternion in single precision.

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;  // (0, 0, 0, 1) is no rotation
};

// The Hamilton product p * q; as rotations it applies q first, then p.
inline Quaternion QuaternionMultiply(const Quaternion& p, const Quaternion& q) {
  return {p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y,
          p.w * q.y + p.y * q.w + p.z * q.x - p.x * q.z,
          p.w * q.z + p.z * q.w + p.x * q.y - p.y * q.x,
          p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z};
}

// The multiplicative inverse, conjugate over squared norm; (0, 0, 0, 0) for the zero quaternion.
inline Quaternion QuaternionInverse(const Quaternion& q) {
  const float norm = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (norm == 0.0f) return {0.0f, 0.0f, 0.0f, 0.0f};
  const float f = -1.0f / norm;
  return {q.x * f, q.y * f, q.z * f, -q.w * f};
}

// Writes the rotation of q into elements 0-2, 4-6 and 8-10 of the column-major 4 x 4 matrix m,
// leaving the other seven alone. q is taken to be of unit length and is not normalised.
inline void QuaternionToMatrix(const Quaternion& q, float m[16]) {
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float xw = q.x * q.w, yw = q.y * q.w, zw = q.z * q.w;
  m[0] = 1.0f - 2.0f * (yy + zz);
  m[1] = 2.0f * (xy + zw);
  m[2] = 2.0f * (xz - yw);
  m[4] = 2.0f * (xy - zw);
  m[5] = 1.0f - 2.0f * (xx + zz);
  m[6] = 2.0f * (yz + xw);
  m[8] = 2.0f * (xz + yw);
  m[9] = 2.0f * (yz - xw);
  m[10] = 1.0f - 2.0f * (xx + yy);
}
