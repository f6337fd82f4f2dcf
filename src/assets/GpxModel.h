// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The game's own model format, GPXF version 1: an indexed triangle mesh with separately indexed
// texture coordinates and vertex-animation frames whose positions and normals are 16-bit values
// relative to each frame's box. Coordinates are the game's own (+y up); nothing is converted.

#include "assets/Model.h"

class GpxModel : public Model {
 public:
  using Model::Load;
  // Reads a GPXF file; false for another magic or version, no triangles or frames, blocks that
  // run past the end of the file, indices beyond the header's counts, or more drawn vertices
  // than 16-bit indices hold.
  bool Load(const char* path, ModelRefusal* refusal) override;
  // The same with the given decoding; the override above decodes Fast.
  bool Load(const char* path, ModelRefusal* refusal, Decoding decoding);
};
