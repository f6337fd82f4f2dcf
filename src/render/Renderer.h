// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The 3-D part of every frame: the sand floor and the fish seen from one fixed camera that looks
// at the origin, lit by one light, in exponential fog, with animated caustics, optional
// per-pixel lighting shaders, frustum culling, a red rim on the fish that can eat the player and,
// while the player is protected, an afterimage that leaves fading trails. The world moves, not the camera: every draw call brings the world
// transform that carries the player's steering.
//
// A frame is BeginRender with the frame's description, DrawSurface when the level has one
// (first: it is drawn without the depth test, under everything else), DrawFloor once,
// DrawInstance per fish, piece of scenery and for the player (or DrawInstances for them all),
// EndRender. The render-option keys act on
// options(); everything else is the renderer's own, each concern in a part of its own.

#include <cstdint>
#include <memory>

#include "geometry/Transform.h"
#include "geometry/Vec3.h"
#include "render/Afterimage.h"
#include "render/Camera.h"
#include "render/Caustics.h"
#include "render/DrawQueue.h"
#include "render/FrameDescription.h"
#include "render/RenderOptions.h"
#include "render/SceneLighting.h"

class ModelInstance;
class OceanFloor;
class ShaderPair;

class Renderer {
 public:
  static constexpr int NoPairBound = 2;

  // Sets up depth, lighting, material, fog, filtering, the shaders, the afterimage target of
  // targetWidth x targetHeight pixels (the screen's size) and the caustic images, with the
  // OpenGL context current and the window's projection loaded.
  Renderer(int32_t targetWidth, int32_t targetHeight);
  // Destroys the shader pairs and the afterimage target; the caustic images stay in the cache.
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Puts the eye at eye, looking at the origin with +y up, and derives the six world-space
  // frustum planes from the projection in force now.
  void SetCamera(const Vec3& eye);

  // The window is now width x height pixels and its new projection is loaded: the frustum
  // planes are derived again and the afterimage target made at the new size (its trails
  // start afresh).
  void Resize(int32_t width, int32_t height);

  // Fog colour (r, g, b) with alpha 1, which is also the clear colour.
  void SetFogColor(const Vec3& colour);

  // Opens the frame frame describes: clears (or, with the afterimage, redirects and fades),
  // loads its light and binds its caustic image on texture unit 1, the images changing with the
  // ticks. Does nothing while a frame is open.
  void BeginRender(const FrameDescription& frame);

  // Draws the floor under world; throws std::runtime_error when no frame is open.
  void DrawFloor(const OceanFloor& floor, const Transform& world);

  // Draws the underside of the sea's surface at height y under world, halfSize to each side,
  // unlit and fogged, with the caustic image of the frame rippling on it, neither testing nor
  // writing depths (so before anything it must not cover); throws
  // std::runtime_error when no frame is open.
  void DrawSurface(float y, float halfSize, const Transform& world);

  // Draws instance placed under world unless culling finds it outside the view, with the
  // danger rim (while the option is on) when dangerous says it can eat the player; throws
  // std::runtime_error when no frame is open.
  void DrawInstance(ModelInstance& instance, const Transform& world, bool dangerous = false);

  // Draws count instances (none named twice) under world, each as DrawInstance would and in
  // their order, with the same pixels; with coverage culling in force their vertices and the
  // triangles to hand over are worked out on several threads first. dangerous, when not null,
  // holds each instance's flag for DrawInstance. With the detail levels on, each is drawn with
  // the coarsest version of its model that keeps the picture, but inFull (the player's fish)
  // always in full, and the first leadingInFull (the scenery) too. Throws std::runtime_error
  // when no frame is open.
  void DrawInstances(ModelInstance* const* instances, size_t count, const Transform& world,
                     const uint8_t* dangerous = nullptr, const ModelInstance* inFull = nullptr,
                     size_t leadingInFull = 0);

  // Closes the frame: unbinds shaders and the caustic image and lays the afterimage over the
  // window. Does nothing when no frame is open.
  void EndRender();

  // The settings the render-option keys change.
  RenderOptions& options() { return options_; }
  const RenderOptions& options() const { return options_; }
  // The camera, its frustum and what it sees of an instance.
  Camera& camera() { return camera_; }
  const Camera& camera() const { return camera_; }
  // The frame begun last (a default description before the first).
  const FrameDescription& frame() const { return frame_; }
  const SceneLighting& lighting() const { return lighting_; }
  const Afterimage& afterimage() const { return afterimage_; }
  const Caustics& caustics() const { return caustics_; }
  // The counts of the frame drawn last.
  const DrawQueue& drawQueue() const { return queue_; }

  // Slot 0: the lighting pair, or null when it did not build; slot 1: the floor's own pair,
  // null when it or the lighting pair did not build (the lighting pair then draws the floor).
  ShaderPair* shaderPair(int slot) const { return shaderPairs_[slot].get(); }
  // The slot whose programs are bound; NoPairBound for none.
  int32_t boundPair() const { return boundPair_; }
  bool inFrame() const { return inFrame_; }

 private:
  void BindShadersIfEnabled();
  // Returns the light as the bound pair sees it, in the object's own coordinates.
  Vec3 SetShaderTransform(Transform& objectToWorld);
  // Tells the bound pair whether this draw samples a texture: only a texture object other
  // than 0, with texturing on (wireframe turns it off), is sampled.
  void SetShaderTextured(GLuint texture);
  void RequireOpenFrame() const;
  // Hands a placed instance to GL under the camera, with the shaders' parameters for it and
  // the danger rim where it has one.
  void DrawPlaced(DrawQueue::Placed& placed, bool prepared);
  // Tells the bound pair whether to rim this draw.
  void SetShaderDangerRim(bool rimmed);

  RenderOptions options_;
  Camera camera_;
  SceneLighting lighting_;
  Afterimage afterimage_;
  Caustics caustics_;
  DrawQueue queue_;
  FrameDescription frame_;
  std::unique_ptr<ShaderPair> shaderPairs_[2];
  int32_t boundPair_ = NoPairBound;
  bool inFrame_ = false;
  // The rim the bound pair was told last, so that it is told only of changes.
  bool shaderRimmed_ = false;
  // The afterimage's size in pixels, the screen's.
  int32_t targetWidth_ = 0;
  int32_t targetHeight_ = 0;
  // Whether BeginRender redirected this frame into the afterimage target, so that EndRender
  // undoes exactly what BeginRender did.
  bool afterimageInFrame_ = false;
};
