#include "game/CachedPicture.h"

#include "assets/TextureCache.h"

CachedPicture::CachedPicture(std::string path, Texture* texture)
    : path_(std::move(path)), texture_(texture) {}

CachedPicture CachedPicture::Load(const std::string& path) {
  return CachedPicture(path, GetGenericTexture(path));
}

Texture* CachedPicture::get() const {
  if (!texture_) return nullptr;
  const TextureCache& cache = textureCache();
  // Compares the pointer without touching it: a deleted texture has left its entry.
  const auto found = cache.find(path_);
  if (found == cache.end() || found->second != texture_) return nullptr;
  return texture_;
}

GLuint CachedPicture::textureId() const {
  const Texture* texture = get();
  return texture ? texture->textureId : 0;
}

OwnedPicture::~OwnedPicture() { delete picture_.get(); }
