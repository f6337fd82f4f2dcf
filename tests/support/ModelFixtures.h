// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Meshes for model tests, made from code and written with the model writers, and byte patches
// for making malformed files out of valid ones.

#include "MeshData.h"
#include "assets/Model.h"
#include "support/TempDir.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// A square of side 2 in the xy plane facing +z, two triangles (0, 1, 2) and (0, 2, 3) drawn
// counter-clockwise from +z. Without a seam texture coordinate i belongs to position i; with
// one, the second triangle pairs position 0 with a fifth texture coordinate.
writers::MeshData SquareMesh(bool withSeam = false);

// The square with frameCount frames: frame f is scaled by 1 + 0.1 f about the origin and its
// normals lean by 10 f degrees about y, so every frame differs in box, position and normal.
writers::MeshData AnimatedSquareMesh(int frameCount, bool withSeam = false);

// 65534 positions, the most that 16-bit drawn indices leave room for, in a row of triangles;
// with oneMore the last triangle meets position 0 with a second texture coordinate and so needs
// one drawn vertex beyond the limit.
writers::MeshData LargestMesh(bool oneMore);

// The animated square written as GPXF into dir and loaded outside the model cache.
std::unique_ptr<Model> LoadAnimatedSquare(const TempDir& dir, int frameCount, bool withSeam = false);

// Writes bytes to the file name inside dir and returns its path.
std::string WriteModelFile(const TempDir& dir, const std::string& name,
                           const std::vector<uint8_t>& bytes);

// Files this process holds open, to show that a refused load closes its file.
int OpenFileCount();

// Little-endian patches of a file's bytes at offset.
void PutU16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value);
void PutU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);
void PutF32(std::vector<uint8_t>& bytes, size_t offset, float value);

}  // namespace testsupport
