// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Which triangles of a mesh can colour a pixel. A software renderer does each triangle's
// vertex and setup work on the drawing thread even when the triangle covers no pixel's centre,
// and most of the triangles of a distant fish cover none; handing over only those that may
// gives the same pixels for less of that work.

#include <cstddef>
#include <cstdint>
#include <vector>

// Where object coordinates land in the window: the object-to-clip matrix (projection times
// modelview, column-major, as GL keeps them) and the viewport, in pixels.
struct WindowMapping {
  float objectToClip[16] = {};
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

// How far, in pixels, every triangle is widened before it is tested against the pixel centres:
// more than twice what the rounding of the renderer's own transform (a thousandth of a pixel
// at most, within the guard band) and its snapping of corners to a sub-pixel grid (1/256 pixel
// for llvmpipe, so at most 1/512 off) can move a corner.
constexpr float CoverageMargin = 1.0f / 128.0f;

// Corners further than this many pixels outside the viewport, at or behind the eye plane, or
// not numbers are left to the renderer's clipping: their triangles are always kept.
constexpr float CoverageGuardBand = 4096.0f;

// Scratch space of the search below, kept by the caller between calls so that it grows once: a
// vertex in window coordinates (relative to the viewport's first column and row), with the
// columns and rows of the pixel centres (i + 0.5, j + 0.5) within CoverageMargin of it, from
// first to last. A vertex left to the renderer has x NaN and spans every column and row.
struct CoverageScratch {
  struct Vertex {
    float x, y;
    int32_t firstColumn, lastColumn, firstRow, lastRow;
  };
  std::vector<Vertex> vertices;
};

// The corners (three indices a triangle, counter-clockwise in the window when facing the
// viewer) of those of triangleCount triangles that may light a pixel centre inside the viewport,
// in their order, appended to kept. A triangle is left out only when it misses every pixel
// centre of the viewport by more than CoverageMargin, or, with cullBack, when it faces away by
// more than that margin. Vertex v's position is the three floats at positions + v * stride, for
// v below vertexCount, which every corner must be.
void KeepTrianglesThatMayCoverPixels(const WindowMapping& mapping, const float* positions,
                                     size_t stride, int vertexCount, const uint16_t* corners,
                                     int triangleCount, bool cullBack, std::vector<uint16_t>& kept,
                                     CoverageScratch& scratch);
