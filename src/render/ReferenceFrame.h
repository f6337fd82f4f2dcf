// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The cheapest frame that paints every pixel: a clear and one bilinear textured quad covering
// the whole window. The timedemo draws it between the game's frames, in the same window, as the
// yardstick its figures are given against.

#include <epoxy/gl.h>

class ReferenceFrame {
 public:
  // Makes the quad's texture: 256 x 256 RGB texels, bilinear, no mipmaps, clamped.
  ReferenceFrame();
  ~ReferenceFrame();
  ReferenceFrame(const ReferenceFrame&) = delete;
  ReferenceFrame& operator=(const ReferenceFrame&) = delete;

  // Clears and draws the quad over width x height pixels without lighting, fog, depth test,
  // blending or programs; every OpenGL state it changes is as before afterwards.
  void Draw(int width, int height) const;

  GLuint texture = 0;
};
