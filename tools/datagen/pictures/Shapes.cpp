// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "pictures/Shapes.h"

#include <algorithm>
#include <cmath>

namespace datagen {

namespace {

// Turns outlines into masks holding the coverage of each pixel from 0 to 1, which gives soft
// edges. The outline builders only produce lists of points, and FillPolygon does all the
// rasterising; Ellipse and RoundedRect chain the two. Outlines are closed implicitly, from the
// last point back to the first. Coverage is exact across a row but sampled at kSubRows heights
// down it, so more sub-rows mean smoother, slower edges.
constexpr int kSubRows = 4;
constexpr float kPi = 3.14159265f;

// A place where an edge meets a sample line: x counts from the mask's left side, and direction is
// 1 for an edge going down, -1 for one going up.
struct Crossing {
  float x;
  int direction;
};

// Adds the coverage of the span [xa, xb) (mask columns) to the row, weighted.
void AddSpan(std::vector<float>& row, float xa, float xb, float weight) {
  const float width = static_cast<float>(row.size());
  xa = std::clamp(xa, 0.0f, width);
  xb = std::clamp(xb, 0.0f, width);
  if (xb <= xa) return;
  // A span from 2.25 to 4.5 at weight 0.25 adds 0.1875 to column 2, 0.25 to column 3 and 0.125 to
  // column 4.
  const int ia = static_cast<int>(xa);
  const int ib = static_cast<int>(xb);
  if (ia == ib) {
    row[static_cast<size_t>(ia)] += (xb - xa) * weight;
    return;
  }
  row[static_cast<size_t>(ia)] += (static_cast<float>(ia + 1) - xa) * weight;
  for (int i = ia + 1; i < ib; ++i) row[static_cast<size_t>(i)] += weight;
  // A span clamped to the right end has ib equal to the row size, one past the last column, with
  // nothing left to add.
  if (ib < static_cast<int>(row.size())) {
    row[static_cast<size_t>(ib)] += (xb - static_cast<float>(ib)) * weight;
  }
}

}  // namespace

Mask FillPolygon(const std::vector<Point>& outline) {
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (const Point& p : outline) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  // Without points the limits keep their starting values, and the result is an empty mask.
  if (minX > maxX) return Mask(0, 0, 0, 0);
  const int left = static_cast<int>(std::floor(minX));
  const int top = static_cast<int>(std::floor(minY));
  Mask mask(left, top, static_cast<int>(std::ceil(maxX)) - left + 1,
            static_cast<int>(std::ceil(maxY)) - top + 1);

  std::vector<Crossing> crossings;
  std::vector<float> row(static_cast<size_t>(mask.width));
  const float weight = 1.0f / kSubRows;
  for (int y = 0; y < mask.height; ++y) {
    std::fill(row.begin(), row.end(), 0.0f);
    for (int sub = 0; sub < kSubRows; ++sub) {
      // Samples lie in the middle of each quarter row, at 0.125, 0.375, 0.625 and 0.875.
      const float sampleY = static_cast<float>(top + y) + (static_cast<float>(sub) + 0.5f) * weight;
      crossings.clear();
      const size_t count = outline.size();
      for (size_t i = 0; i < count; ++i) {
        const Point& a = outline[i];
        const Point& b = outline[(i + 1) % count];
        // Level edges never cross a sample line, and they would divide by zero below. Repeated
        // points drop out here too.
        if (a.y == b.y) continue;
        const bool down = b.y > a.y;
        const float y0 = down ? a.y : b.y;
        const float y1 = down ? b.y : a.y;
        // The lower end is left out, so a corner shared by two edges going the same way counts
        // once, not twice.
        if (sampleY < y0 || sampleY >= y1) continue;
        const float x = a.x + (sampleY - a.y) * (b.x - a.x) / (b.y - a.y);
        crossings.push_back({x - static_cast<float>(left), down ? 1 : -1});
      }
      std::sort(crossings.begin(), crossings.end(),
                [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
      // Anything with a nonzero winding is filled, so outlines may run either way round, and a
      // ribbon that overlaps itself gets no holes. The running sum needs the crossings sorted from
      // left to right.
      int winding = 0;
      for (size_t i = 0; i + 1 < crossings.size(); ++i) {
        winding += crossings[i].direction;
        if (winding != 0) AddSpan(row, crossings[i].x, crossings[i + 1].x, weight);
      }
    }
    for (int x = 0; x < mask.width; ++x) {
      mask.Local(x, y) = std::min(1.0f, row[static_cast<size_t>(x)]);
    }
  }
  return mask;
}

std::vector<Point> EllipseOutline(float cx, float cy, float rx, float ry) {
  // Enough sides that the straight pieces stay within a tenth of a pixel of the curve.
  const float radius = std::max(rx, ry);
  // A radius of 40 gives 62 + 8 = 70 sides, which stray about 0.04 pixels from the curve.
  const int sides = std::clamp(static_cast<int>(kPi * std::sqrt(radius * 10.0f)) + 8, 12, 256);
  std::vector<Point> outline;
  outline.reserve(static_cast<size_t>(sides));
  for (int i = 0; i < sides; ++i) {
    const float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
    outline.push_back({cx + rx * std::cos(angle), cy + ry * std::sin(angle)});
  }
  return outline;
}

std::vector<Point> RoundedRectOutline(float left, float top, float right, float bottom,
                                      float radius) {
  // Limits the radius to half the shorter side: a 100 x 40 box asked for 30 gets 20 and ends in
  // half circles.
  radius = std::min({radius, (right - left) / 2, (bottom - top) / 2});
  const Point centres[4] = {{right - radius, top + radius},
                            {right - radius, bottom - radius},
                            {left + radius, bottom - radius},
                            {left + radius, top + radius}};
  constexpr int kStepsPerCorner = 12;
  std::vector<Point> outline;
  for (int corner = 0; corner < 4; ++corner) {
    // Both ends of each quarter arc are included; the straight sides come from joining one arc's
    // end to the next one's start.
    for (int i = 0; i <= kStepsPerCorner; ++i) {
      // Corners in clockwise order on screen, starting at the top right.
      const float angle = kPi * (-0.5f + 0.5f * static_cast<float>(corner) +
                                 0.5f * static_cast<float>(i) / kStepsPerCorner);
      outline.push_back({centres[corner].x + radius * std::cos(angle),
                         centres[corner].y + radius * std::sin(angle)});
    }
  }
  return outline;
}

// Offsets each centre point at right angles to the line through its neighbours, or through itself
// and its one neighbour at the ends. If halfWidths is shorter than centre its last value is
// reused, so it needs at least one entry.
std::vector<Point> RibbonOutline(const std::vector<Point>& centre,
                                 const std::vector<float>& halfWidths) {
  const size_t count = centre.size();
  std::vector<Point> leftSide, rightSide;
  for (size_t i = 0; i < count; ++i) {
    const Point& previous = centre[i == 0 ? 0 : i - 1];
    const Point& next = centre[i + 1 < count ? i + 1 : count - 1];
    float tx = next.x - previous.x;
    float ty = next.y - previous.y;
    // The floor avoids dividing by zero where the neighbours coincide; the ribbon narrows to
    // nothing there.
    const float length = std::max(1e-6f, std::sqrt(tx * tx + ty * ty));
    tx /= length;
    ty /= length;
    const float w = halfWidths[std::min(i, halfWidths.size() - 1)];
    leftSide.push_back({centre[i].x - ty * w, centre[i].y + tx * w});
    rightSide.push_back({centre[i].x + ty * w, centre[i].y - tx * w});
  }
  std::vector<Point> outline = leftSide;
  // The second side is added backwards so the outline runs round the ribbon instead of crossing
  // over at the end.
  outline.insert(outline.end(), rightSide.rbegin(), rightSide.rend());
  return outline;
}

// The curve runs from a to b, pulled towards c. Point a is not added, so the path should already
// end there, and joined curves get no duplicates. The points are copies, so passing path.back()
// works even when the path reallocates. From (0, 0) to (10, 0) with c at (5, 10), the middle is
// (5, 5).
void AppendQuadratic(std::vector<Point>& path, Point a, Point c, Point b, int steps) {
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    const float u = 1 - t;
    path.push_back(
        {u * u * a.x + 2 * u * t * c.x + t * t * b.x, u * u * a.y + 2 * u * t * c.y + t * t * b.y});
  }
}

// rx and ry are radii, so the shape spans twice each.
Mask Ellipse(float cx, float cy, float rx, float ry) {
  return FillPolygon(EllipseOutline(cx, cy, rx, ry));
}

Mask RoundedRect(float left, float top, float right, float bottom, float radius) {
  return FillPolygon(RoundedRectOutline(left, top, right, bottom, radius));
}

}  // namespace datagen
