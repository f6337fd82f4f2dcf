// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Three-component vector in single precision.

#include <cfloat>
#include <cmath>

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

inline Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(const Vec3& a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(const Vec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Scales v to unit length; a zero vector is left unchanged. A vector so short that its squared
// length is subnormal or vanishes, or so long that it overflows, is first scaled by a power of
// two (exactly) into the range where single precision holds the squared length in full:
// without that, components near 1e-22 come out a few percent to tens of percent off unit
// length. Infinite or NaN components give NaN.
inline void Normalize(Vec3& v) {
  float squared = v.x * v.x + v.y * v.y + v.z * v.z;
  if (!(squared >= FLT_MIN && squared <= FLT_MAX)) {
    // 2^100 brings the least subnormal's square above FLT_MIN and keeps three squares of
    // sqrt(FLT_MIN) below FLT_MAX; 2^-100 does the same the other way. A NaN gets 1.
    const float factor = squared < FLT_MIN ? 0x1p100f : squared > FLT_MAX ? 0x1p-100f : 1.0f;
    v.x *= factor;
    v.y *= factor;
    v.z *= factor;
    squared = v.x * v.x + v.y * v.y + v.z * v.z;
  }
  const float length = std::sqrt(squared);
  if (length == 0.0f) return;
  const float inverse = 1.0f / length;
  v.x *= inverse;
  v.y *= inverse;
  v.z *= inverse;
}
