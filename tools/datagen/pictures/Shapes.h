// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Antialiased shapes as coverage masks, in canvas pixels (x right, y down).

#include "pictures/Mask.h"

#include <vector>

namespace datagen {

struct Point {
  float x = 0;
  float y = 0;
};

// Coverage of the closed polygon (non-zero winding), the area of each pixel sampled on four
// sub-rows with exact coverage along them.
Mask FillPolygon(const std::vector<Point>& outline);

// The outline of an ellipse centred at (cx, cy), as a polygon of many sides.
std::vector<Point> EllipseOutline(float cx, float cy, float rx, float ry);
// The outline of a rectangle with rounded corners of the given radius.
std::vector<Point> RoundedRectOutline(float left, float top, float right, float bottom,
                                      float radius);
// A closed band along the centre line, half the given width to each side at every point;
// the ends are cut square.
std::vector<Point> RibbonOutline(const std::vector<Point>& centre,
                                 const std::vector<float>& halfWidths);
// Points along the quadratic Bezier curve from a over control c to b, a excluded, b included.
void AppendQuadratic(std::vector<Point>& path, Point a, Point c, Point b, int steps);

Mask Ellipse(float cx, float cy, float rx, float ry);
Mask RoundedRect(float left, float top, float right, float bottom, float radius);

}  // namespace datagen
