// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The cube cells that the sphere grids file spheres in: a centre's cell along one axis, the key
// of a cell, and how far from a probe's centre a sphere that Overlaps it can lie. Shared by
// SphereGrid, which follows spheres as they come and go, and ForEachOverlappingPair, which looks
// at a fixed set once.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "geometry/BoundingSphere.h"

namespace spherecells {

// Cell coordinates stay within ±CoordinateLimit so that three fit one key; far spheres share
// the border cells, which only costs time.
constexpr int64_t CoordinateLimit = (int64_t{1} << 20) - 1;

// No cell has this key: three 21-bit fields leave the top bit clear.
constexpr uint64_t NoKey = ~uint64_t{0};

inline bool IsFinite(const BoundingSphere& sphere) {
  return std::isfinite(sphere.center.x) && std::isfinite(sphere.center.y) &&
         std::isfinite(sphere.center.z) && std::isfinite(sphere.radius);
}

// The cell along one axis of value, for cells of 1 / cellsPerUnit. Monotonic in value, so that
// the order of centres and reaches is kept.
inline int64_t CellOf(double value, double cellsPerUnit) {
  const double cell = std::floor(value * cellsPerUnit);
  if (cell < -static_cast<double>(CoordinateLimit)) return -CoordinateLimit;
  if (cell > static_cast<double>(CoordinateLimit)) return CoordinateLimit;
  return static_cast<int64_t>(cell);
}

// Keys grow with x first, then y, then z, as the cells' coordinates do.
inline uint64_t Key(int64_t x, int64_t y, int64_t z) {
  const auto field = [](int64_t c) {
    return static_cast<uint64_t>(c + CoordinateLimit) & ((uint64_t{1} << 21) - 1);
  };
  return field(x) << 42 | field(y) << 21 | field(z);
}

// Where key starts looking in a table of mask + 1 slots: every bit of the key stirred into the
// low bits (the finaliser of MurmurHash3).
inline size_t HomeSlot(uint64_t key, size_t mask) {
  uint64_t hash = key;
  hash = (hash ^ (hash >> 33)) * 0xFF51AFD7ED558CCDull;
  hash = (hash ^ (hash >> 33)) * 0xC4CEB9FE1A85EC53ull;
  return static_cast<size_t>(hash ^ (hash >> 33)) & mask;
}

// How far along each axis the centre of a sphere of radius up to largestRadius can lie from
// that of a probe of probeRadius and still Overlaps it. Overlaps in single precision holds
// only for centres closer, along each axis, than the sum of the radii times 1 + a few units of
// rounding; this reach is wider than that, and stays so in double precision, where subtracting
// it from a centre rounds monotonically. Not finite for a probe of infinite radius.
inline double Reach(float probeRadius, double largestRadius) {
  return (std::fabs(static_cast<double>(probeRadius)) + largestRadius) * (1.0 + 1e-5) + 1e-30;
}

}  // namespace spherecells
