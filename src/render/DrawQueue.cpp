// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "render/DrawQueue.h"

#include <algorithm>
#include <cmath>

#include "assets/DetailLevels.h"
#include "assets/ModelInstance.h"
#include "geometry/BoundingSphere.h"
#include "platform/WorkerPool.h"
#include "render/Camera.h"
#include "render/MatrixProduct.h"

// Culls, sizes and draws a frame's instances in list order, sharing the costly preparation among
// threads when coverage culling is on. BeginFrame must come first, because the placing, sizing and
// drawing steps read the switches and GL state it captures. DrawAll collects the surviving
// instances in placed_, then passes them to the caller's callback on the calling thread while
// workers prepare later ones. Hand draws an instance and counts it; HandAgain relies on Hand
// having drawn the same one before.
DrawQueue::DrawQueue() = default;

// Defined here because the header only declares WorkerPool, and the unique_ptr needs the complete
// type to delete it.
DrawQueue::~DrawQueue() = default;

void DrawQueue::BeginFrame(bool coverageCulling, bool detailLevels) {
  instanceTriangles_ = handedOverTriangles_ = 0;
  coverageCulling_ = coverageCulling;
  detailLevels_ = detailLevels;
  // With both switches off DrawAll uses none of the state below, so the GL queries are skipped and
  // the members keep their older values.
  if (!coverageCulling_ && !detailLevels_) return;
  glGetFloatv(GL_PROJECTION_MATRIX, projection_);
  glGetIntegerv(GL_VIEWPORT, viewport_);
  GLint cullMode = 0, frontFace = 0;
  glGetIntegerv(GL_CULL_FACE_MODE, &cullMode);
  glGetIntegerv(GL_FRONT_FACE, &frontFace);
  // Any other setup, such as clockwise fronts or culling switched off, gives false.
  cullsBack_ = glIsEnabled(GL_CULL_FACE) && cullMode == GL_BACK && frontFace == GL_CCW;
}

bool DrawQueue::Place(ModelInstance& instance, const Transform& world, const Camera& camera,
                      bool frustumCulling, Placed& placed) const {
  // Filled in before the frustum test, so a false return leaves placed half set; use it only after
  // true.
  placed.instance = &instance;
  placed.composed = Compose(world, instance.transform);
  if (frustumCulling) {
    const BoundingSphere sphere =
        BoundingSphere::FromBox(instance.box).TransformedBy(placed.composed);
    if (!camera.SphereInFrustum(sphere.center, sphere.radius)) return false;
  }
  if (coverageCulling_) {
    WindowMapping& window = placed.window;
    float viewObject[16];
    MultiplyMatrices(camera.viewMatrix, placed.composed.GetMatrix(), viewObject);
    // Projection x view x object. The projection is the one BeginFrame captured, so it must not
    // change before the instances are drawn, or the covering would be worked out for other pixels.
    MultiplyMatrices(projection_, viewObject, window.objectToClip);
    window.x = static_cast<float>(viewport_[0]);
    window.y = static_cast<float>(viewport_[1]);
    window.width = static_cast<float>(viewport_[2]);
    window.height = static_cast<float>(viewport_[3]);
  }
  return true;
}

float DrawQueue::ModelUnitPixels(const Placed& placed, const Camera& camera) const {
  const BoundingBox& box = placed.instance->box;
  const Vec3 centre{(box.minX + box.maxX) * 0.5f, (box.minY + box.maxY) * 0.5f,
                    (box.minZ + box.maxZ) * 0.5f};
  const Vec3 half{(box.maxX - box.minX) * 0.5f, (box.maxY - box.minY) * 0.5f,
                  (box.maxZ - box.minZ) * 0.5f};
  Transform composed = placed.composed;
  const Vec3 world = composed.TransformPoint(centre);
  // The sign is dropped because a mirrored model has the same size.
  const float scale = std::fabs(composed.scale);
  const float radius = std::sqrt(Dot(half, half)) * scale;
  const float* view = camera.viewMatrix;
  // The camera looks along -z in view space, so negating the z row gives the distance ahead.
  // Taking off the radius leaves the nearest point of the sphere around the box: a centre 50 ahead
  // with radius 10 gives 40.
  const float depth =
      -(view[2] * world.x + view[6] * world.y + view[10] * world.z + view[14]) - radius;
  // Written as a negation so that a NaN depth also ends here.
  if (!(depth > 0.0f)) return INFINITY;
  // Pixels per unit at that depth along the window's wider scale; at the window's corners a
  // length seen at a slant spans up to the corner's secant more.
  const float across = std::fabs(projection_[0]) * static_cast<float>(viewport_[2]);
  const float down = std::fabs(projection_[5]) * static_cast<float>(viewport_[3]);
  const float slant = std::sqrt(1.0f + 1.0f / (projection_[0] * projection_[0]) +
                                1.0f / (projection_[5] * projection_[5]));
  // The half is there because clip space spans 2 units across the window. With projection scales
  // 1.5 and 2, an 800 x 600 window, scale 1 and depth 40, across and down are both 1200 and slant
  // is about 1.30, giving about 19.5 pixels.
  return 0.5f * std::max(across, down) * slant * scale / depth;
}

void DrawQueue::Hand(Placed& placed, bool prepared, RenderMode mode) {
  ModelInstance& instance = *placed.instance;
  // A prepared instance already has its covering. Otherwise Draw works it out on this thread from
  // the window mapping, or gets null when coverage culling is off.
  if (prepared)
    instance.DrawPrepared(mode);
  else if (coverageCulling_)
    instance.Draw(mode, &placed.window, cullsBack_, placed.detail);
  else
    instance.Draw(mode, nullptr, true, placed.detail);
  // Invisible instances add to neither count. The first count takes the model's own triangle count
  // whatever the detail, so the gap between the two includes what coarser versions save.
  if (instance.visible) {
    instanceTriangles_ += static_cast<size_t>(instance.model->triangleCount);
    handedOverTriangles_ += instance.HandedOverTriangles();
  }
}

void DrawQueue::HandAgain(const Placed& placed, bool prepared, RenderMode mode) const {
  // With coverage culling, Hand's own Draw has left a covering to reuse, even if no worker
  // prepared it.
  if (prepared || coverageCulling_)
    placed.instance->DrawPrepared(mode);
  else
    placed.instance->DrawAgain(mode);
}

void DrawQueue::DrawAll(ModelInstance* const* instances, const uint8_t* dangerous, size_t count,
                        const Transform& world, const Camera& camera, bool frustumCulling,
                        RenderMode mode, const DrawPlaced& draw, const ModelInstance* inFull,
                        size_t leadingInFull) {
  placed_.clear();
  for (size_t i = 0; i < count; ++i) {
    Placed placed;
    if (!Place(*instances[i], world, camera, frustumCulling, placed)) continue;
    // Copied because positions shift once something is culled: if instance 1 of three is left out,
    // instance 2 becomes placed_[1].
    placed.dangerous = dangerous && dangerous[i];
    // i counts in the caller's list, so culling does not change which instances are the leading
    // ones.
    if (detailLevels_ && i >= leadingInFull && instances[i] != inFull)
      placed.detail = ChooseDetailLevel(*placed.instance->model, ModelUnitPixels(placed, camera),
                                        MaxDetailErrorPixels);
    placed_.push_back(placed);
  }
  // With coverage culling most of an instance's cost is its own arithmetic (blending the
  // frames, finding the triangles to hand over), which the workers share out, ahead of this
  // thread handing the instances to GL one by one and in order, as a single draw does.
  if (!coverageCulling_ || placed_.size() < 2) {
    // Also taken for a single instance, which leaves nothing to share out.
    for (Placed& placed : placed_) draw(placed, false);
    return;
  }
  if (!preparers_)
    preparers_ = std::make_unique<platform::WorkerPool>(
        platform::WorkerPool::WorkersForThisMachine(MostPreparingWorkers));
  // Runs on several threads at once, each call touching just its own entry and instance, hence no
  // instance may be listed twice. placed_ must not be resized before Finish. An invisible instance
  // is skipped here but still reaches draw as prepared.
  const std::function<void(size_t)> prepare = [this, mode](size_t i) {
    Placed& placed = placed_[i];
    if (placed.instance->visible)
      placed.instance->PrepareCovering(mode, placed.window, cullsBack_, placed.detail);
  };
  preparers_->Start(placed_.size(), prepare);
  try {
    // One whose preparation failed is left out; Finish tells why.
    for (size_t i = 0; i < placed_.size(); ++i)
      if (preparers_->WaitFor(i)) draw(placed_[i], true);
  } catch (...) {
    // draw may have thrown while workers are still running. They must be finished before unwinding
    // destroys prepare, which they call by reference.
    try {
      preparers_->Finish();
    } catch (...) {
      // The first failure is the one on its way out.
    }
    throw;
  }
  // Throws the first preparation failure, after every instance that could be prepared has been
  // drawn.
  preparers_->Finish();
}
