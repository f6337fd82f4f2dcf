// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// guppex-import's work, as a library so that the tests and the fuzz target run it in-process:
// any model Open Asset Import Library reads becomes the game's mesh. The whole scene is flattened
// to one mesh with every node's transform applied; the mesh is turned so that the chosen up and
// forward axes become +y and +z, centred on the box of its first frame and scaled to 60 units of
// length along z per unit of size. A skeletal or morph-target animation is sampled at fps over
// its whole length (the frame at the end, which is the first again, left out so the game's step
// from the last frame back to the first is one frame long); a file of vertex frames (MD2, MDL
// and the like) gives its frames as they are; any other model gets a swimming cycle of its own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "MeshData.h"

struct aiScene;

namespace modelimport {

// One of the six axis directions, for the up and forward axes of the file.
struct AxisDirection {
  int axis = 1;       // 0 x, 1 y, 2 z
  float sign = 1.0f;  // +1 or -1
};

// "+x", "-y", "z" (taken as "+z"): false for anything else.
bool ParseAxisDirection(const std::string& text, AxisDirection* direction);

struct ImportOptions {
  float size = 1.0f;          // the fish's length is 60 units per unit of size
  float fps = 24.0f;          // frames a second an animation is sampled at
  std::string animation;      // the animation's name or index; empty for the first
  bool swim = false;          // give the swimming cycle even to an animated model
  int swimFrames = 16;        // frames of the swimming cycle
  bool planarUv = false;      // project texture coordinates from the side when there are none
  AxisDirection up{1, 1.0f};       // the file's up direction, made +y
  AxisDirection forward{2, 1.0f};  // the direction the file's fish faces, made +z
};

// The limits an imported model must keep to (the game's 16-bit counts) and the baking's own.
constexpr size_t kMaxFrames = 1024;
constexpr size_t kMaxCount = 65535;
constexpr int kMaxSwimFrames = 1024;

struct ImportResult {
  writers::MeshData mesh;
  std::string motion;              // how the frames were made, for the report
  std::vector<std::string> notes;  // what a modder should know (clamped coordinates, ...)
};

// Imports the file; false with the reason (the library's own words where it gives them).
bool ImportModelFile(const std::string& path, const ImportOptions& options, ImportResult* result,
                     std::string* why);

// The same from bytes in memory; hint is the file name's extension the library may go by.
bool ImportModelBytes(const uint8_t* bytes, size_t size, const std::string& hint,
                      const ImportOptions& options, ImportResult* result, std::string* why);

// The same for a scene the library has read (or a test has made); vertex frames, which need the
// file read again, are not taken.
bool ImportReadScene(const aiScene& scene, const ImportOptions& options, ImportResult* result,
                     std::string* why);

}  // namespace modelimport
