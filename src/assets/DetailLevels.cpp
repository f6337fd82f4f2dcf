// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "assets/DetailLevels.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "assets/Model.h"
#include "geometry/Vec3.h"

namespace {

// The base vertex whose normal and position drawn vertex `drawn` shows in every frame.
uint32_t BaseOf(const Model& model, uint32_t drawn) {
  return drawn < static_cast<uint32_t>(model.vertexCount)
             ? drawn
             : model.extraVertexSources[drawn - static_cast<uint32_t>(model.vertexCount)];
}

// Frame 0's position of every drawn vertex, three floats each.
std::vector<float> DrawnPositions(const Model& model) {
  const auto drawnCount = static_cast<uint32_t>(model.DrawnVertexCount());
  std::vector<float> positions(static_cast<size_t>(drawnCount) * 3);
  const float* frame = model.frames[0].vertices.get();
  for (uint32_t drawn = 0; drawn < drawnCount; ++drawn) {
    const float* vertex = frame + static_cast<size_t>(BaseOf(model, drawn)) * FloatsPerVertex;
    std::copy(vertex + 3, vertex + 6, positions.begin() + drawn * 3);
  }
  return positions;
}

// The base vertices a list of triangles uses, each once.
std::vector<uint32_t> UsedBaseVertices(const Model& model, const std::vector<uint32_t>& indices) {
  std::vector<uint8_t> used(static_cast<size_t>(model.vertexCount), 0);
  for (const uint32_t drawn : indices) used[BaseOf(model, drawn)] = 1;
  std::vector<uint32_t> bases;
  for (uint32_t base = 0; base < used.size(); ++base)
    if (used[base]) bases.push_back(base);
  return bases;
}

// The box of the given base vertices in a frame, as its six ends.
std::array<float, 6> BoxOf(const float* frame, const std::vector<uint32_t>& bases) {
  std::array<float, 6> box = {INFINITY, INFINITY, INFINITY, -INFINITY, -INFINITY, -INFINITY};
  for (const uint32_t base : bases) {
    const float* position = frame + static_cast<size_t>(base) * FloatsPerVertex + 3;
    for (int axis = 0; axis < 3; ++axis) {
      box[axis] = std::min(box[axis], position[axis]);
      box[axis + 3] = std::max(box[axis + 3], position[axis]);
    }
  }
  return box;
}

// The most that the outline of the coarser triangles falls short of the full model's box, in
// any frame along any axis: the simplifier keeps no vertex for its place on the box, so a fin
// tip it takes away shortens the fish by this much.
float BoxShortfall(const Model& model, const std::vector<uint32_t>& fullBases,
                   const std::vector<uint32_t>& coarseBases) {
  float shortfall = 0.0f;
  for (int frame = 0; frame < model.frameCount; ++frame) {
    const float* vertices = model.frames[frame].vertices.get();
    const std::array<float, 6> full = BoxOf(vertices, fullBases);
    const std::array<float, 6> coarse = BoxOf(vertices, coarseBases);
    for (int end = 0; end < 6; ++end)
      shortfall = std::max(shortfall, std::fabs(full[end] - coarse[end]));
  }
  return shortfall;
}

// The point of triangle (a, b, c) nearest to p, squared distance to it (Ericson's regions).
float SquaredDistanceToTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
  const Vec3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = Dot(ab, ap), d2 = Dot(ac, ap);
  const auto squared = [&p](const Vec3& q) { return Dot(p - q, p - q); };
  if (d1 <= 0.0f && d2 <= 0.0f) return squared(a);
  const Vec3 bp = p - b;
  const float d3 = Dot(ab, bp), d4 = Dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return squared(b);
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return squared(a + ab * (d1 / (d1 - d3)));
  const Vec3 cp = p - c;
  const float d5 = Dot(ab, cp), d6 = Dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return squared(c);
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return squared(a + ac * (d2 / (d2 - d6)));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
    return squared(b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6))));
  const float denominator = va + vb + vc;
  if (!(denominator > 0.0f)) return std::min({squared(a), squared(b), squared(c)});
  return squared(a + ab * (vb / denominator) + ac * (vc / denominator));
}

// One frame's triangles in a grid of cubes, for the distance from a point to the nearest: each
// cube lists the triangles whose boxes reach into it.
class TriangleGrid {
 public:
  // At most this many cubes along an axis; a frame that reaches farther gets larger cubes.
  static constexpr float MostCubesPerAxis = 128.0f;

  TriangleGrid(const float* frame, const Model& model, const std::vector<uint32_t>& indices,
               float cell)
      : cell_(cell) {
    const size_t count = indices.size() / 3;
    corners_.resize(count * 3);
    Vec3 low{INFINITY, INFINITY, INFINITY}, high{-INFINITY, -INFINITY, -INFINITY};
    for (size_t corner = 0; corner < corners_.size(); ++corner) {
      const float* v =
          frame + static_cast<size_t>(BaseOf(model, indices[corner])) * FloatsPerVertex + 3;
      const Vec3 p{v[0], v[1], v[2]};
      corners_[corner] = p;
      low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    if (count == 0) return;
    origin_ = low;
    const float extent = std::max({high.x - low.x, high.y - low.y, high.z - low.z});
    cell_ = std::max(cell_, extent / MostCubesPerAxis);
    for (int axis = 0; axis < 3; ++axis) size_[axis] = CubeOf(high, axis) + 1;
    // Two passes: count each cube's triangles, then list them one block after another.
    start_.assign(static_cast<size_t>(size_[0]) * size_[1] * size_[2] + 1, 0);
    const auto forEachCube = [this](size_t t, auto&& visit) {
      const Vec3 &a = corners_[3 * t], &b = corners_[3 * t + 1], &c = corners_[3 * t + 2];
      const Vec3 from{std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::min({a.z, b.z, c.z})};
      const Vec3 to{std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}), std::max({a.z, b.z, c.z})};
      for (int32_t x = CubeOf(from, 0); x <= CubeOf(to, 0); ++x)
        for (int32_t y = CubeOf(from, 1); y <= CubeOf(to, 1); ++y)
          for (int32_t z = CubeOf(from, 2); z <= CubeOf(to, 2); ++z) visit(Index(x, y, z));
    };
    for (size_t t = 0; t < count; ++t) forEachCube(t, [this](size_t cube) { ++start_[cube + 1]; });
    for (size_t cube = 1; cube < start_.size(); ++cube) start_[cube] += start_[cube - 1];
    listed_.resize(start_.back());
    std::vector<uint32_t> filled(start_.begin(), start_.end() - 1);
    for (size_t t = 0; t < count; ++t)
      forEachCube(t, [&](size_t cube) { listed_[filled[cube]++] = static_cast<uint32_t>(t); });
  }

  // The distance from p to the nearest triangle: looked for in the cubes within half a cube
  // of p, which hold every triangle nearer than that, and among all of them if none is.
  float Distance(const Vec3& p) const {
    const float half = cell_ * 0.5f;
    float best = INFINITY;
    const Vec3 from = p - Vec3{half, half, half}, to = p + Vec3{half, half, half};
    int32_t low[3], high[3];
    for (int axis = 0; axis < 3; ++axis) {
      low[axis] = std::max(CubeOf(from, axis), 0);
      high[axis] = std::min(CubeOf(to, axis), size_[axis] - 1);
    }
    for (int32_t x = low[0]; x <= high[0]; ++x)
      for (int32_t y = low[1]; y <= high[1]; ++y)
        for (int32_t z = low[2]; z <= high[2]; ++z) {
          const size_t cube = Index(x, y, z);
          for (uint32_t at = start_[cube]; at < start_[cube + 1]; ++at)
            best = std::min(best, SquaredTo(p, listed_[at]));
        }
    if (best <= half * half) return std::sqrt(best);
    for (size_t t = 0; t < corners_.size() / 3; ++t) best = std::min(best, SquaredTo(p, t));
    return std::sqrt(best);
  }

  Vec3 Corner(size_t triangle, int corner) const { return corners_[triangle * 3 + corner]; }

 private:
  // The cube along axis that holds p, which may lie outside the grid: then below 0 or past the
  // last (clamped to stay within 32 bits).
  int32_t CubeOf(const Vec3& p, int axis) const {
    const float at = (axis == 0 ? p.x - origin_.x : axis == 1 ? p.y - origin_.y : p.z - origin_.z) / cell_;
    return static_cast<int32_t>(std::floor(std::clamp(at, -1.0f, MostCubesPerAxis + 1.0f)));
  }
  size_t Index(int32_t x, int32_t y, int32_t z) const {
    return (static_cast<size_t>(x) * size_[1] + y) * size_[2] + z;
  }
  float SquaredTo(const Vec3& p, size_t t) const {
    return SquaredDistanceToTriangle(p, corners_[3 * t], corners_[3 * t + 1], corners_[3 * t + 2]);
  }

  float cell_;
  Vec3 origin_{};
  int32_t size_[3] = {0, 0, 0};
  std::vector<Vec3> corners_;     // three per triangle, in this frame
  std::vector<uint32_t> start_;   // per cube, where its triangles start in listed_; one more at the end
  std::vector<uint32_t> listed_;  // the triangles of every cube, cube after cube
};

// How far apart the surfaces of the full and each coarser version's triangles lie, in any
// frame: the largest distance from a corner of the full model to the coarser surface, and from
// an edge's middle or the centre of a coarser triangle to the full surface. The simplifier's
// own error is a mean over the surface, which a silhouette can exceed several times, and it
// knows only frame 0.
std::vector<float> SurfaceDistances(const Model& model, const std::vector<uint32_t>& full,
                                    const std::vector<std::vector<uint32_t>>& versions,
                                    float cell) {
  std::vector<float> distances(versions.size(), 0.0f);
  for (int frame = 0; frame < model.frameCount; ++frame) {
    const float* vertices = model.frames[frame].vertices.get();
    const TriangleGrid fullGrid(vertices, model, full, cell);
    for (size_t version = 0; version < versions.size(); ++version) {
      const std::vector<uint32_t>& coarse = versions[version];
      const TriangleGrid coarseGrid(vertices, model, coarse, cell);
      float& distance = distances[version];
      for (size_t t = 0; t < full.size() / 3; ++t)
        for (int corner = 0; corner < 3; ++corner)
          distance = std::max(distance, coarseGrid.Distance(fullGrid.Corner(t, corner)));
      for (size_t t = 0; t < coarse.size() / 3; ++t) {
        const Vec3 a = coarseGrid.Corner(t, 0), b = coarseGrid.Corner(t, 1),
                   c = coarseGrid.Corner(t, 2);
        for (const Vec3& p :
             {(a + b) * 0.5f, (b + c) * 0.5f, (c + a) * 0.5f, (a + b + c) * (1.0f / 3.0f)})
          distance = std::max(distance, fullGrid.Distance(p));
      }
    }
  }
  return distances;
}

}  // namespace

void BuildDetailLevels(Model& model) {
  model.detailLevels.clear();
  if (model.triangleCount < 2 * FewestDetailTriangles || model.frameCount < 1 ||
      static_cast<int64_t>(model.triangleCount) * model.frameCount >
          MostTrianglesTimesFramesMeasured)
    return;
  const auto drawnCount = static_cast<size_t>(model.DrawnVertexCount());
  const std::vector<float> positions = DrawnPositions(model);
  // The simplifier's errors are fractions of the model's extent.
  const float scale = meshopt_simplifyScale(positions.data(), drawnCount, 3 * sizeof(float));
  const std::vector<uint32_t> full(model.indices.get(),
                                   model.indices.get() + 3 * static_cast<size_t>(model.triangleCount));
  const std::vector<uint32_t> fullBases = UsedBaseVertices(model, full);
  // Cubes of a 32nd of the model's extent for the distances between the surfaces.
  const float cell = std::max(scale / 32.0f, 1e-6f);
  std::vector<uint32_t> previous = full;
  std::vector<std::vector<uint32_t>> versions;
  float simplifierError = 0.0f;
  std::vector<uint32_t> coarser(full.size());
  while (model.detailLevels.size() < static_cast<size_t>(MostDetailLevels)) {
    const size_t previousTriangles = previous.size() / 3;
    const size_t target = std::max<size_t>(previousTriangles / 2, FewestDetailTriangles);
    if (target >= previousTriangles) break;
    float error = 0.0f;
    // No bound on the error: the version is made as small as asked, and its error decides
    // where it is drawn. The simplifier moves no vertex and keeps the texture seams (a position
    // with two texture coordinates only ever moves along the seam).
    const size_t kept = meshopt_simplify(coarser.data(), previous.data(), previous.size(),
                                         positions.data(), drawnCount, 3 * sizeof(float),
                                         target * 3, 1.0f, 0, &error);
    // A version that takes away less than a quarter of the triangles is not worth its error.
    if (kept == 0 || kept / 3 > previousTriangles * 3 / 4) break;
    std::vector<uint32_t> indices(coarser.begin(), coarser.begin() + static_cast<ptrdiff_t>(kept));
    meshopt_optimizeVertexCache(indices.data(), indices.data(), indices.size(), drawnCount);
    simplifierError += error * scale;
    DetailLevel level;
    level.triangleCount = static_cast<int32_t>(kept / 3);
    level.indices.assign(indices.begin(), indices.end());
    level.error = std::max(simplifierError,
                           BoxShortfall(model, fullBases, UsedBaseVertices(model, indices)));
    model.detailLevels.push_back(std::move(level));
    versions.push_back(indices);
    previous = std::move(indices);
  }
  const std::vector<float> distances = SurfaceDistances(model, full, versions, cell);
  for (size_t version = 0; version < versions.size(); ++version) {
    DetailLevel& level = model.detailLevels[version];
    level.error = std::max(level.error, distances[version]);
    // Never less than the version before: a coarser version is drawn only where that one is.
    if (version > 0) level.error = std::max(level.error, model.detailLevels[version - 1].error);
  }
}

int ChooseDetailLevel(const Model& model, float unitPixels, float maxErrorPixels) {
  int chosen = 0;
  for (size_t level = 0; level < model.detailLevels.size(); ++level) {
    if (!(model.detailLevels[level].error * unitPixels < maxErrorPixels)) break;
    chosen = static_cast<int>(level + 1);
  }
  return chosen;
}
