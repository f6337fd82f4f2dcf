// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// One fish in the scene: a shared model, a skin, a placement, an animation position, a forward
// speed and a size, with the vertex storage it needs to draw an animated model. Animated
// instances blend two key frames into their own storage every drawn frame; static ones draw
// frame 0, in the buffer-object mode straight from the model's shared buffer.

#include <cstdint>
#include <memory>
#include <vector>

#include "assets/Model.h"
#include "assets/SerialNumber.h"
#include "geometry/BoundingBox.h"
#include "geometry/PixelCoverage.h"
#include "geometry/Transform.h"

class ModelInstance {
 public:
  // The renderer's drawing modes.
  static constexpr int ImmediateMode = 0;
  static constexpr int VertexArrays = 1;
  static constexpr int BufferObjects = 2;

  // An evasive turn's rates: radians per millisecond about the vertical axis, and units per
  // millisecond of sideways drift along the instance's -x axis (its matrix column, so the drift
  // grows with the scale).
  static constexpr float TurnRate = 0.00067f;
  static constexpr float DriftRate = -0.01f;

  // A visible, still, unprotected instance showing frame 0 of model (which stays borrowed and
  // must outlive it); framesPerSecond 0 does not animate, speed is in units per second, texture
  // 0 draws untextured in white.
  ModelInstance(Model* model, float framesPerSecond, uint32_t texture, const Transform& transform,
                float speed, float size);
  // Frees the vertex storage and, if animated, the instance's own buffer object.
  virtual ~ModelInstance();
  ModelInstance(const ModelInstance&) = delete;
  ModelInstance& operator=(const ModelInstance&) = delete;

  // How many triangles the last Draw handed over: all of the model's, or those kept.
  size_t HandedOverTriangles() const { return handedOver_; }

  // True when the instance plays its model's frames: a rate other than 0 and more than one frame.
  bool IsAnimated() const;

  // Advances by elapsed milliseconds: animation and box, forward swim, evasive turn.
  void Update(uint32_t elapsed);

  // One step (1/60 s) of the blinking protection, if any is left: the instance shows or hides
  // every 10 steps and is visible again when it ends.
  void StepProtection();

  // Draws with the current GL state and modelview matrix in the given mode, if visible. Given
  // where the model's coordinates land in the window, hands over only the triangles that may
  // cover a pixel centre there (and face the viewer, with cullBack) and only their vertices,
  // from the instance's own arrays in every mode: the same pixels for less of a software
  // renderer's work.
  // detail names the version of the model's triangles to draw: 0 the full model, k its
  // detailLevels[k - 1].
  void Draw(int renderMode, const WindowMapping* window = nullptr, bool cullBack = true,
            int detail = 0);

  // Draw with a window mapping in two halves. The first works out the drawn vertices and the
  // triangles to hand over, touching nothing but this instance (different instances may be
  // prepared on different threads at once); the second hands them to GL, in the same mode,
  // if the instance is visible.
  void PrepareCovering(int renderMode, const WindowMapping& window, bool cullBack,
                       int detail = 0);
  void DrawPrepared(int renderMode) const;

  // Hands over again, in the same mode, what the last Draw without a window mapping handed
  // over, if visible: for a second pass over the same pixels.
  void DrawAgain(int renderMode) const;

  Model* model;
  float size;                   // the fish's size as configured, compared by the collisions
  int16_t turnTime = 0;         // milliseconds left of an evasive turn; 0 = not turning
  float framesPerMs;            // animation speed; 0 = not animated
  float frame = 0.0f;           // animation position, in [0, model->frameCount)
  std::unique_ptr<float[]> vertices;  // drawn vertices for modes 0 and 1; made on first use
  BoundingBox box;              // model-space box of the current animation position
  uint32_t vertexBuffer = 0;    // drawn from in mode 2: own if animated, else the model's
  uint32_t texture;             // the skin; 0 = untextured white
  Transform transform;          // placement
  float speed;                  // units per millisecond along the instance's +z axis
  bool visible = true;
  int32_t invulnerableUpdates = 0;  // steps (1/60 s) left of the blinking protection
  // Never 0 and never given twice in a run: a fish is told apart from a later one
  // that happens to be made at the same address after it was eaten or replaced.
  const uint64_t serial = NextSerialNumber();

 private:
  struct FramePair {
    int from;
    int to;
    float weight;
  };
  FramePair CurrentFramePair() const;
  void Animate(uint32_t elapsed);
  void Swim(uint32_t elapsed);
  void Turn(uint32_t elapsed);

  void PrepareBufferObject();
  void PrepareClientVertices();
  void Submit(int renderMode) const;
  void BindSkin(bool textured) const;
  void SubmitImmediate(bool textured, const uint16_t* corners, size_t cornerCount) const;
  void SubmitArrays(bool textured) const;
  void SubmitBufferObjects(bool textured) const;

  size_t handedOver_ = 0;
  int detail_ = 0;  // the version of the model's triangles the last Draw or PrepareCovering took
  // What PrepareCovering leaves for DrawPrepared, kept between frames: the kept triangles'
  // corners, and unless in immediate mode (the mode they were gathered for) their vertices
  // gathered in order of first use, which the corners then number.
  int gatheredFor_ = -1;
  std::vector<uint16_t> keptCorners_;
  CoverageScratch coverageScratch_;
  std::vector<int32_t> gatheredIndex_;  // per drawn vertex: its place among the gathered, or -1
  std::vector<float> gatheredVertices_;
  std::vector<float> gatheredTexCoords_;
};
