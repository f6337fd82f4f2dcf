#include "assets/DetailLevels.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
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

// One frame's triangles in a grid of cubes, for the distance from a point to the nearest.
class TriangleGrid {
 public:
  TriangleGrid(const float* frame, const Model& model, const std::vector<uint32_t>& indices,
               float cell)
      : frame_(frame), model_(model), indices_(indices), cell_(cell) {
    for (size_t t = 0; t < indices.size() / 3; ++t) {
      Vec3 low{INFINITY, INFINITY, INFINITY}, high{-INFINITY, -INFINITY, -INFINITY};
      for (int corner = 0; corner < 3; ++corner) {
        const Vec3 p = Corner(t, corner);
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
      }
      const Key from = KeyOf(low), to = KeyOf(high);
      for (int32_t x = from[0]; x <= to[0]; ++x)
        for (int32_t y = from[1]; y <= to[1]; ++y)
          for (int32_t z = from[2]; z <= to[2]; ++z) cells_[Packed({x, y, z})].push_back(t);
    }
  }

  // The distance from p to the nearest triangle: looked for in the cubes within half a cube
  // of p, which hold every triangle nearer than that, and among all of them if none is.
  float Distance(const Vec3& p) const {
    const float half = cell_ * 0.5f;
    const Key from = KeyOf(p - Vec3{half, half, half}), to = KeyOf(p + Vec3{half, half, half});
    float best = INFINITY;
    for (int32_t x = from[0]; x <= to[0]; ++x)
      for (int32_t y = from[1]; y <= to[1]; ++y)
        for (int32_t z = from[2]; z <= to[2]; ++z) {
          const auto found = cells_.find(Packed({x, y, z}));
          if (found == cells_.end()) continue;
          for (const size_t t : found->second) best = std::min(best, SquaredTo(p, t));
        }
    if (best <= half * half) return std::sqrt(best);
    for (size_t t = 0; t < indices_.size() / 3; ++t) best = std::min(best, SquaredTo(p, t));
    return std::sqrt(best);
  }

  Vec3 Corner(size_t triangle, int corner) const {
    const float* v = frame_ +
                     static_cast<size_t>(BaseOf(model_, indices_[triangle * 3 + corner])) *
                         FloatsPerVertex + 3;
    return {v[0], v[1], v[2]};
  }

 private:
  using Key = std::array<int32_t, 3>;
  Key KeyOf(const Vec3& p) const {
    return {static_cast<int32_t>(std::floor(p.x / cell_)),
            static_cast<int32_t>(std::floor(p.y / cell_)),
            static_cast<int32_t>(std::floor(p.z / cell_))};
  }
  static uint64_t Packed(const Key& key) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(key[0]) & 0x1FFFFF) << 42) |
           (static_cast<uint64_t>(static_cast<uint32_t>(key[1]) & 0x1FFFFF) << 21) |
           (static_cast<uint64_t>(static_cast<uint32_t>(key[2]) & 0x1FFFFF));
  }
  float SquaredTo(const Vec3& p, size_t t) const {
    return SquaredDistanceToTriangle(p, Corner(t, 0), Corner(t, 1), Corner(t, 2));
  }

  const float* frame_;
  const Model& model_;
  const std::vector<uint32_t>& indices_;
  float cell_;
  std::unordered_map<uint64_t, std::vector<size_t>> cells_;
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
