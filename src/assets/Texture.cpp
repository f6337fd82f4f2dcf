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
