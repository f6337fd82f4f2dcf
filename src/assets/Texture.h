// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The base of every picture the game draws: one OpenGL 2-D texture read from one file.

#include <epoxy/gl.h>

#include <cstdint>
#include <string>

#include "assets/SerialNumber.h"

class Texture {
 public:
  Texture() = default;
  // Deletes the OpenGL texture and takes this texture's entry out of the texture cache.
  virtual ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Reads the file and fills a new OpenGL texture with the current filter settings, leaving
  // GL_TEXTURE_2D bound to 0; sets fileName to path on success; false (nothing kept) when the
  // file is refused.
  virtual bool Load(const std::string& path) = 0;

  std::string fileName;  // the path exactly as Load was given it; empty until a load succeeds
  GLuint textureId = 0;  // the OpenGL texture name; 0 = none
  // Never 0 and never given twice in a run, so a texture is told apart from a later
  // one that happens to get the same address.
  const uint64_t serial = NextSerialNumber();
};
