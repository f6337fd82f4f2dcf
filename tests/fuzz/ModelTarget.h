// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The body of both model targets: the input as a model file, loaded through the model cache by
// one format's loader.

#include "FuzzSupport.h"

#include "assets/ModelCache.h"

namespace fuzz {

// Loads the input with getModel; an accepted model must pass CheckAcceptedModel and be the
// cache's one entry, a refused one must leave the cache empty and give a reason. The cache is
// emptied afterwards.
inline void FuzzModelFile(const uint8_t* data, size_t size,
                          Model* (*getModel)(const std::string&, ModelRefusal*), const char* name) {
  const std::string path = WriteScratchFile(data, size, name);
  ModelRefusal refusal;
  Model* model = getModel(path, &refusal);
  ModelCache& cache = GetModelCache();
  if (model) {
    REQUIRE(cache.size() == 1 && cache.begin()->second == model,
            "an accepted model is not the cache's one entry");
    REQUIRE(model->fileName == path, "an accepted model is not named after its path");
    CheckAcceptedModel(*model);
  } else {
    REQUIRE(cache.empty(), "a refused model left an entry in the cache");
    REQUIRE(!refusal.reason.empty(), "a refused model without a reason");
  }
  ClearModelCache();
  REQUIRE(cache.empty(), "the model cache is not empty after clearing it");
}

}  // namespace fuzz
