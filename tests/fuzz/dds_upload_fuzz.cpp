// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// DDS files through the texture cache into a real OpenGL context (a hidden window on $DISPLAY).
#include "FuzzSupport.h"

#include "assets/DdsFile.h"
#include "assets/Texture.h"
#include "assets/TextureCache.h"

#include <epoxy/gl.h>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnsureGl();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteScratchFile(data, size, "skin.dds");
  Texture* texture = GetDdsTexture(path);
  const unsigned error = fuzz::TakeGlError();
  REQUIRE(error == GL_NO_ERROR, "GL error " + std::to_string(error) + " after a DDS load");
  const TextureCache& cache = textureCache();
  if (texture) {
    REQUIRE(cache.size() == 1 && cache.begin()->second == texture,
            "an accepted texture is not the cache's one entry");
    REQUIRE(texture->textureId != 0 && glIsTexture(texture->textureId),
            "an accepted texture has no texture object");
    // The top level the driver holds is the one the header names.
    DdsHeader header;
    REQUIRE(ReadDdsHeader(data, size, &header) == DdsRefusal::None, "header refused on re-read");
    GLint width = 0, height = 0;
    glBindTexture(GL_TEXTURE_2D, texture->textureId);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glBindTexture(GL_TEXTURE_2D, 0);
    REQUIRE(uint32_t(width) == header.width && uint32_t(height) == header.height,
            "the driver holds " + std::to_string(width) + " x " + std::to_string(height));
  } else {
    REQUIRE(cache.empty(), "a refused texture left an entry in the cache");
  }
  ClearTextureCache();
  REQUIRE(cache.empty(), "the texture cache is not empty after clearing it");
  REQUIRE(fuzz::TakeGlError() == GL_NO_ERROR, "GL error after deleting the texture");
  return 0;
}
