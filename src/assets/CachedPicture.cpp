// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "assets/CachedPicture.h"

#include "assets/TextureCache.h"

CachedPicture::CachedPicture(std::string path, const Texture* texture)
    : path_(std::move(path)), serial_(texture ? texture->serial : 0) {}

CachedPicture CachedPicture::Load(const std::string& path) {
  Texture* texture = GetGenericTexture(path);
  if (texture) {
    glBindTexture(GL_TEXTURE_2D, texture->textureId);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  return CachedPicture(path, texture);
}

Texture* CachedPicture::get() const {
  if (serial_ == 0) return nullptr;
  // Only the cache's own entry is touched: it is alive, while the holder's texture may be gone.
  const TextureCache& cache = textureCache();
  const auto found = cache.find(path_);
  if (found == cache.end() || found->second->serial != serial_) return nullptr;
  return found->second;
}

GLuint CachedPicture::textureId() const {
  const Texture* texture = get();
  return texture ? texture->textureId : 0;
}

OwnedPicture::~OwnedPicture() { delete picture_.get(); }
