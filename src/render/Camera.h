// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The one fixed camera: where the eye is, the look-at and projection matrices it draws with,
// and the frustum in world space; and what it sees of an instance, for the demo's report.

#include "geometry/Plane.h"
#include "geometry/Transform.h"
#include "geometry/Vec3.h"

class ModelInstance;

class Camera {
 public:
  // Puts the eye at eye, looking at the origin with +y up, and derives the six world-space
  // frustum planes from the projection in force now.
  void LookFrom(const Vec3& eye);

  // True when the sphere with this world-space centre and radius is not wholly outside any
  // frustum plane; a sphere exactly touching a plane from outside still counts as inside.
  bool SphereInFrustum(const Vec3& center, float radius) const;

  // True when instance, placed under world, is in sight: its bounding sphere passes the
  // frustum test the renderer culls with (whether culling is on or not), and its centre is near
  // enough to the eye for the fog to leave at least minVisibility of its colour.
  bool InSight(const ModelInstance& instance, const Transform& world, float minVisibility) const;

  // The share of the window that instance, placed under world, covers: its triangles at the
  // nearest whole frame of its animation, projected as the camera draws them and laid on a grid
  // of ShareGridWidth x ShareGridHeight cells (a cell counts when its centre is covered).
  static constexpr int ShareGridWidth = 200;
  static constexpr int ShareGridHeight = 150;
  float ScreenShare(const ModelInstance& instance, const Transform& world) const;

  Vec3 eyePosition;                 // world space; the camera looks at the origin
  float viewMatrix[16] = {};        // column-major look-at matrix of eyePosition
  float projectionMatrix[16] = {};  // column-major, the projection in force at LookFrom
  Plane frustumPlanes[6];           // world space: left, right, bottom, top, near, far; unit normals
};
