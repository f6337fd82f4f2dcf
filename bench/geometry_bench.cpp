// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "geometry/BoundingSphere.h"
#include "geometry/Transform.h"

#include <benchmark/benchmark.h>

// A fish turning every update: the matrix is rebuilt on each read.
static void BM_GetMatrixAfterRotate(benchmark::State& state) {
  Transform t;
  for (auto _ : state) {
    t.Rotate({0.0f, 1.0f, 0.0f}, 0.01f);
    benchmark::DoNotOptimize(t.GetMatrix());
  }
}
BENCHMARK(BM_GetMatrixAfterRotate);

// One instance placed under the view, as the renderer does per fish.
static void BM_Compose(benchmark::State& state) {
  Transform view;
  view.Rotate({1.0f, 0.0f, 0.0f}, 0.3f);
  Transform instance;
  instance.Rotate({0.0f, 1.0f, 0.0f}, 1.2f);
  instance.matrix[12] = 4.0f;
  for (auto _ : state) {
    Transform composed = Compose(view, instance);
    benchmark::DoNotOptimize(composed.GetMatrix());
  }
}
BENCHMARK(BM_Compose);

// The first stage of the collision pass for one pair of fish.
static void BM_SphereOverlap(benchmark::State& state) {
  const BoundingBox box = {-1.0f, -0.5f, -2.0f, 1.0f, 0.5f, 2.0f};
  Transform a;
  a.matrix[12] = 1.0f;
  Transform b;
  b.Rotate({0.0f, 1.0f, 0.0f}, 0.5f);
  b.matrix[14] = 2.5f;
  for (auto _ : state) {
    const BoundingSphere sa = BoundingSphere::FromBox(box).TransformedBy(a);
    const BoundingSphere sb = BoundingSphere::FromBox(box).TransformedBy(b);
    benchmark::DoNotOptimize(Overlaps(sa, sb));
  }
}
BENCHMARK(BM_SphereOverlap);
