// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Models as the game loads them: the GPXF loader first, then the MD2 loader, through the model
// cache, exactly as the fish kind reader asks for them.

#include "Report.h"

#include <iosfwd>
#include <string>

class Model;

namespace inspect {

// The game's answer for a model file: the model and which loader took it, or why neither did.
struct ModelLoad {
  Model* model = nullptr;  // owned by the model cache
  std::string loader;      // "GPXF" or "MD2" when loaded
  std::string refusal;     // when not loaded: one line saying why
};

// Loads path as the fish kind reader does (GPXF first, then MD2); on refusal says why in the
// words of the loader whose format the file claims.
ModelLoad LoadModelAsTheGameDoes(const std::string& path);

// The loader of a loaded model, from its class: "GPXF" or "MD2".
std::string LoaderName(const Model& model);

// The loader, the counts and every frame's box.
Value DescribeModel(const Model& model);

// Frame `frame`'s drawn vertices, base and extra, each with its normal, position and texture
// coordinate. frame must be below model.frameCount.
Value DescribeVertices(const Model& model, int frame);

// Frame `frame` as a Wavefront OBJ file: v, vt and vn per drawn vertex, f with 1-based indices.
void WriteObj(const Model& model, int frame, const std::string& name, std::ostream& out);

}  // namespace inspect
