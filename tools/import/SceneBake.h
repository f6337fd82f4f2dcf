// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// A scene of Open Asset Import Library flattened to one list of vertices and triangles, with
// the positions (and the file's normals, where it has them) of every frame, in the file's own
// axes and units.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "MeshData.h"

struct aiScene;

namespace modelimport {

struct BakedFrame {
  std::vector<writers::Float3> positions;  // one per vertex
  std::vector<writers::Float3> normals;    // one per vertex, or none when the file has none
};

struct BakedModel {
  std::vector<std::array<uint32_t, 3>> triangles;  // vertex indices, counter-clockwise
  std::vector<writers::Float2> texCoords;  // one per vertex as the library gives them, or none
  std::vector<BakedFrame> frames;          // at least one
  std::vector<std::string> notes;
};

// How the animation is chosen and sampled.
struct BakeRequest {
  std::string animation;  // name or index; empty for the first
  float fps = 24.0f;
  bool staticPose = false;  // only the pose at rest, whatever the file holds
};

// The scene at rest (every node at its own transform) as one frame, or sampled over the chosen
// animation. False with the reason for a scene without triangles, an animation that is not
// there, or one too long to bake.
bool BakeScene(const aiScene& scene, const BakeRequest& request, BakedModel* model,
               std::string* why);

// The scene at rest as one more frame of model, whose vertex and triangle counts it must match;
// false when it does not (another layout is not a frame of the same model).
bool AppendRestFrame(const aiScene& scene, BakedModel* model);

}  // namespace modelimport
