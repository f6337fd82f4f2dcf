// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Where each part of a fish lies on its square skin. Texture v grows with the file's rows
// (row 0 is v = 0), and the skin is laid out like a picture of the fish's left side: the body
// unrolled in the upper rows with the nose at the left, the back along row 0 and the belly
// along the lowest body row; both flanks share it as mirror images. Below it, one cell per
// fin and one for the eye.

#include "MeshData.h"

namespace datagen {

constexpr int kSkinSize = 256;

// A rectangle of skin pixels, [x0, x1) x [y0, y1).
struct SkinRect {
  int x0, y0, x1, y1;
};

constexpr SkinRect kBodyCell{0, 0, 256, 176};
constexpr SkinRect kCaudalCell{0, 176, 96, 256};
constexpr SkinRect kDorsalCell{96, 176, 160, 256};
constexpr SkinRect kAnalCell{160, 176, 208, 256};
constexpr SkinRect kPectoralCell{208, 176, 256, 224};
constexpr SkinRect kEyeCell{216, 224, 248, 256};

// Pixels kept free at the rim of each cell, so that filtering between mip levels does not
// mix in the colours of the neighbouring cell.
constexpr float kCellMargin = 2.0f;

// Texture coordinates of the point at (a, b) in the cell, a across (0 left) and b down (0 top),
// both 0..1 and kept kCellMargin pixels inside the cell.
inline writers::Float2 CellUv(const SkinRect& cell, float a, float b) {
  const float x = cell.x0 + kCellMargin + a * (cell.x1 - cell.x0 - 2.0f * kCellMargin);
  const float y = cell.y0 + kCellMargin + b * (cell.y1 - cell.y0 - 2.0f * kCellMargin);
  return {x / kSkinSize, y / kSkinSize};
}

// The inverse of CellUv for the centre of pixel (x, y): a and b, outside 0..1 in the margin.
inline writers::Float2 CellPoint(const SkinRect& cell, int x, int y) {
  const float a = (x + 0.5f - cell.x0 - kCellMargin) / (cell.x1 - cell.x0 - 2.0f * kCellMargin);
  const float b = (y + 0.5f - cell.y0 - kCellMargin) / (cell.y1 - cell.y0 - 2.0f * kCellMargin);
  return {a, b};
}

// Whether pixel (x, y) lies in the cell.
inline bool InCell(const SkinRect& cell, int x, int y) {
  return x >= cell.x0 && x < cell.x1 && y >= cell.y0 && y < cell.y1;
}

// The fin cells. Each is painted as the fin appears from the left: the dorsal cell with its
// edge at the top, the anal cell with its edge at the bottom, the tail cell with its root at
// the left and its upper lobe at the top, the side-fin cell with its root at the left.
enum class FinCell { Caudal, Dorsal, Anal, Pectoral };

inline const SkinRect& CellOf(FinCell fin) {
  switch (fin) {
    case FinCell::Caudal:
      return kCaudalCell;
    case FinCell::Dorsal:
      return kDorsalCell;
    case FinCell::Anal:
      return kAnalCell;
    case FinCell::Pectoral:
      return kPectoralCell;
  }
  return kDorsalCell;
}

// Texture coordinates of a fin point: along its base (0 front, or bottom for the tail) and
// out from the body (0 root, 1 edge).
inline writers::Float2 FinUv(FinCell fin, float along, float out) {
  switch (fin) {
    case FinCell::Caudal:
      return CellUv(kCaudalCell, out, 1.0f - along);
    case FinCell::Dorsal:
      return CellUv(kDorsalCell, along, 1.0f - out);
    case FinCell::Anal:
      return CellUv(kAnalCell, along, out);
    case FinCell::Pectoral:
      return CellUv(kPectoralCell, out, along);
  }
  return {0.0f, 0.0f};
}

// The inverse of FinUv for cell coordinates (a, b) of CellPoint: {along, out}.
inline writers::Float2 FinPoint(FinCell fin, const writers::Float2& ab) {
  switch (fin) {
    case FinCell::Caudal:
      return {1.0f - ab[1], ab[0]};
    case FinCell::Dorsal:
      return {ab[0], 1.0f - ab[1]};
    case FinCell::Anal:
      return {ab[0], ab[1]};
    case FinCell::Pectoral:
      return {ab[1], ab[0]};
  }
  return {0.0f, 0.0f};
}

// Texture coordinates of a body point: s from the nose to the tail base, f from the back to
// the belly.
inline writers::Float2 BodyUv(float s, float f) { return CellUv(kBodyCell, s, f); }

}  // namespace datagen
