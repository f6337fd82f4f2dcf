// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The search for the triangles of a fish that may cover a pixel centre: BM_PixelCoverage/<pixels>,
// a generated fish drawn that many pixels long in an 800 x 600 window, turned a third of the way
// round so that it shows some of its back. Counters: triangles kept per triangle, time per
// triangle.
#include "assets/GpxModel.h"
#include "geometry/PixelCoverage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace {

const GpxModel& Fish() {
  static GpxModel fish;
  static const bool loaded =
      fish.Load((std::filesystem::path(GUPPEX_DATA_DIR) / "Models" / "perch.gpx").string().c_str());
  (void)loaded;
  return fish;
}

// The fish's length along x mapped to pixels, centred in the window, turned about y by 30
// degrees; orthographic, w = 1.
WindowMapping FishMapping(const GpxModel& fish, float pixels) {
  const BoundingBox& box = fish.frames[0].box;
  const float length = std::max(box.maxX - box.minX, 1e-6f);
  const float scale = pixels / length;
  const float turn = 0.5235988f, c = std::cos(turn), s = std::sin(turn);
  WindowMapping mapping;
  mapping.width = 800.0f;
  mapping.height = 600.0f;
  // window x = 400 + scale (c x + s z), window y = 300 + scale y, through clip = 2 window / size - 1.
  float* m = mapping.objectToClip;
  m[0] = 2.0f * scale * c / mapping.width;
  m[8] = 2.0f * scale * s / mapping.width;
  m[5] = 2.0f * scale / mapping.height;
  m[10] = 1.0f;
  m[15] = 1.0f;
  const float middleX = 0.5f * (box.minX + box.maxX), middleY = 0.5f * (box.minY + box.maxY);
  m[12] = -2.0f * scale * c * middleX / mapping.width;
  m[13] = -2.0f * scale * middleY / mapping.height;
  return mapping;
}

void BM_PixelCoverage(benchmark::State& state) {
  const GpxModel& fish = Fish();
  if (fish.triangleCount == 0) {
    state.SkipWithError("no generated perch.gpx in the data folder");
    return;
  }
  const WindowMapping mapping = FishMapping(fish, static_cast<float>(state.range(0)));
  std::vector<float> drawn(static_cast<size_t>(fish.DrawnVertexCount()) * FloatsPerVertex);
  std::copy(fish.frames[0].vertices.get(),
            fish.frames[0].vertices.get() + static_cast<size_t>(fish.vertexCount) * FloatsPerVertex,
            drawn.begin());
  fish.AppendExtraVertices(drawn.data());
  std::vector<uint16_t> kept;
  CoverageScratch scratch;
  for (auto _ : state) {
    kept.clear();
    KeepTrianglesThatMayCoverPixels(mapping, drawn.data() + 3, FloatsPerVertex,
                                    fish.DrawnVertexCount(), fish.indices.get(), fish.triangleCount,
                                    true, kept, scratch);
    benchmark::DoNotOptimize(kept.data());
  }
  state.counters["kept_per_triangle"] =
      static_cast<double>(kept.size() / 3) / static_cast<double>(fish.triangleCount);
  state.counters["seconds_per_triangle"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * fish.triangleCount,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_PixelCoverage)->Arg(20)->Arg(80)->Arg(320);
