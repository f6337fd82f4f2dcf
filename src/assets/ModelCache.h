// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The process-wide models, one per path. The key is the path exactly as the caller wrote it:
// byte-wise and case-sensitive, with no normalisation, so one file named by two strings is
// loaded twice. Models belong to the cache; deleting one takes its entry out.

#include <map>
#include <string>

#include "assets/Model.h"

using ModelCache = std::map<std::string, Model*>;

// The cache itself, made empty before first use and never destroyed.
ModelCache& GetModelCache();

// The model cached for path whatever its format, else path loaded as GPXF and cached; null when
// the file cannot be loaded as GPXF (nothing is cached then), with why in refusal when given.
Model* GetGpxModel(const std::string& path);
Model* GetGpxModel(const std::string& path, ModelRefusal* refusal);

// The model cached for path whatever its format, else path loaded as MD2 and cached; null when
// the file cannot be loaded as MD2 (nothing is cached then), with why in refusal when given.
Model* GetMD2Model(const std::string& path);
Model* GetMD2Model(const std::string& path, ModelRefusal* refusal);

// The model cached for path, else path loaded as a fish's model is: as GPXF, then as MD2, so
// the loader that takes the file decides its class whatever its name. Null when neither takes it
// (nothing is cached then); refusal (when given) then says why in the words of the loader whose
// magic the file starts with, the GPXF loader's when it has neither's.
Model* GetGpxOrMD2Model(const std::string& path, ModelRefusal* refusal = nullptr);

// Deletes every cached model once, leaving the cache empty; needs the GL context current when
// models have buffer objects.
void ClearModelCache();
