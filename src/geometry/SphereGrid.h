// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// A uniform grid of bounding spheres for finding, among many, the ones that overlap a probe
// without testing every pair. Each sphere is filed in the cube cell that holds its centre; a
// probe looks through the cells its reach can touch and tests the spheres there with Overlaps.
// Each cell's spheres lie side by side in one block of a shared pool, found through the slot
// of an open-addressing table that holds the cell's key with it, so that looking through a
// cell costs a slot and a block, whatever the number of spheres stored.
// The search is conservative: every stored sphere that Overlaps the probe is visited, whatever
// the rounding, so callers get exactly the answers a scan over all spheres would give, in an
// order of their own. Spheres with a coordinate or radius that is not finite are kept apart and
// tried by every probe.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "geometry/BoundingSphere.h"
#include "geometry/SphereCells.h"

template <class Id>
class SphereGrid {
 public:
  // An empty grid; the first stored sphere sets the cell size.
  SphereGrid() = default;

  // An empty grid whose cells suit spheres up to largestRadius, with room for count of them.
  SphereGrid(float largestRadius, size_t count) {
    SetCellSize(CellSizeFor(largestRadius));
    suitedRadius = cellSize / 4.0;
    pool.reserve(2 * count);
    slots.assign(SlotsFor(count), Slot{});
  }

  // Files id under sphere. Removing needs the same sphere again.
  void Insert(Id id, const BoundingSphere& sphere) {
    if (!IsFinite(sphere)) {
      unbounded.push_back({id, sphere});
      return;
    }
    const double radius = std::fabs(static_cast<double>(sphere.radius));
    if (radius > largestRadius) largestRadius = radius;
    ++stored;
    // Against the radius the cells were sized for, not their size: cells halved for crowding
    // stay halved while the spheres stay as large.
    if (cellSize == 0.0 || radius > suitedRadius) {
      Refile(CellSizeFor(sphere.radius), {id, sphere});
      suitedRadius = cellSize / 4.0;
      return;
    }
    if (stored >= nextReview) {
      nextReview = 2 * stored;
      // Crowded cells make every probe try many far spheres: halve them, down to the largest
      // diameter, where a probe no larger looks through at most 3 along each axis. Smaller
      // cells would hold fewer far spheres, but a probe would look up many more of them, each
      // a cache miss among many fish, where reading on through a block is not.
      const bool crowded = static_cast<double>(stored) > 16.0 * static_cast<double>(cells.size());
      if (crowded && cellSize * 0.5 >= 2.0 * largestRadius) {
        Refile(cellSize * 0.5, {id, sphere});
        return;
      }
    }
    File({id, sphere});
  }

  // Takes out the entry id filed under sphere; nothing when there is none.
  void Remove(Id id, const BoundingSphere& sphere) {
    if (!IsFinite(sphere)) {
      for (Entry& entry : unbounded) {
        if (!(entry.id == id)) continue;
        entry = unbounded.back();
        unbounded.pop_back();
        return;
      }
      return;
    }
    if (slots.empty()) return;
    Slot& slot = slots[FindSlot(KeyOf(sphere.center))];
    if (slot.key == NoKey) return;
    Entry* block = &pool[slot.begin];
    for (uint32_t k = 0; k < slot.count; ++k) {
      if (!(block[k].id == id)) continue;
      // The cell's last entry moves into the gap.
      block[k] = block[slot.count - 1];
      --slot.count;
      --stored;
      return;
    }
  }

  // Calls visit(id, sphere) for stored spheres that Overlaps(probe, sphere) until it returns
  // true; returns whether one did. The probe's own cell is looked through first.
  template <class Visit>
  bool AnyOverlap(const BoundingSphere& probe, Visit&& visit) const {
    return AnyOverlapAmong(probe, [](const Id&) { return true; }, visit);
  }

  // The same, with ahead(id) called for entries a few places before they are looked at, so that
  // it can prefetch what visit will read of them.
  template <class Visit, class Ahead>
  bool AnyOverlap(const BoundingSphere& probe, Visit&& visit, Ahead&& ahead) const {
    return AnyOverlapAmong(probe, [](const Id&) { return true; }, visit, ahead);
  }

  // The same over the stored spheres whose id passes wanted(id), asked before their sphere is.
  template <class Wanted, class Visit, class Ahead = void (*)(const Id&)>
  bool AnyOverlapAmong(const BoundingSphere& probe, Wanted&& wanted, Visit&& visit,
                       Ahead&& ahead = [](const Id&) {}) const {
    const auto tryEntry = [&](const Entry& entry) {
      return wanted(entry.id) && Overlaps(probe, entry.sphere) && visit(entry.id, entry.sphere);
    };
    for (const Entry& entry : unbounded)
      if (tryEntry(entry)) return true;
    if (stored == 0) return false;
    const auto tryBlock = [&](const Slot& slot) {
      const Entry* block = pool.data() + slot.begin;
      for (uint32_t k = 0; k < std::min(slot.count, AheadBy); ++k) ahead(block[k].id);
      for (uint32_t k = 0; k < slot.count; ++k) {
        if (k + AheadBy < slot.count) ahead(block[k + AheadBy].id);
        if (tryEntry(block[k])) return true;
      }
      return false;
    };
    CellRange range;
    if (!IsFinite(probe) || !RangeOf(probe, range) ||
        range.CellCount() > static_cast<double>(cells.size())) {
      for (const uint32_t cell : cells)
        if (tryBlock(slots[cell])) return true;
      return false;
    }
    const auto tryCell = [&](uint64_t key) {
      const Slot& slot = slots[FindSlot(key)];
      return slot.key != NoKey && tryBlock(slot);
    };
    // Shell by shell outwards from the probe's own cell, so that a search that may stop at the
    // first touch meets the nearest spheres first.
    const int64_t own[3] = {CellOf(probe.center.x), CellOf(probe.center.y), CellOf(probe.center.z)};
    if (tryCell(Key(own[0], own[1], own[2]))) return true;
    int64_t shells = 0;
    for (int axis = 0; axis < 3; ++axis)
      shells = std::max({shells, own[axis] - range.low[axis], range.high[axis] - own[axis]});
    for (int64_t d = 1; d <= shells; ++d) {
      const auto low = [&](int axis) { return std::max(range.low[axis], own[axis] - d); };
      const auto high = [&](int axis) { return std::min(range.high[axis], own[axis] + d); };
      for (int64_t x = low(0); x <= high(0); ++x)
        for (int64_t y = low(1); y <= high(1); ++y) {
          const bool onShell = x == own[0] - d || x == own[0] + d || y == own[1] - d || y == own[1] + d;
          // Off the shell in x and y, only its two faces across z.
          const int64_t step = onShell ? 1 : 2 * d;
          for (int64_t z = own[2] - d; z <= own[2] + d; z += step)
            if (z >= range.low[2] && z <= range.high[2] && tryCell(Key(x, y, z))) return true;
        }
    }
    return false;
  }

  // The number of stored spheres.
  size_t size() const { return stored + unbounded.size(); }

 private:
  static constexpr uint64_t NoKey = spherecells::NoKey;
  static constexpr uint32_t AheadBy = 4;

  struct Entry {
    Id id;
    BoundingSphere sphere;
  };

  // One cell of an open-addressing table and its block of the pool: count entries from begin,
  // room for capacity. A cell emptied by removals keeps its slot and its block.
  struct Slot {
    uint64_t key = NoKey;
    uint32_t begin = 0;
    uint32_t count = 0;
    uint32_t capacity = 0;
  };

  struct CellRange {
    int64_t low[3];
    int64_t high[3];
    double CellCount() const {
      double cellCount = 1.0;
      for (int axis = 0; axis < 3; ++axis)
        cellCount *= static_cast<double>(high[axis] - low[axis] + 1);
      return cellCount;
    }
  };

  static bool IsFinite(const BoundingSphere& sphere) { return spherecells::IsFinite(sphere); }

  // A little over twice the diameter: a probe no larger than the spheres stored then looks
  // through at most 2 cells along each axis, and slightly larger spheres do not refile the grid.
  static double CellSizeFor(float radius) {
    const double size = 4.1 * std::fabs(static_cast<double>(radius));
    return size > 0.0 ? size : 1.0;
  }

  void SetCellSize(double size) {
    cellSize = size;
    cellsPerUnit = 1.0 / size;
  }

  // Twice as many slots as count cells would need.
  static size_t SlotsFor(size_t count) {
    size_t capacity = 16;
    while (capacity < 4 * count) capacity *= 2;
    return capacity;
  }

  int64_t CellOf(double value) const { return spherecells::CellOf(value, cellsPerUnit); }

  static uint64_t Key(int64_t x, int64_t y, int64_t z) { return spherecells::Key(x, y, z); }

  uint64_t KeyOf(const Vec3& centre) const {
    return Key(CellOf(centre.x), CellOf(centre.y), CellOf(centre.z));
  }

  // The cells that can hold a sphere overlapping probe.
  bool RangeOf(const BoundingSphere& probe, CellRange& range) const {
    const double reach = spherecells::Reach(probe.radius, largestRadius);
    if (!std::isfinite(reach)) return false;
    const double centre[3] = {probe.center.x, probe.center.y, probe.center.z};
    for (int axis = 0; axis < 3; ++axis) {
      range.low[axis] = CellOf(centre[axis] - reach);
      range.high[axis] = CellOf(centre[axis] + reach);
    }
    return true;
  }

  // The slot of key, or the free slot where it would go.
  size_t FindSlot(uint64_t key) const {
    const size_t mask = slots.size() - 1;
    size_t slot = spherecells::HomeSlot(key, mask);
    while (slots[slot].key != key && slots[slot].key != NoKey) slot = (slot + 1) & mask;
    return slot;
  }

  // Puts entry in its cell's block; a full block moves to the end of the pool at twice the room.
  void File(const Entry& entry) {
    // At most half the slots in use, counting cells emptied by removals.
    if (2 * (cells.size() + 1) > slots.size()) {
      Refile(cellSize, entry);
      return;
    }
    const uint64_t key = KeyOf(entry.sphere.center);
    const size_t at = FindSlot(key);
    Slot& slot = slots[at];
    if (slot.key == NoKey) {
      slot.key = key;
      cells.push_back(static_cast<uint32_t>(at));
    }
    if (slot.count == slot.capacity) {
      // What the cells leave behind as they grow is less than the room they have.
      const uint32_t capacity = slot.capacity == 0 ? 2 : 2 * slot.capacity;
      const auto begin = static_cast<uint32_t>(pool.size());
      pool.resize(pool.size() + capacity);
      std::copy(pool.begin() + slot.begin, pool.begin() + slot.begin + slot.count,
                pool.begin() + begin);
      slot.begin = begin;
      slot.capacity = capacity;
    }
    pool[slot.begin + slot.count++] = entry;
  }

  // Files every entry again, and added, into a table twice as large as the entries need and a
  // pool without the blocks left behind.
  void Refile(double newCellSize, const Entry& added) {
    std::vector<Entry> all;
    all.reserve(stored);
    for (const uint32_t cell : cells) {
      const Slot& slot = slots[cell];
      all.insert(all.end(), pool.begin() + slot.begin, pool.begin() + slot.begin + slot.count);
    }
    all.push_back(added);
    SetCellSize(newCellSize);
    slots.assign(SlotsFor(all.size()), Slot{});
    cells.clear();
    pool.clear();
    pool.reserve(2 * all.size());
    for (const Entry& entry : all) File(entry);
  }

  double cellSize = 0.0;
  double cellsPerUnit = 0.0;
  double largestRadius = 0.0;  // of every finite sphere stored so far, removed ones included
  double suitedRadius = 0.0;   // the largest radius the cells were last sized for
  std::vector<Slot> slots;
  std::vector<uint32_t> cells;  // the slots in use, in the order their cells were first filed
  std::vector<Entry> pool;      // the cells' blocks, and those they left when they grew
  size_t stored = 0;            // finite spheres in the blocks
  size_t nextReview = 64;       // the stored count at which crowding is looked at again
  std::vector<Entry> unbounded;  // spheres with a coordinate or radius that is not finite
};
