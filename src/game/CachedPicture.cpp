/*
 * Holds a path and a borrowed texture pointer, and looks the path up in the texture cache at each
 * use. A texture deleted elsewhere thus reads as null, or as id 0. Loading also clamps the
 * texture's edges.
 */
#include "game/CachedPicture.h"

#include "assets/TextureCache.h"

CachedPicture::CachedPicture(std::string path, Texture* texture)
    : path_(std::move(path)), texture_(texture) {}

CachedPicture CachedPicture::Load(const std::string& path) {
  Texture* texture = GetGenericTexture(path);
  if (texture) {
    // glTexParameteri acts on the bound texture, and the setting stays with it for other users of
    // the same cached texture.
    glBindTexture(GL_TEXTURE_2D, texture->textureId);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  return CachedPicture(path, texture);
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

// get() is null once the texture has left the cache, so it is not deleted twice.
OwnedPicture::~OwnedPicture() { delete picture_.get(); }
