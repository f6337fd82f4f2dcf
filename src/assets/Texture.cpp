#include "assets/Texture.h"

#include "assets/TextureCache_local.h"

uint64_t Texture::NextSerial() {
  static uint64_t last = 0;
  return ++last;
}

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
