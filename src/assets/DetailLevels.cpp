#include "assets/DetailLevels.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "assets/Model.h"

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

}  // namespace

void BuildDetailLevels(Model& model) {
  model.detailLevels.clear();
  if (model.triangleCount < 2 * FewestDetailTriangles || model.frameCount < 1) return;
  const auto drawnCount = static_cast<size_t>(model.DrawnVertexCount());
  const std::vector<float> positions = DrawnPositions(model);
  // The simplifier's errors are fractions of the model's extent.
  const float scale = meshopt_simplifyScale(positions.data(), drawnCount, 3 * sizeof(float));
  const std::vector<uint32_t> full(model.indices.get(),
                                   model.indices.get() + 3 * static_cast<size_t>(model.triangleCount));
  const std::vector<uint32_t> fullBases = UsedBaseVertices(model, full);
  std::vector<uint32_t> previous = full;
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
    level.error =
        std::max(simplifierError, BoxShortfall(model, fullBases, UsedBaseVertices(model, indices)));
    // Never less than the version before: a coarser version is drawn only where that one is.
    if (!model.detailLevels.empty())
      level.error = std::max(level.error, model.detailLevels.back().error);
    model.detailLevels.push_back(std::move(level));
    previous = std::move(indices);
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
