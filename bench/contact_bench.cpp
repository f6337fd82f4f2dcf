// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "BoxOnlyModel.h"

#include "assets/ModelInstance.h"
#include "config/GameSettings.h"
#include "game/Contact.h"
#include "game/FishPopulation.h"
#include "game/GameProgress.h"

#include <benchmark/benchmark.h>

namespace {

// The fish every contact benchmark places: 4 units long, 2 wide, 1 high.
const BoundingBox kFishBox = {-1.0f, -0.5f, -2.0f, 1.0f, 0.5f, 2.0f};

ModelInstance Place(Model* model, float x, float z, float yaw) {
  Transform placement;
  placement.Rotate({0.0f, 1.0f, 0.0f}, yaw);
  placement.matrix[12] = x;
  placement.matrix[14] = z;
  // Swimming fish have their matrices built by their update before the collision pass.
  placement.GetMatrix();
  return ModelInstance(model, 0.0f, 0, placement, 0.0f, 1.0f);
}

}  // namespace

// Nearly every pair of the collision pass: fish far apart, settled by the bounding spheres.
static void BM_CollideFarApart(benchmark::State& state) {
  BoxOnlyModel model(kFishBox);
  const ModelInstance a = Place(&model, 0.0f, 0.0f, 0.3f);
  const ModelInstance b = Place(&model, 40.0f, -25.0f, 1.1f);
  for (auto _ : state) benchmark::DoNotOptimize(Collide(a, b));
}
BENCHMARK(BM_CollideFarApart);

// A close pair that needs the ellipsoid stage on both sides.
static void BM_CollideClose(benchmark::State& state) {
  BoxOnlyModel model(kFishBox);
  const ModelInstance a = Place(&model, 0.0f, 0.0f, 0.3f);
  const ModelInstance b = Place(&model, 1.5f, 2.5f, 1.1f);
  for (auto _ : state) benchmark::DoNotOptimize(Collide(a, b));
}
BENCHMARK(BM_CollideClose);

// One replacement fish placed among a level's worth of live fish, overlap tests included.
static void BM_SpawnFishAmongLiveFish(benchmark::State& state) {
  BoxOnlyModel model(kFishBox);
  LevelDesc level;
  level.scaleFactor = 1.0f;
  level.oceanHeight = 300.0f;
  level.foodRatio = 0.6f;
  level.fishKinds.emplace();
  auto kind = std::make_unique<FishType>();
  kind->model = &model;
  kind->size = 1.0f;
  kind->standardScaleFactor = 1.0f;
  level.fishKinds->push_back(std::move(kind));
  gameProgress().level = &level;
  FishPopulation& population = fishPopulation();
  population.setKinds(*level.fishKinds);
  for (int fish = 0; fish < state.range(0); ++fish) population.spawnFish(2.0f, true);
  for (auto _ : state) {
    population.spawnFish(2.0f, false);
    population.removeFish(population.fish.size() - 1);
  }
  destroyFishPopulation();
  resetGameProgress();
}
BENCHMARK(BM_SpawnFishAmongLiveFish)->Arg(10)->Arg(40);
