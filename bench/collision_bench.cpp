// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The collision pass and the placement of fish as the number of fish grows: both should cost
// about the same per fish at any count. Each ratio benchmark reports its figure as the counter
// "ratio" (1 is perfectly linear).
#include "BoxOnlyModel.h"

#include "assets/ModelInstance.h"
#include "config/FishKind.h"
#include "config/GameSettings.h"
#include "game/CollisionPass.h"
#include "game/FishPopulation.h"
#include "game/GameProgress.h"
#include "platform/Random.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

namespace {

// A level like the game's first: fish 24 to 36 units long on the ring the game places them on,
// in 260 units of water, around a player of another size. The fish are all of one size, so
// that they meet, and turn away, but never eat each other: the scene stays the same however
// many passes run.
class Scene {
 public:
  Scene() {
    level.scaleFactor = 1.0f;
    level.oceanHeight = 260.0f;
    level.foodRatio = 1.0f;
    level.fishKinds.emplace();
    auto kind = std::make_unique<FishType>();
    kind->model = &model;
    kind->size = 1.0f;
    kind->standardScaleFactor = 1.25f;
    kind->randomScaleRange = 0.25f;
    level.fishKinds->push_back(std::move(kind));
    gameProgress().level = &level;
    Transform placement;
    placement.scale = 1.5f;
    gameProgress().player = std::make_unique<ModelInstance>(&model, 0.0f, 0, placement, 0.0f, 1.5f);
    platform::Srand(12345);
  }
  ~Scene() { resetGameProgress(); }

  // A new population of count fish placed as a level start places them. spread widens the
  // ring (through the level's scale factor) so that count fish stand as crowded as 1000 do on
  // the game's ring.
  std::unique_ptr<FishPopulation> Populate(int count, bool spread = false) {
    level.scaleFactor = spread ? std::sqrt(1000.0f / static_cast<float>(count)) : 1.0f;
    auto population = std::make_unique<FishPopulation>();
    population->setKinds(*level.fishKinds);
    const FishPopulation::PlacementBatch batch(*population);
    for (int k = 0; k < count; ++k) population->spawnFish(1.5f, true);
    return population;
  }

 private:
  // As long as the game's fish of size 1.
  BoxOnlyModel model{{-4.0f, -3.0f, -12.0f, 4.0f, 3.0f, 12.0f}};
  LevelDesc level;
};

double SecondsOf(const std::chrono::steady_clock::duration& duration) {
  return std::chrono::duration<double>(duration).count();
}

// Seconds per fish of one collision pass over population, the average of repeats.
double PassSecondsPerFish(FishPopulation& population, int repeats) {
  const auto start = std::chrono::steady_clock::now();
  for (int k = 0; k < repeats; ++k) CollisionPass(gameProgress(), population);
  const double seconds = SecondsOf(std::chrono::steady_clock::now() - start);
  return seconds / repeats / static_cast<double>(population.fish.size());
}

// Seconds per fish of placing count fish into a new population; tries, when given, gets the
// places drawn per fish.
double PlacementSecondsPerFish(Scene& scene, int count, bool spread, double* tries = nullptr) {
  const auto start = std::chrono::steady_clock::now();
  std::unique_ptr<FishPopulation> population = scene.Populate(count, spread);
  const double seconds = SecondsOf(std::chrono::steady_clock::now() - start);
  benchmark::DoNotOptimize(population.get());
  if (tries) *tries = static_cast<double>(population->placementTries) / count;
  return seconds / count;
}

}  // namespace

// One collision pass over a level's fish; counter per_fish_ns.
static void BM_CollisionPass(benchmark::State& state) {
  Scene scene;
  std::unique_ptr<FishPopulation> population = scene.Populate(static_cast<int>(state.range(0)));
  for (auto _ : state) CollisionPass(gameProgress(), *population);
  state.counters["per_fish_ns"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)) * 1e-9,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CollisionPass)->Arg(30)->Arg(1000)->Arg(10000);

// The pass's cost per fish with 1000 fish over that with 30: counter ratio.
static void BM_CollisionPassPerFish1000To30(benchmark::State& state) {
  Scene scene;
  std::unique_ptr<FishPopulation> few = scene.Populate(30);
  std::unique_ptr<FishPopulation> many = scene.Populate(1000);
  double fewSeconds = 0.0, manySeconds = 0.0;
  for (auto _ : state) {
    fewSeconds += PassSecondsPerFish(*few, 100);
    manySeconds += PassSecondsPerFish(*many, 3);
  }
  state.counters["ratio"] = manySeconds / fewSeconds;
}
BENCHMARK(BM_CollisionPassPerFish1000To30)->Unit(benchmark::kMillisecond);

// Placing a level's worth of fish at its start; counters per_fish_ns, tries_per_fish (places
// drawn; all but the last of a fish's 9 are tried against the placed fish) and per_try_ns.
// On the game's ring, the more fish share it, the more of the 9 tries each placement makes
// meet a fish: at 100,000 nearly all of them. With the ring widened so that the fish stand as crowded at every count, it
// is what the placement itself costs as the count grows.
static void PlaceFishBenchmark(benchmark::State& state, bool equallyCrowded) {
  Scene scene;
  const int count = static_cast<int>(state.range(0));
  double seconds = 0.0, tries = 0.0;
  for (auto _ : state) seconds += PlacementSecondsPerFish(scene, count, equallyCrowded, &tries);
  const double perFishNs = seconds / static_cast<double>(state.iterations()) * 1e9;
  state.counters["per_fish_ns"] = perFishNs;
  state.counters["tries_per_fish"] = tries;
  state.counters["per_try_ns"] = perFishNs / tries;
}
static void BM_PlaceFish(benchmark::State& state) { PlaceFishBenchmark(state, false); }
static void BM_PlaceFishEquallyCrowded(benchmark::State& state) { PlaceFishBenchmark(state, true); }
BENCHMARK(BM_PlaceFish)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaceFishEquallyCrowded)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Placement's cost per fish with 100,000 fish over that with 1,000, equally crowded, then on
// the game's ring: counters ratio and ratio_same_ring.
static void BM_PlaceFishPerFish100kTo1k(benchmark::State& state) {
  Scene scene;
  double few = 0.0, many = 0.0, fewOnRing = 0.0, manyOnRing = 0.0;
  for (auto _ : state) {
    for (int k = 0; k < 10; ++k) {
      few += PlacementSecondsPerFish(scene, 1000, true) / 10.0;
      fewOnRing += PlacementSecondsPerFish(scene, 1000, false) / 10.0;
    }
    many += PlacementSecondsPerFish(scene, 100000, true);
    manyOnRing += PlacementSecondsPerFish(scene, 100000, false);
  }
  state.counters["ratio"] = many / few;
  state.counters["ratio_same_ring"] = manyOnRing / fewOnRing;
}
BENCHMARK(BM_PlaceFishPerFish100kTo1k)->Unit(benchmark::kMillisecond);

// Placement's cost per try (a place drawn) with 100,000 fish over that with 1,000, on the
// game's ring: counter ratio. A fish takes at most nine tries, so this is what the time per
// fish grows by beyond the rule's own tries.
static void BM_PlaceFishPerTry100kTo1k(benchmark::State& state) {
  Scene scene;
  double few = 0.0, many = 0.0;
  for (auto _ : state) {
    for (int k = 0; k < 10; ++k) {
      double tries = 0.0;
      few += PlacementSecondsPerFish(scene, 1000, false, &tries) / tries / 10.0;
    }
    double tries = 0.0;
    many += PlacementSecondsPerFish(scene, 100000, false, &tries) / tries;
  }
  state.counters["ratio"] = many / few;
}
BENCHMARK(BM_PlaceFishPerTry100kTo1k)->Unit(benchmark::kMillisecond);
