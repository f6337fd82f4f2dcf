// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The sand floor under the player: one textured square in the plane y = -depth, centred below
// the player in world units. It never moves sideways; the player's swimming scrolls its texture
// coordinates instead, and rising or sinking changes its depth. One floor per process, made at
// the first level start and kept until the program ends.

class Texture;

class OceanFloor {
 public:
  // A square of side extent, its sand picture tiled repeat times along each side, depth below
  // the player; loads "Textures\sand.png" through the texture cache (null when it fails).
  OceanFloor(float extent, float repeat, float depth);

  // Fixed-function fog (shaders off, or no shaders at all) is worked out at the vertices and
  // only interpolated across a polygon. Drawn as one square, all four corners of the floor lie
  // far off in the fog, some behind the eye, and the whole floor took the fog colour. Cut into
  // cells of a twenty-fourth of the side (62.5 world units on a floor 1500 wide), there are
  // vertices near the camera, and the fog follows the distance across the floor.
  static constexpr int FixedFunctionCells = 24;

  // Draws the square, facing up, as a grid of cells x cells quads with the current modelview,
  // colour and material, the sand bound on the active texture unit; leaves GL_TEXTURE_2D bound
  // to 0. The texture coordinates are those of the one square at every grid point.
  void Draw(int cells = FixedFunctionCells) const;

  Texture* sand;                   // borrowed from the texture cache; null = drawn untextured
  float halfSize;                  // the square spans -halfSize to +halfSize in x and z
  float textureRepeat;             // sand repeats along each side
  float sOffset = 0.0f;            // texture scroll along x
  float tOffset = 0.0f;            // texture scroll along z
  float textureUnitsPerWorldUnit;  // scroll per world unit moved; keeps its creation value
  float depth;                     // the floor lies at y = -depth
};

// Makes the process-wide floor; does nothing when it exists already, so the first values stay.
void CreateOceanFloor(float extent, float repeat, float depth);

// The process-wide floor; null before CreateOceanFloor.
OceanFloor* oceanFloor();

// Drops the process-wide floor so that the next CreateOceanFloor makes a new one; for tests,
// which share one process.
void DestroyOceanFloor();
