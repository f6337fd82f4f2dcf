// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "render/DrawQueue.h"

#include "assets/ModelInstance.h"
#include "geometry/BoundingSphere.h"
#include "platform/WorkerPool.h"
#include "render/Camera.h"
#include "render/MatrixProduct.h"

DrawQueue::DrawQueue() = default;

DrawQueue::~DrawQueue() = default;

void DrawQueue::BeginFrame(bool coverageCulling) {
  instanceTriangles_ = handedOverTriangles_ = 0;
  coverageCulling_ = coverageCulling;
  if (!coverageCulling_) return;
  glGetFloatv(GL_PROJECTION_MATRIX, projection_);
  glGetIntegerv(GL_VIEWPORT, viewport_);
  GLint cullMode = 0, frontFace = 0;
  glGetIntegerv(GL_CULL_FACE_MODE, &cullMode);
  glGetIntegerv(GL_FRONT_FACE, &frontFace);
  cullsBack_ = glIsEnabled(GL_CULL_FACE) && cullMode == GL_BACK && frontFace == GL_CCW;
}

bool DrawQueue::Place(ModelInstance& instance, const Transform& world, const Camera& camera,
                      bool frustumCulling, Placed& placed) const {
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
    MultiplyMatrices(projection_, viewObject, window.objectToClip);
    window.x = static_cast<float>(viewport_[0]);
    window.y = static_cast<float>(viewport_[1]);
    window.width = static_cast<float>(viewport_[2]);
    window.height = static_cast<float>(viewport_[3]);
  }
  return true;
}

void DrawQueue::Hand(Placed& placed, bool prepared, RenderMode mode) {
  ModelInstance& instance = *placed.instance;
  if (prepared)
    instance.DrawPrepared(mode);
  else if (coverageCulling_)
    instance.Draw(mode, &placed.window, cullsBack_);
  else
    instance.Draw(mode);
  if (instance.visible) {
    instanceTriangles_ += static_cast<size_t>(instance.model->triangleCount);
    handedOverTriangles_ += instance.HandedOverTriangles();
  }
}

void DrawQueue::HandAgain(const Placed& placed, bool prepared, RenderMode mode) const {
  if (prepared || coverageCulling_)
    placed.instance->DrawPrepared(mode);
  else
    placed.instance->DrawAgain(mode);
}

void DrawQueue::DrawAll(ModelInstance* const* instances, const uint8_t* dangerous, size_t count,
                        const Transform& world, const Camera& camera, bool frustumCulling,
                        RenderMode mode, const DrawPlaced& draw) {
  placed_.clear();
  for (size_t i = 0; i < count; ++i) {
    Placed placed;
    if (!Place(*instances[i], world, camera, frustumCulling, placed)) continue;
    placed.dangerous = dangerous && dangerous[i];
    placed_.push_back(placed);
  }
  // With coverage culling most of an instance's cost is its own arithmetic (blending the
  // frames, finding the triangles to hand over), which the workers share out, ahead of this
  // thread handing the instances to GL one by one and in order, as a single draw does.
  if (!coverageCulling_ || placed_.size() < 2) {
    for (Placed& placed : placed_) draw(placed, false);
    return;
  }
  if (!preparers_)
    preparers_ = std::make_unique<platform::WorkerPool>(
        platform::WorkerPool::WorkersForThisMachine(MostPreparingWorkers));
  const std::function<void(size_t)> prepare = [this, mode](size_t i) {
    Placed& placed = placed_[i];
    if (placed.instance->visible)
      placed.instance->PrepareCovering(mode, placed.window, cullsBack_);
  };
  preparers_->Start(placed_.size(), prepare);
  try {
    // One whose preparation failed is left out; Finish tells why.
    for (size_t i = 0; i < placed_.size(); ++i)
      if (preparers_->WaitFor(i)) draw(placed_[i], true);
  } catch (...) {
    try {
      preparers_->Finish();
    } catch (...) {
      // The first failure is the one on its way out.
    }
    throw;
  }
  preparers_->Finish();
}
