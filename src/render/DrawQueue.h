// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The fish of a frame on their way to OpenGL: each placed under the world and culled against
// the frustum, and, with coverage culling, its frame blend and its triangles that may cover a
// pixel centre worked out on worker threads while the game's thread hands the ready ones over
// one by one, in their order, so the pixels are those of drawing them one after the other.

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "geometry/PixelCoverage.h"
#include "geometry/Transform.h"
#include "render/RenderOptions.h"

class Camera;
class ModelInstance;
namespace platform {
class WorkerPool;
}

class DrawQueue {
 public:
  // An instance as it is drawn this frame: its placement under the world and, with coverage
  // culling, where its coordinates land in the window.
  struct Placed {
    ModelInstance* instance = nullptr;
    Transform composed;
    WindowMapping window;
    bool dangerous = false;  // it can eat the player
    int detail = 0;          // the version of its model drawn: 0 in full (see ChooseDetailLevel)
  };
  // Draws one placed instance: prepared is true when its covering was worked out already.
  using DrawPlaced = std::function<void(Placed& placed, bool prepared)>;

  DrawQueue();
  // Stops the workers.
  ~DrawQueue();
  DrawQueue(const DrawQueue&) = delete;
  DrawQueue& operator=(const DrawQueue&) = delete;

  // The most a fish's coarser version may differ from its full model on the screen, in pixels,
  // by the error each version states (the largest distance between the two surfaces in any
  // frame). Under half a pixel an edge crosses few pixel centres; with the fins closed along
  // their edges 0.4 left level 2's worst 8 x 8 block 4.9/255 off in the picture test, over its
  // bound of 4/255, where 0.25 holds.
  static constexpr float MaxDetailErrorPixels = 0.25f;

  // Opens a frame: zeroes the counts and, with coverageCulling, takes the projection, the
  // viewport and the face culling in force now; with detailLevels, DrawAll draws each fish with
  // the coarsest version of its model that stays within MaxDetailErrorPixels.
  void BeginFrame(bool coverageCulling, bool detailLevels = false);

  // Fills placed for instance under world; false when frustumCulling leaves it out.
  bool Place(ModelInstance& instance, const Transform& world, const Camera& camera,
             bool frustumCulling, Placed& placed) const;

  // Places count instances (none named twice) and hands those left to draw in their order,
  // prepared on the workers first where coverage culling makes that worth it; dangerous, when
  // not null, says of each instance whether it can eat the player; inFull, when among them,
  // is drawn in full whatever the detail levels, and so are the first leadingInFull (the
  // scenery, whose flat pieces the simplifier's error measure does not hold to the bound; they
  // cost little beside the fish). A failure to prepare one leaves it out and is
  // thrown once the others are done.
  void DrawAll(ModelInstance* const* instances, const uint8_t* dangerous, size_t count,
               const Transform& world, const Camera& camera, bool frustumCulling,
               RenderMode mode, const DrawPlaced& draw, const ModelInstance* inFull = nullptr,
               size_t leadingInFull = 0);

  // How many pixels one unit of placed's model spans on the screen at most, at the nearest
  // point of its box; infinite where the box reaches the camera's plane.
  float ModelUnitPixels(const Placed& placed, const Camera& camera) const;

  // Sends placed's instance to GL in mode under the matrices in force, and counts it.
  void Hand(Placed& placed, bool prepared, RenderMode mode);
  // Sends the triangles Hand sent for placed once more, the same ones, uncounted.
  void HandAgain(const Placed& placed, bool prepared, RenderMode mode) const;

  bool coverageCulling() const { return coverageCulling_; }
  // In the frame drawn last (or being drawn): the triangles of the instances drawn, and how
  // many of them were handed over.
  size_t instanceTriangles() const { return instanceTriangles_; }
  size_t handedOverTriangles() const { return handedOverTriangles_; }

 private:
  // At most this many threads beside the game's prepare the instances. Three keep ahead of the
  // game's thread handing them over (seven were no faster on 15 processors), and a software
  // renderer's own drawing threads need the rest.
  static constexpr int MostPreparingWorkers = 3;
  std::unique_ptr<platform::WorkerPool> preparers_;  // started on the first frame that needs it
  std::vector<Placed> placed_;                       // DrawAll's list, kept between frames

  size_t instanceTriangles_ = 0;
  size_t handedOverTriangles_ = 0;
  // Taken when the frame begins, for coverage culling: the projection and viewport in force,
  // and whether back faces are culled (GL_BACK of counter-clockwise fronts).
  bool coverageCulling_ = false;
  bool detailLevels_ = false;
  float projection_[16] = {};
  GLint viewport_[4] = {};
  bool cullsBack_ = false;
};
