// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "assets/Texture.h"

#include "assets/TextureCache_local.h"

Texture::~Texture() {
  if (textureId != 0) {
    glDeleteTextures(1, &textureId);
    textureId = 0;
  }
  if (!fileName.empty()) {
    RemoveTextureCacheEntry(*this);
    fileName.clear();
  }
}
