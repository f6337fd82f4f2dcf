// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "assets/ModelCache.h"

#include <memory>

#include "assets/GpxModel.h"
#include "assets/MD2Model.h"

namespace {

template <typename Format>
Model* GetOrLoad(const std::string& path, ModelRefusal* refusal) {
  ModelCache& models = GetModelCache();
  const auto cached = models.find(path);
  if (cached != models.end()) return cached->second;
  auto model = std::make_unique<Format>();
  if (!model->Load(path.c_str(), refusal)) return nullptr;
  models.emplace(path, model.get());
  return model.release();
}

}  // namespace

ModelCache& GetModelCache() {
  // Never destroyed, so a model deleted late at exit still finds it.
  static ModelCache* const cache = new ModelCache;
  return *cache;
}

Model* GetGpxModel(const std::string& path) { return GetOrLoad<GpxModel>(path, nullptr); }

Model* GetGpxModel(const std::string& path, ModelRefusal* refusal) {
  return GetOrLoad<GpxModel>(path, refusal);
}

Model* GetMD2Model(const std::string& path) { return GetOrLoad<MD2Model>(path, nullptr); }

Model* GetMD2Model(const std::string& path, ModelRefusal* refusal) {
  return GetOrLoad<MD2Model>(path, refusal);
}

Model* GetGpxOrMD2Model(const std::string& path, ModelRefusal* refusal) {
  ModelRefusal gpxf, md2;
  if (Model* model = GetGpxModel(path, &gpxf)) return model;
  if (Model* model = GetMD2Model(path, &md2)) return model;
  if (refusal) *refusal = !gpxf.ownMagic && md2.ownMagic ? md2 : gpxf;
  return nullptr;
}

void ClearModelCache() {
  ModelCache& models = GetModelCache();
  // Each model's destructor erases its own entry, so step past an entry before deleting it.
  for (auto entry = models.begin(); entry != models.end();) {
    Model* model = (entry++)->second;
    delete model;
  }
}
