// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// A texture read from a DDS file of DXT1, DXT3 or DXT5 blocks, handed to OpenGL as stored.

#include "assets/Texture.h"

class DdsTexture : public Texture {
 public:
  // Uploads the file's levels (or its top level with driver-built mipmaps when the header
  // names fewer than two); false for a file that is missing, not DDS, of another format,
  // truncated or of sides the driver cannot take.
  bool Load(const std::string& path) override;
};

// Why DdsTexture::Load refuses the file at path, in the loader's own words (see ReadDdsFile),
// judged against the current context's largest texture side; empty when it takes the file.
std::string DdsTextureRefusal(const std::string& path);
