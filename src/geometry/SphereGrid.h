#pragma once
// A uniform grid of bounding spheres for finding, among many, the ones that overlap a probe
// without testing every pair. Each sphere is filed in the cube cell that holds its centre; a
// probe looks through the cells its reach can touch and tests the spheres there with Overlaps.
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
    entries.reserve(count);
    slots.assign(SlotsFor(count), Slot{});
  }

  // Files id under sphere. Removing needs the same sphere again.
  void Insert(Id id, const BoundingSphere& sphere) {
    if (!IsFinite(sphere)) {
      unbounded.push_back({id, sphere, None});
      return;
    }
    const double radius = std::fabs(static_cast<double>(sphere.radius));
    if (radius > largestRadius) largestRadius = radius;
    entries.push_back({id, sphere, None});
    // Against the radius the cells were sized for, not their size: cells halved for crowding
    // stay halved while the spheres stay as large.
    if (cellSize == 0.0 || radius > suitedRadius) {
      Refile(CellSizeFor(sphere.radius));
      suitedRadius = cellSize / 4.0;
      return;
    }
    if (entries.size() >= nextReview) {
      nextReview = 2 * entries.size();
      // Crowded cells make every probe try many far spheres: halve them, down to half the
      // largest radius, where a probe looks through at most 9 along each axis.
      const bool crowded = static_cast<double>(entries.size()) > 16.0 * usedSlots;
      if (crowded && cellSize * 0.5 >= 0.5 * largestRadius) {
        Refile(cellSize * 0.5);
        return;
      }
    }
    Link(static_cast<int32_t>(entries.size() - 1));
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
    int32_t* link = &slots[FindSlot(KeyOf(sphere.center))].head;
    while (*link != None && !(entries[static_cast<size_t>(*link)].id == id))
      link = &entries[static_cast<size_t>(*link)].next;
    if (*link == None) return;
    const int32_t gone = *link;
    *link = entries[static_cast<size_t>(gone)].next;
    // The last entry moves into the gap; whatever led to it now leads to the gap.
    const auto last = static_cast<int32_t>(entries.size() - 1);
    if (gone != last) {
      int32_t* toLast = &slots[FindSlot(KeyOf(entries.back().sphere.center))].head;
      while (*toLast != last) toLast = &entries[static_cast<size_t>(*toLast)].next;
      *toLast = gone;
      entries[static_cast<size_t>(gone)] = entries.back();
    }
    entries.pop_back();
  }

  // Calls visit(id, sphere) for stored spheres that Overlaps(probe, sphere) until it returns
  // true; returns whether one did. The probe's own cell is looked through first.
  template <class Visit>
  bool AnyOverlap(const BoundingSphere& probe, Visit&& visit) const {
    return AnyOverlapAmong(probe, [](const Id&) { return true; }, visit);
  }

  // The same over the stored spheres whose id passes wanted(id), asked before their sphere is.
  template <class Wanted, class Visit>
  bool AnyOverlapAmong(const BoundingSphere& probe, Wanted&& wanted, Visit&& visit) const {
    const auto tryEntry = [&](const Entry& entry) {
      return wanted(entry.id) && Overlaps(probe, entry.sphere) && visit(entry.id, entry.sphere);
    };
    for (const Entry& entry : unbounded)
      if (tryEntry(entry)) return true;
    if (entries.empty()) return false;
    CellRange range;
    if (!IsFinite(probe) || !RangeOf(probe, range) ||
        range.CellCount() > static_cast<double>(entries.size())) {
      for (const Entry& entry : entries)
        if (tryEntry(entry)) return true;
      return false;
    }
    const auto tryCell = [&](uint64_t key) {
      const size_t slot = FindSlot(key);
      for (int32_t k = slots[slot].head; k != None; k = entries[static_cast<size_t>(k)].next)
        if (tryEntry(entries[static_cast<size_t>(k)])) return true;
      return false;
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

  // Lays the entries of each cell side by side, for faster searches while nothing changes.
  void Compact() {
    std::vector<Entry> packed;
    packed.reserve(entries.size());
    for (Slot& slot : slots) {
      if (slot.head == None) continue;
      const auto first = static_cast<int32_t>(packed.size());
      for (int32_t k = slot.head; k != None; k = entries[static_cast<size_t>(k)].next) {
        packed.push_back(entries[static_cast<size_t>(k)]);
        packed.back().next = static_cast<int32_t>(packed.size());
      }
      packed.back().next = None;
      slot.head = first;
    }
    entries.swap(packed);
  }

  // The number of stored spheres.
  size_t size() const { return entries.size() + unbounded.size(); }

 private:
  static constexpr int32_t None = -1;
  static constexpr uint64_t NoKey = spherecells::NoKey;

  struct Entry {
    Id id;
    BoundingSphere sphere;
    int32_t next;  // the next entry of the same cell
  };

  // One cell of an open-addressing table; a cell emptied by removals keeps its slot.
  struct Slot {
    uint64_t key = NoKey;
    int32_t head = None;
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

  void Link(int32_t index) {
    // At most half the slots in use, counting cells emptied by removals.
    if (2 * (usedSlots + 1) > slots.size()) {
      Refile(cellSize);
      return;
    }
    Entry& entry = entries[static_cast<size_t>(index)];
    const uint64_t key = KeyOf(entry.sphere.center);
    Slot& slot = slots[FindSlot(key)];
    if (slot.key == NoKey) {
      slot.key = key;
      ++usedSlots;
    }
    entry.next = slot.head;
    slot.head = index;
  }

  // Files every entry again, into a table twice as large as the entries need.
  void Refile(double newCellSize) {
    SetCellSize(newCellSize);
    slots.assign(SlotsFor(entries.size()), Slot{});
    usedSlots = 0;
    for (size_t k = 0; k < entries.size(); ++k) Link(static_cast<int32_t>(k));
  }

  double cellSize = 0.0;
  double cellsPerUnit = 0.0;
  double largestRadius = 0.0;  // of every finite sphere stored so far, removed ones included
  double suitedRadius = 0.0;   // the largest radius the cells were last sized for
  std::vector<Entry> entries;
  std::vector<Slot> slots;
  size_t usedSlots = 0;
  size_t nextReview = 64;  // the entry count at which crowding is looked at again
  std::vector<Entry> unbounded;  // spheres with a coordinate or radius that is not finite
};
