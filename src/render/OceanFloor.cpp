// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "render/OceanFloor.h"

#include <epoxy/gl.h>

#include <memory>

#include "assets/Texture.h"
#include "assets/TextureCache.h"

namespace {

std::unique_ptr<OceanFloor>& heldFloor() {
  static std::unique_ptr<OceanFloor> floor;
  return floor;
}

// a at fraction 0 and b at fraction 1, exactly at both ends, so that the outer edges of the
// grid carry the square's own corner values.
float Mix(float a, float b, float fraction) { return a * (1.0f - fraction) + b * fraction; }

// Sends the grid point column, row (0 to cells each, column along +x, row along -z) with
// its texture coordinates interpolated linearly between the square's corner values, so that
// the picture, its repeat and its scrolling are those of one textured square.
void GridVertex(const OceanFloor& floor, int cells, int column, int row) {
  const float across = float(column) / float(cells);
  const float along = float(row) / float(cells);
  const float h = floor.halfSize;
  const float r = floor.textureRepeat;
  glTexCoord2f(Mix(floor.sOffset, floor.sOffset + r, across),
               Mix(floor.tOffset, floor.tOffset + r, along));
  glVertex3f(Mix(-h, h, across), -floor.depth, Mix(h, -h, along));
}

}  // namespace

OceanFloor::OceanFloor(float extent, float repeat, float depth)
    : sand(GetGenericTexture("Textures\\sand.png")),
      halfSize(extent / 2.0f),
      textureRepeat(repeat),
      textureUnitsPerWorldUnit(repeat / extent),
      depth(depth) {}

void OceanFloor::Draw(int cells) const {
  glBindTexture(GL_TEXTURE_2D, sand ? sand->textureId : 0);
  // Every cell counter-clockwise seen from above, so back-face culling keeps the top side. The
  // upward normal gives the sand the same lighting whatever was drawn before it.
  glBegin(GL_QUADS);
  glNormal3f(0.0f, 1.0f, 0.0f);
  for (int row = 0; row < cells; ++row) {
    for (int column = 0; column < cells; ++column) {
      GridVertex(*this, cells, column, row);
      GridVertex(*this, cells, column + 1, row);
      GridVertex(*this, cells, column + 1, row + 1);
      GridVertex(*this, cells, column, row + 1);
    }
  }
  glEnd();
  glBindTexture(GL_TEXTURE_2D, 0);
}

void CreateOceanFloor(float extent, float repeat, float depth) {
  std::unique_ptr<OceanFloor>& floor = heldFloor();
  if (floor) return;
  floor = std::make_unique<OceanFloor>(extent, repeat, depth);
}

OceanFloor* oceanFloor() { return heldFloor().get(); }

void DestroyOceanFloor() { heldFloor().reset(); }
