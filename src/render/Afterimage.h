// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The afterimage shown while the player is protected: the frame is drawn into a target of the
// screen's size that keeps the older pictures, fading, and is then laid over the window by
// its alpha, so moving things leave trails.

#include <epoxy/gl.h>

#include <cstdint>
#include <optional>

class Afterimage {
 public:
  Afterimage() = default;
  // Destroys the target.
  ~Afterimage();
  Afterimage(const Afterimage&) = delete;
  Afterimage& operator=(const Afterimage&) = delete;

  // Makes the target of width x height pixels, transparent, where the driver has framebuffer
  // objects with a draw buffer; the framebuffer bound stays bound.
  void Create(int32_t width, int32_t height);

  // Makes the target afresh at width x height pixels, transparent: the window's new size.
  void Resize(int32_t width, int32_t height);

  // Clears the window to the fog colour and redirects the frame into the target, faded by
  // elapsedMs, or emptied when lives differ from those of its last clearing.
  void Begin(uint32_t elapsedMs, int32_t lives);
  // Lays the target over the framebuffer that was bound at Begin.
  void End();

  bool available() const { return available_; }
  GLuint framebuffer() const { return framebuffer_; }
  GLuint depthBuffer() const { return depthBuffer_; }
  GLuint texture() const { return texture_; }
  // The player's lives when the target was last cleared; unset before the first frame drawn
  // into it, so that frame clears it.
  std::optional<int32_t> rememberedLives() const { return rememberedLives_; }

 private:
  void Fade(uint32_t elapsedMs);
  void Destroy();

  int32_t width_ = 0;
  int32_t height_ = 0;
  GLuint framebuffer_ = 0;
  GLuint depthBuffer_ = 0;
  GLuint texture_ = 0;
  bool available_ = false;
  std::optional<int32_t> rememberedLives_;
  // Where the frame goes once the afterimage is laid over it: the framebuffer bound when the
  // frame began (the window's in the game).
  GLint windowFramebuffer_ = 0;
};
