// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Rigid transform with uniform scale: rotation, then scale, then translation. The 4 x 4 matrix is
// column-major in the OpenGL order (element = column × 4 + row). Its translation, elements 12-14,
// is the transform's only copy of the position and always valid: movers add to it directly. The
// rotation-and-scale part, elements 0-2, 4-6 and 8-10, is a cache of rotation × scale rebuilt on
// the next read whenever dirty is set, so whoever assigns rotation or scale must set the matching
// bit. Elements 3, 7 and 11 stay 0 and element 15 stays 1.

#include <cstdint>

#include "geometry/Quaternion.h"
#include "geometry/Vec3.h"

struct Transform {
  static constexpr uint8_t RotationChanged = 1;
  static constexpr uint8_t ScaleChanged = 2;

  Quaternion rotation;  // expected to stay of unit length; nothing renormalises it
  float scale = 1.0f;   // the absolute uniform scale, not a pending factor
  float matrix[16] = {1.0f, 0.0f, 0.0f, 0.0f,  //
                      0.0f, 1.0f, 0.0f, 0.0f,  //
                      0.0f, 0.0f, 1.0f, 0.0f,  //
                      0.0f, 0.0f, 0.0f, 1.0f};
  uint8_t dirty = RotationChanged | ScaleChanged;

  // Turns by radians about a unit axis of this transform's own frame, before the old rotation.
  void Rotate(const Vec3& axis, float radians);

  // The up-to-date 16 floats, ready to be multiplied onto an OpenGL modelview matrix.
  const float* GetMatrix();

  // v turned and scaled, without the translation.
  Vec3 TransformVector(const Vec3& v);

  // p turned, scaled and translated.
  Vec3 TransformPoint(const Vec3& p);

  // Makes this the inverse of source (source may be this transform itself).
  void InverseOf(const Transform& source);
};

// The transform that applies inner first, then outer.
Transform Compose(const Transform& outer, const Transform& inner);
