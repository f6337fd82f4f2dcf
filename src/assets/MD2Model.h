// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Models in the MD2 format ("IDP2", version 8). Only the geometry is taken: texture coordinates,
// triangles and the frames' byte-quantised positions; skins, command lists, frame names and
// normal indices are ignored and the normals are computed from the triangles. MD2 is z-up: its
// z becomes the game's y and its y the game's -z, and every triangle's corners are reversed so
// that its fronts stay counter-clockwise.

#include "assets/Model.h"

class MD2Model : public Model {
 public:
  using Model::Load;
  // Reads an MD2 file; false for another magic or version, no triangles or frames, a skin width
  // or height of 0, blocks that run past the end of the file, indices beyond the header's
  // counts, or more drawn vertices than 16-bit indices hold.
  bool Load(const char* path, ModelRefusal* refusal) override;
  // The same with the given decoding; the override above decodes Fast.
  bool Load(const char* path, ModelRefusal* refusal, Decoding decoding);
};
