// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// A texture decoded from a PNG or TIFF picture by the game's picture decoder (PictureFile).

#include "assets/PictureFile.h"
#include "assets/Texture.h"

class GenericTexture : public Texture {
 public:
  // Decodes the file and uploads it with driver-built mipmaps: 1 byte per pixel as
  // GL_LUMINANCE kept as GL_RGB8 (the grey in red, green and blue), 3 as GL_RGB, 4 as GL_RGBA,
  // rows in the order the decoder delivers them.
  // False (no picture, no OpenGL texture kept) for a file that does not decode, of any other
  // pixel size, or larger than the driver's largest texture; the reason goes to standard
  // error on one line naming the file.
  bool Load(const std::string& path) override;

  // The decoded picture, kept while the texture lives; empty until a load succeeds.
  DecodedPicture picture;
};

// Why a decoded picture would not become a texture, or "" when it would: a pixel size other
// than 1, 3 or 4 bytes, or a side beyond maxTextureSide (the driver's GL_MAX_TEXTURE_SIZE).
std::string PictureTextureRefusal(const DecodedPicture& picture, int maxTextureSide);
