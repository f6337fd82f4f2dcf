// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// Scenery files read in a play folder over the generated data, their models and skins loaded
// through the real model and texture caches into a hidden window's OpenGL context.
#include "FuzzSupport.h"

#include "assets/Model.h"
#include "assets/ModelCache.h"
#include "assets/Texture.h"
#include "assets/TextureCache.h"
#include "config/Scenery.h"
#include "config/ValueRange.h"

#include <epoxy/gl.h>

#include <fstream>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnsureGl();
  fuzz::EnterPlayFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream file("fuzzed.xml", std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // Never raises: scenery that does not load leaves the floor bare.
  const std::unique_ptr<Scenery> scenery = loadScenery("fuzzed.xml");
  if (scenery) {
    for (const SceneryItem& item : scenery->items) {
      REQUIRE(item.model && item.texture && item.texture->textureId != 0,
              "an accepted item lacks its model or skin");
      fuzz::CheckAcceptedModel(*item.model);
      REQUIRE(mistakenSceneryValue(item).empty(), "an accepted item has a value out of range");
    }
  }
  REQUIRE(fuzz::TakeGlError() == GL_NO_ERROR, "GL error after reading scenery");
  ClearModelCache();
  ClearTextureCache();
  REQUIRE(GetModelCache().empty() && textureCache().empty(), "the caches are not empty");
  return 0;
}
