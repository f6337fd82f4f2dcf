// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// Fish kind files read in a play folder over the generated data, their models and skins loaded
// through the real model and texture caches into a hidden window's OpenGL context.
#include "FuzzSupport.h"

#include "assets/Model.h"
#include "assets/ModelCache.h"
#include "assets/Texture.h"
#include "assets/TextureCache.h"
#include "config/FishKind.h"

#include <epoxy/gl.h>

#include <fstream>
#include <exception>

namespace {

bool TextureCached(const Texture* texture) {
  for (const auto& [path, cached] : textureCache())
    if (cached == texture) return true;
  return false;
}

bool ModelCached(const Model* model) {
  for (const auto& [path, cached] : GetModelCache())
    if (cached == model) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnsureGl();
  fuzz::EnterPlayFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream file("Models/fuzzed.xml", std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    const std::unique_ptr<FishType> kind = loadFishKind("fuzzed.xml");
    if (kind) {
      REQUIRE(kind->model && ModelCached(kind->model), "a kind's model is not in the cache");
      fuzz::CheckAcceptedModel(*kind->model);
      for (const Skin& skin : kind->skins)
        for (const Texture* texture : {skin.standardtexture, skin.detailtexture, skin.normalmap})
          REQUIRE(!texture || (TextureCached(texture) && texture->textureId != 0),
                  "a skin texture is not in the cache");
    } else {
      // A kind refused for one of its values is refused after its model loaded: that model,
      // sound and cached, may stay; no skin is asked for.
      REQUIRE(GetModelCache().size() <= 1 && textureCache().empty(),
              "a file that gave no kind left entries in the caches");
      if (!GetModelCache().empty()) fuzz::CheckAcceptedModel(*GetModelCache().begin()->second);
    }
  } catch (const std::exception& error) {
    fuzz::CheckReadError(error, "fuzzed.xml");
  }
  REQUIRE(fuzz::TakeGlError() == GL_NO_ERROR, "GL error after reading a fish kind");
  ClearModelCache();
  ClearTextureCache();
  REQUIRE(GetModelCache().empty() && textureCache().empty(), "the caches are not empty");
  return 0;
}
