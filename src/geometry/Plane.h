// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Plane a·x + b·y + c·z + d = 0 in single precision; the renderer's frustum is six of these.

#include <cmath>

struct Plane {
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  float d = 0.0f;
};

// Scales p so that (a, b, c) has unit length, making a·x + b·y + c·z + d the signed distance of
// (x, y, z); a plane with a zero normal is left unchanged.
inline void NormalizePlane(Plane& p) {
  const float length = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
  if (length == 0.0f) return;
  const float inverse = 1.0f / length;
  p.a *= inverse;
  p.b *= inverse;
  p.c *= inverse;
  p.d *= inverse;
}
