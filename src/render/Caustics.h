// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The animated caustics: a loop of images laid over the scene by the lighting programs,
// bound on texture unit 1 while a frame is drawn.

#include <epoxy/gl.h>

#include <cstdint>

class Caustics {
 public:
  static constexpr int ImageCount = 32;
  // How strongly the programs lay the image over fish and, fainter, over the sand.
  static constexpr float FishFactor = 0.5f;
  static constexpr float FloorFactor = 0.15f;

  // Takes Models\Caustics\caust00.png to caust31.png from the texture cache, loading them with
  // the filters in force; a missing one is drawn as no image.
  void LoadImages();

  // Moves on to the image due at the tick count nowMs and binds it on texture unit 1, leaving
  // unit 0 active.
  void BeginFrame(uint32_t nowMs);
  // Unbinds texture unit 1, leaving unit 0 active.
  static void EndFrame();

  int32_t frame() const { return frame_; }  // image shown; -1 before the first frame
  GLuint texture(int image) const { return textures_[image]; }  // 0 = missing

 private:
  GLuint textures_[ImageCount] = {};  // owned by the texture cache
  int32_t frame_ = -1;
  uint32_t frameTime_ = 0;  // tick count of the last image change
};
