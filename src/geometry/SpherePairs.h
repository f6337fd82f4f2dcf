// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Every pair of overlapping spheres among a fixed set, found without testing every pair: the
// spheres are sorted into cube cells, laid out cell by cell, and each cell is tried against
// itself and against the cells after it (in the order of their keys) that its spheres can
// reach, so each pair of cells is looked at once, and each pair of spheres tested once. The
// search is conservative, as SphereGrid's: every pair that Overlaps is reported, whatever the
// rounding. Spheres with a coordinate or radius that is not finite are tried against every
// other sphere.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "geometry/BoundingSphere.h"
#include "geometry/SphereCells.h"

// Calls found(a, b), a < b, once for each pair of indices into spheres for which
// Overlaps(spheres[a], spheres[b]); in no particular order.
template <class Found>
void ForEachOverlappingPair(const std::vector<BoundingSphere>& spheres, Found&& found) {
  using namespace spherecells;
  const auto count = static_cast<uint32_t>(spheres.size());
  std::vector<uint32_t> unbounded;
  double largestRadius = 0.0;
  for (uint32_t i = 0; i < count; ++i) {
    if (!IsFinite(spheres[i])) {
      unbounded.push_back(i);
      continue;
    }
    largestRadius = std::max(largestRadius, std::fabs(static_cast<double>(spheres[i].radius)));
  }
  // Each pair of unbounded spheres is tried from the first of the two.
  for (const uint32_t a : unbounded)
    for (uint32_t b = 0; b < count; ++b)
      if (b != a && (b > a || IsFinite(spheres[b])) && Overlaps(spheres[a], spheres[b]))
        found(std::min(a, b), std::max(a, b));
  const uint32_t bounded = count - static_cast<uint32_t>(unbounded.size());
  if (bounded < 2) return;

  // Cells one and a half times as wide as the largest sphere: a sphere then reaches into its
  // neighbours only, and into those across a face or an edge more often than not. Narrower
  // cells hold fewer spheres that are too far, but more cells need looking up.
  const double cellSize = largestRadius > 0.0 ? 3.0 * largestRadius : 1.0;
  const double cellsPerUnit = 1.0 / cellSize;
  struct Cell {
    uint64_t key;
    int32_t at[3];
    uint32_t begin, end;  // of the cell's spheres in packed
    float lowest[3], highest[3];  // of their centres
  };
  std::vector<Cell> cells;
  cells.reserve(bounded);
  size_t slotCount = 16;
  while (slotCount < 2 * static_cast<size_t>(bounded)) slotCount *= 2;
  const size_t mask = slotCount - 1;
  std::vector<uint64_t> slotKey(slotCount, NoKey);
  std::vector<uint32_t> slotCell(slotCount);
  // The cell of key, or cells.size() when there is none; slot is left where it is or would go.
  const auto find = [&](uint64_t key, size_t& slot) {
    slot = HomeSlot(key, mask);
    while (slotKey[slot] != key && slotKey[slot] != NoKey) slot = (slot + 1) & mask;
    return slotKey[slot] == key ? slotCell[slot] : static_cast<uint32_t>(cells.size());
  };

  std::vector<uint32_t> cellOf(count);
  for (uint32_t i = 0; i < count; ++i) {
    const BoundingSphere& sphere = spheres[i];
    if (!IsFinite(sphere)) continue;
    const float centre[3] = {sphere.center.x, sphere.center.y, sphere.center.z};
    int64_t at[3];
    for (int axis = 0; axis < 3; ++axis) at[axis] = CellOf(centre[axis], cellsPerUnit);
    const uint64_t key = Key(at[0], at[1], at[2]);
    size_t slot;
    uint32_t cell = find(key, slot);
    if (cell == cells.size()) {
      slotKey[slot] = key;
      slotCell[slot] = cell;
      cells.push_back({key,
                       {static_cast<int32_t>(at[0]), static_cast<int32_t>(at[1]),
                        static_cast<int32_t>(at[2])},
                       0,
                       0,
                       {centre[0], centre[1], centre[2]},
                       {centre[0], centre[1], centre[2]}});
    }
    Cell& home = cells[cell];
    ++home.end;
    for (int axis = 0; axis < 3; ++axis) {
      home.lowest[axis] = std::min(home.lowest[axis], centre[axis]);
      home.highest[axis] = std::max(home.highest[axis], centre[axis]);
    }
    cellOf[i] = cell;
  }
  uint32_t filled = 0;
  for (Cell& cell : cells) {
    const uint32_t size = cell.end;
    cell.begin = cell.end = filled;
    filled += size;
  }
  // Each cell's spheres side by side, in the order of their indices.
  std::vector<BoundingSphere> packed(bounded);
  std::vector<uint32_t> index(bounded);
  for (uint32_t i = 0; i < count; ++i) {
    if (!IsFinite(spheres[i])) continue;
    const uint32_t at = cells[cellOf[i]].end++;
    packed[at] = spheres[i];
    index[at] = i;
  }

  const auto tryPair = [&](uint32_t p, uint32_t q) {
    if (Overlaps(packed[p], packed[q])) found(std::min(index[p], index[q]), std::max(index[p], index[q]));
  };
  const auto tryCells = [&](const Cell& a, const Cell& b) {
    for (uint32_t p = a.begin; p < a.end; ++p)
      for (uint32_t q = b.begin; q < b.end; ++q) tryPair(p, q);
  };
  // Every sphere of a cell reaches as far as one of the largest radius would.
  const double reach = Reach(static_cast<float>(largestRadius), largestRadius);
  for (const Cell& cell : cells) {
    for (uint32_t p = cell.begin; p < cell.end; ++p)
      for (uint32_t q = p + 1; q < cell.end; ++q) tryPair(p, q);
    int64_t low[3], high[3];
    double cellCount = 1.0;
    for (int axis = 0; axis < 3; ++axis) {
      low[axis] = CellOf(cell.lowest[axis] - reach, cellsPerUnit);
      high[axis] = CellOf(cell.highest[axis] + reach, cellsPerUnit);
      cellCount *= static_cast<double>(high[axis] - low[axis] + 1);
    }
    const auto inRange = [&](const Cell& other) {
      for (int axis = 0; axis < 3; ++axis)
        if (other.at[axis] < low[axis] || other.at[axis] > high[axis]) return false;
      return true;
    };
    if (cellCount > static_cast<double>(cells.size())) {
      // Reaching over more cells than there are: the later ones are fewer.
      for (const Cell& other : cells)
        if (other.key > cell.key && inRange(other)) tryCells(cell, other);
      continue;
    }
    // The cells after this one within reach: on later x planes, on later y rows of its own
    // plane, and after it on its own row.
    for (int64_t x = std::max<int64_t>(low[0], cell.at[0]); x <= high[0]; ++x) {
      const bool ownPlane = x == cell.at[0];
      for (int64_t y = ownPlane ? std::max<int64_t>(low[1], cell.at[1]) : low[1]; y <= high[1];
           ++y) {
        const bool ownRow = ownPlane && y == cell.at[1];
        for (int64_t z = ownRow ? cell.at[2] + 1 : low[2]; z <= high[2]; ++z) {
          size_t slot;
          const uint32_t other = find(Key(x, y, z), slot);
          if (other != cells.size()) tryCells(cell, cells[other]);
        }
      }
    }
  }
}
