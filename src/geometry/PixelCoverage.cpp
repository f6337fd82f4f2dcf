// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "geometry/PixelCoverage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The largest whole number not above x, for x well inside the range of int32_t.
int32_t FloorOf(float x) {
  const int32_t truncated = static_cast<int32_t>(x);
  return truncated - (x < static_cast<float>(truncated) ? 1 : 0);
}

int32_t CeilingOf(float x) { return -FloorOf(-x); }

using WindowVertex = CoverageScratch::Vertex;

WindowVertex ToWindow(const WindowMapping& mapping, const float* p) {
  const float* m = mapping.objectToClip;
  const float w = m[3] * p[0] + m[7] * p[1] + m[11] * p[2] + m[15];
  const float cx = m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12];
  const float cy = m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13];
  const float inverse = w > 0.0f ? 1.0f / w : 0.0f;
  const float x = mapping.x + (cx * inverse * 0.5f + 0.5f) * mapping.width;
  const float y = mapping.y + (cy * inverse * 0.5f + 0.5f) * mapping.height;
  const bool usable = w > 0.0f && x > mapping.x - CoverageGuardBand &&
                      x < mapping.x + mapping.width + CoverageGuardBand &&
                      y > mapping.y - CoverageGuardBand &&
                      y < mapping.y + mapping.height + CoverageGuardBand;
  if (!usable) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr int32_t least = std::numeric_limits<int32_t>::min() / 2;
    constexpr int32_t most = std::numeric_limits<int32_t>::max() / 2;
    return {nan, nan, least, most, least, most};
  }
  const float margin = CoverageMargin + 0.5f;
  return {x, y, CeilingOf(x - margin), FloorOf(x + CoverageMargin - 0.5f), CeilingOf(y - margin),
          FloorOf(y + CoverageMargin - 0.5f)};
}

// A triangle's edges as the centre tests take them: from corner e to corner e + 1, and how far
// a point may lie outside each (the margin times the edge's length in x plus y, no less than
// its true length, so the test widens at least as much as the margin asks).
struct Edges {
  float ax[3], ay[3], ux[3], uy[3], slack[3];
};

// Whether point (px, py) lies inside the widened triangle, its corners taken in the order that
// sign says (+1 counter-clockwise, -1 clockwise).
bool InsideWidened(const Edges& edges, float sign, float px, float py) {
  for (int e = 0; e < 3; ++e) {
    const float cross = edges.ux[e] * (py - edges.ay[e]) - edges.uy[e] * (px - edges.ax[e]);
    if (sign * cross < -edges.slack[e]) return false;
  }
  return true;
}

// More pixel centres than this under a triangle's widened box, and the triangle is kept
// untested.
constexpr int64_t MostCentresTested = 16;

// Whether a pixel centre of the given columns and rows lies in the triangle widened by the
// margin, its corners taken in the order that sign says (+1 counter-clockwise, -1 clockwise).
bool CoversACentre(const WindowVertex* c, float sign, int32_t firstColumn,
                   int32_t lastColumn, int32_t firstRow, int32_t lastRow) {
  Edges edges;
  for (int e = 0; e < 3; ++e) {
    const WindowVertex& a = c[e];
    const WindowVertex& b = c[e == 2 ? 0 : e + 1];
    edges.ax[e] = a.x;
    edges.ay[e] = a.y;
    edges.ux[e] = b.x - a.x;
    edges.uy[e] = b.y - a.y;
    edges.slack[e] = CoverageMargin * (std::fabs(edges.ux[e]) + std::fabs(edges.uy[e]));
  }
  for (int32_t row = firstRow; row <= lastRow; ++row) {
    const float py = static_cast<float>(row) + 0.5f;
    for (int32_t column = firstColumn; column <= lastColumn; ++column) {
      if (InsideWidened(edges, sign, static_cast<float>(column) + 0.5f, py)) return true;
    }
  }
  return false;
}

// Whether the triangle may light a pixel centre of the viewport, columns by rows. Most
// triangles are settled by their turn and the centres under their box alone; the tests are
// combined without branches, which the processor could not foretell.
bool MayCoverPixels(const WindowVertex* c, bool cullBack, int32_t columns, int32_t rows) {
  const float e1x = c[1].x - c[0].x, e1y = c[1].y - c[0].y;
  const float e2x = c[2].x - c[0].x, e2y = c[2].y - c[0].y;
  // Twice the signed area, positive when counter-clockwise, and how far it can move when every
  // corner moves by up to the margin in x and in y. Not a number when a corner is left to the
  // renderer, which then spans the whole viewport.
  const float m = CoverageMargin;
  const float area = e1x * e2y - e2x * e1y;
  const float tolerance =
      2.0f * m * (std::fabs(e1x) + std::fabs(e1y) + std::fabs(e2x) + std::fabs(e2y)) +
      8.0f * m * m;
  const int32_t firstColumn =
      std::max(std::min(c[0].firstColumn, std::min(c[1].firstColumn, c[2].firstColumn)), 0);
  const int32_t lastColumn =
      std::min(std::max(c[0].lastColumn, std::max(c[1].lastColumn, c[2].lastColumn)), columns - 1);
  const int32_t firstRow =
      std::max(std::min(c[0].firstRow, std::min(c[1].firstRow, c[2].firstRow)), 0);
  const int32_t lastRow =
      std::min(std::max(c[0].lastRow, std::max(c[1].lastRow, c[2].lastRow)), rows - 1);
  const bool facesAway = cullBack & (area < -tolerance);
  const bool noCentre = (firstColumn > lastColumn) | (firstRow > lastRow);
  const int64_t centres = int64_t{lastColumn - firstColumn + 1} * (lastRow - firstRow + 1);
  const bool untested = (centres > MostCentresTested) | std::isnan(area);
  if (facesAway | noCentre) return false;
  if (untested) return true;
  // A triangle whose turn the margin leaves in doubt (thin or tiny, and never culled as facing
  // away) may be drawn either way round: it is kept if it covers a centre either way.
  if (std::fabs(area) <= tolerance)
    return CoversACentre(c, 1.0f, firstColumn, lastColumn, firstRow, lastRow) ||
           CoversACentre(c, -1.0f, firstColumn, lastColumn, firstRow, lastRow);
  return CoversACentre(c, area >= 0.0f ? 1.0f : -1.0f, firstColumn, lastColumn, firstRow,
                       lastRow);
}

}  // namespace

void KeepTrianglesThatMayCoverPixels(const WindowMapping& mapping, const float* positions,
                                     size_t stride, int vertexCount, const uint16_t* corners,
                                     int triangleCount, bool cullBack, std::vector<uint16_t>& kept,
                                     CoverageScratch& scratch) {
  // The viewport's columns and rows counted from its first, which the vertices' are made
  // relative to.
  WindowMapping relative = mapping;
  const float left = std::ceil(mapping.x), bottom = std::ceil(mapping.y);
  relative.x = mapping.x - left;
  relative.y = mapping.y - bottom;
  const int32_t columns = static_cast<int32_t>(std::ceil(mapping.x + mapping.width) - left);
  const int32_t rows = static_cast<int32_t>(std::ceil(mapping.y + mapping.height) - bottom);

  const size_t count = static_cast<size_t>(std::max(vertexCount, 0));
  scratch.vertices.resize(count);
  WindowVertex* window = scratch.vertices.data();
  for (size_t v = 0; v < count; ++v) window[v] = ToWindow(relative, positions + v * stride);

  // Every triangle's corners are written; only a kept one's move the end on.
  size_t end = kept.size();
  kept.resize(end + 3 * static_cast<size_t>(std::max(triangleCount, 0)));
  uint16_t* out = kept.data();
  for (int t = 0; t < triangleCount; ++t) {
    const uint16_t* index = corners + 3 * static_cast<size_t>(t);
    const WindowVertex corner[3] = {window[index[0]], window[index[1]], window[index[2]]};
    out[end] = index[0];
    out[end + 1] = index[1];
    out[end + 2] = index[2];
    end += MayCoverPixels(corner, cullBack, columns, rows) ? 3 : 0;
  }
  kept.resize(end);
}
