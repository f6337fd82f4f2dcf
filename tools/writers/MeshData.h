// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// A mesh in the game's model space, the form both model writers take: +y up, heads toward +z,
// texture coordinates with v = 0 at the top row of the skin picture as stored in its file.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace writers {

using Float2 = std::array<float, 2>;
using Float3 = std::array<float, 3>;

struct MeshTriangle {
  std::array<uint16_t, 3> position;  // indices into every frame's positions
  std::array<uint16_t, 3> texCoord;  // indices into MeshData::texCoords
};

struct MeshFrame {
  std::string name;                  // MD2 keeps 16 bytes of it; GPXF none
  std::vector<Float3> positions;     // one per base vertex
  std::vector<Float3> normals;       // one per base vertex, unit length (MD2 ignores them)
};

struct MeshData {
  std::vector<Float2> texCoords;
  std::vector<MeshTriangle> triangles;  // corners in the order the game draws them
  std::vector<MeshFrame> frames;        // all with the same number of positions
};

}  // namespace writers
