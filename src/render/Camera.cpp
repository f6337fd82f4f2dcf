// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "render/Camera.h"

#include <epoxy/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "assets/ModelInstance.h"
#include "geometry/BoundingSphere.h"
#include "render/MatrixProduct.h"
#include "render/SceneLighting.h"

namespace {

// Row i of the column-major matrix m as a plane (a, b, c, d).
Plane Row(const float m[16], int i) { return {m[i], m[4 + i], m[8 + i], m[12 + i]}; }

// The plane p + sign x q, normalised.
Plane NormalizedSum(const Plane& p, const Plane& q, float sign) {
  // A point inside the clip volume has -w <= x <= w, so w + x and w - x are both at least 0 there.
  // Each sum is therefore a plane whose value is positive on the inner side.
  Plane result{p.a + sign * q.a, p.b + sign * q.b, p.c + sign * q.c, p.d + sign * q.d};
  // With a unit normal, the plane's value at a point is a distance in world units, which
  // SphereInFrustum compares directly with a radius.
  NormalizePlane(result);
  return result;
}

}  // namespace

// Uses GL's matrix stacks as a calculator, so it needs a current context with the frame's
// projection already loaded. Both stacks are restored, but the matrix mode is left at
// GL_MODELVIEW. The eye must not lie on the y axis: the view direction would then be parallel to
// the up vector and gluLookAt would have no sideways axis.
void Camera::LookFrom(const Vec3& eye) {
  eyePosition = eye;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  gluLookAt(eye.x, eye.y, eye.z, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
  glGetFloatv(GL_MODELVIEW_MATRIX, viewMatrix);
  glPopMatrix();

  float m[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projectionMatrix);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  // glMultMatrixf multiplies on the right, so the top of the stack becomes P x V; the pop below
  // brings back the plain projection.
  glMultMatrixf(viewMatrix);
  glGetFloatv(GL_PROJECTION_MATRIX, m);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);

  // Planes of the clip volume of P x V, so they live in the space the eye position is given in.
  const Plane x = Row(m, 0), y = Row(m, 1), z = Row(m, 2), w = Row(m, 3);
  // The order is left, right, bottom, top, near, far: the plus sign gives the side at -w, the
  // minus sign the side at +w.
  frustumPlanes[0] = NormalizedSum(w, x, 1.0f);
  frustumPlanes[1] = NormalizedSum(w, x, -1.0f);
  frustumPlanes[2] = NormalizedSum(w, y, 1.0f);
  frustumPlanes[3] = NormalizedSum(w, y, -1.0f);
  frustumPlanes[4] = NormalizedSum(w, z, 1.0f);
  frustumPlanes[5] = NormalizedSum(w, z, -1.0f);
}

bool Camera::SphereInFrustum(const Vec3& center, float radius) const {
  for (const Plane& p : frustumPlanes) {
    // The left side is the centre's signed distance, negative outside. With radius 2, a centre at
    // -2 passes and one at -2.5 is rejected. Since planes are tested one at a time, a sphere
    // outside near a corner can still pass.
    if (p.a * center.x + p.b * center.y + p.c * center.z + p.d < -radius) return false;
  }
  return true;
}

bool Camera::InSight(const ModelInstance& instance, const Transform& world,
                       float minVisibility) const {
  Transform composed = Compose(world, instance.transform);
  const BoundingSphere sphere = BoundingSphere::FromBox(instance.box).TransformedBy(composed);
  if (!SphereInFrustum(sphere.center, sphere.radius)) return false;
  const Vec3 offset = sphere.center - eyePosition;
  // The fog distance is the straight line from the eye to the sphere's centre, not the depth along
  // the view direction.
  return SceneLighting::FogVisibility(std::sqrt(Dot(offset, offset))) >= minVisibility;
}

float Camera::ScreenShare(const ModelInstance& instance, const Transform& world) const {
  const Model& model = *instance.model;
  // Without this, a model with no frames would index frames[-1] below.
  if (model.frameCount < 1 || model.triangleCount < 1) return 0.0f;
  // Rounds to the nearest frame and stops at the last rather than wrapping: of 10 frames, 2.5
  // gives 3, and 9.6 gives 10, cut to 9.
  const int frameIndex = std::min(static_cast<int>(instance.frame + 0.5f), model.frameCount - 1);
  const float* frame = model.frames[frameIndex].vertices.get();
  Transform composed = Compose(world, instance.transform);
  const float* object = composed.GetMatrix();
  // Clip space = projection x view x object; column-major products.
  float viewObject[16], clip[16];
  MultiplyMatrices(viewMatrix, object, viewObject);
  MultiplyMatrices(projectionMatrix, viewObject, clip);

  // Every drawn vertex in grid coordinates; vertices behind the eye are marked and their
  // triangles skipped.
  const int drawn = model.DrawnVertexCount();
  std::vector<float> gx(static_cast<size_t>(drawn)), gy(static_cast<size_t>(drawn));
  std::vector<uint8_t> behind(static_cast<size_t>(drawn), 0);
  for (int v = 0; v < drawn; ++v) {
    // Vertices past vertexCount are duplicates that take their position from a source vertex: with
    // vertexCount 100, v = 103 reads the source at entry 3.
    const int base = v < model.vertexCount ? v : model.extraVertexSources[v - model.vertexCount];
    // The position is the three floats that start at offset 3 of each vertex.
    const float* p = frame + base * FloatsPerVertex + 3;
    float c[4];
    for (int row = 0; row < 4; ++row)
      c[row] = clip[row] * p[0] + clip[4 + row] * p[1] + clip[8 + row] * p[2] + clip[12 + row];
    // Also keeps the division below from a zero w, or a negative one that would mirror the point.
    // A triangle with even one such corner is dropped whole, so an instance reaching past the eye
    // gets a smaller share.
    if (c[3] <= 1e-4f) {
      behind[static_cast<size_t>(v)] = 1;
      continue;
    }
    // Maps -1..1 to 0..200 cells, so 0 lands at 100. Points outside the window keep coordinates
    // outside the grid.
    gx[static_cast<size_t>(v)] = (c[0] / c[3] * 0.5f + 0.5f) * ShareGridWidth;
    gy[static_cast<size_t>(v)] = (c[1] / c[3] * 0.5f + 0.5f) * ShareGridHeight;
  }

  // A flag per cell rather than a running count, so overlapping triangles count a cell once.
  std::vector<uint8_t> covered(ShareGridWidth * ShareGridHeight, 0);
  for (int t = 0; t < model.triangleCount; ++t) {
    const uint16_t* corner = &model.indices[static_cast<size_t>(t) * 3];
    if (behind[corner[0]] || behind[corner[1]] || behind[corner[2]]) continue;
    const float x0 = gx[corner[0]], y0 = gy[corner[0]];
    const float x1 = gx[corner[1]], y1 = gy[corner[1]];
    const float x2 = gx[corner[2]], y2 = gy[corner[2]];
    // Twice the signed area. Zero means the triangle is seen edge-on or has collapsed; it covers
    // nothing and would be divided by below.
    const float area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
    if (area == 0.0f) continue;
    // The triangle's box, cut to the grid. One wholly to the right, say from 210 to 220, gives
    // left 210 and right 199, so the loops do not run.
    const int left = std::max(0, static_cast<int>(std::floor(std::min({x0, x1, x2}))));
    const int right = std::min(ShareGridWidth - 1, static_cast<int>(std::max({x0, x1, x2})));
    const int bottom = std::max(0, static_cast<int>(std::floor(std::min({y0, y1, y2}))));
    const int top = std::min(ShareGridHeight - 1, static_cast<int>(std::max({y0, y1, y2})));
    for (int y = bottom; y <= top; ++y)
      for (int x = left; x <= right; ++x) {
        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        // Both windings count: the outline matters, not which side faces the camera.
        const float e0 = ((x1 - x0) * (py - y0) - (px - x0) * (y1 - y0)) / area;
        // Dividing by the signed area makes all three values positive inside for either winding. A
        // centre exactly on an edge counts as covered.
        const float e1 = ((x2 - x1) * (py - y1) - (px - x1) * (y2 - y1)) / area;
        const float e2 = ((x0 - x2) * (py - y2) - (px - x2) * (y0 - y2)) / area;
        if (e0 >= 0.0f && e1 >= 0.0f && e2 >= 0.0f) covered[static_cast<size_t>(y) * ShareGridWidth + x] = 1;
      }
  }
  size_t count = 0;
  for (uint8_t cell : covered) count += cell;
  // With 30000 cells in the grid, 3000 covered ones give 0.1.
  return static_cast<float>(count) / static_cast<float>(covered.size());
}
