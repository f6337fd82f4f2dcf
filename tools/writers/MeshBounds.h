// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The axis-aligned bounds of a frame's positions, as both model writers quantise against them.

#include <algorithm>
#include <vector>

#include "MeshData.h"

namespace writers {

struct MeshBounds {
  Float3 low{0.0f, 0.0f, 0.0f};
  Float3 high{0.0f, 0.0f, 0.0f};
};

// The smallest box holding every position; all zero for no positions.
inline MeshBounds BoundsOf(const std::vector<Float3>& positions) {
  MeshBounds bounds;
  if (positions.empty()) return bounds;
  bounds.low = bounds.high = positions[0];
  for (const Float3& p : positions) {
    for (int axis = 0; axis < 3; ++axis) {
      bounds.low[axis] = std::min(bounds.low[axis], p[axis]);
      bounds.high[axis] = std::max(bounds.high[axis], p[axis]);
    }
  }
  return bounds;
}

}  // namespace writers
