// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Encoders for the two model formats. Loading the bytes with the game's own loader gives back
// the mesh: the same triangles with the same corner order, positions and normals within the
// format's quantisation, texture coordinates within the format's precision.

#include "MeshData.h"

#include <cstdint>
#include <vector>

namespace writers {

// GPXF version 1: header, texture coordinates, triangles, frames (each with its box).
std::vector<uint8_t> EncodeGpxf(const MeshData& mesh);

// MD2 version 8 with one skin name; texture coordinates become whole pixels of a skin of the
// given size, positions are converted to MD2's axes and quantised per frame.
std::vector<uint8_t> EncodeMd2(const MeshData& mesh, int skinWidth, int skinHeight,
                               const std::string& skinName = "skin.pcx");

}  // namespace writers
