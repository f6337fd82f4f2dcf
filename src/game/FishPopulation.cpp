// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "game/FishPopulation.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "assets/ModelInstance.h"
#include "config/FishKind.h"
#include "config/GameSettings.h"
#include "game/Contact.h"
#include "game/FishInstance.h"
#include "game/GameProgress.h"
#include "geometry/SphereGrid.h"
#include "platform/Random.h"
#include "render/OceanFloor.h"

namespace {

using platform::RandUnit;

constexpr float TwoPi = 6.2831855f;  // 2π rounded to single precision

// Fish keep this far from the sea floor and from the surface when they are placed.
constexpr float BedAndSurfaceMargin = 50.0f;

LevelDesc& CurrentLevel() {
  LevelDesc* level = gameProgress().level;
  if (!level) throw std::runtime_error("Level is null.");
  return *level;
}

// How far below the player the sea floor lies; before the floor is made the fish are placed as
// if it were level with the player.
float FloorDepth() {
  const OceanFloor* floor = oceanFloor();
  return floor ? floor->depth : 0.0f;
}

// The edible kinds with chance foodRatio, unless the level has no dangerous kind; one draw.
const std::vector<FishType*>& ChooseKindList(const FishPopulation& population, float foodRatio) {
  const float chance = RandUnit();
  if (chance > foodRatio && !population.dangerousKinds.empty()) return population.dangerousKinds;
  return population.edibleKinds;
}

// An entry of the list; one draw.
FishType& ChooseKind(const std::vector<FishType*>& kinds) {
  const auto index = static_cast<std::size_t>(RandUnit() * static_cast<float>(kinds.size()));
  return *kinds[index];
}

// A place on a horizontal ring around the player, a heading and a drawing scale for one fish of
// kind, drawn in this order: distance, height (only for water deeper than the margins), ring
// angle, heading, scale change (only for a kind with a random range) and its sign.
Transform CandidatePlacement(const FishType& kind, const LevelDesc& level, bool firstPlacement) {
  const float distance =
      firstPlacement ? RandUnit() * 300.0f + 200.0f : RandUnit() * 100.0f + 450.0f;
  const float radius = distance / level.scaleFactor;
  const float span = level.oceanHeight - 2.0f * BedAndSurfaceMargin;
  const float aboveBed = span > 0.0f ? RandUnit() * span : 0.0f;
  const float y = aboveBed - (FloorDepth() - BedAndSurfaceMargin);
  const float angle = RandUnit() * TwoPi;
  Transform placement;
  placement.matrix[12] = radius * std::cos(angle);
  placement.matrix[13] = y;
  placement.matrix[14] = -radius * std::sin(angle);
  placement.Rotate({0.0f, 1.0f, 0.0f}, RandUnit() * TwoPi);
  float change = kind.randomScaleRange > 0.0f ? RandUnit() * kind.randomScaleRange : 0.0f;
  if (RandUnit() > 0.5f) change = -change;
  placement.scale *= kind.standardScaleFactor + change;
  placement.dirty |= Transform::ScaleChanged;
  return placement;
}

std::unique_ptr<FishPopulation>& HeldPopulation() {
  static std::unique_ptr<FishPopulation> population;
  return population;
}

}  // namespace

// The live fish's contact shapes, filed by their spheres under their place in shapes. A place
// left by a removed fish is taken by the next one inserted.
class FishPlacementGrid {
 public:
  // Files fish, which is to be appended to the live fish.
  void Insert(const ModelInstance& fish) {
    uint32_t place;
    if (freePlaces.empty()) {
      place = static_cast<uint32_t>(shapes.size());
      shapes.emplace_back(fish);
    } else {
      place = freePlaces.back();
      freePlaces.pop_back();
      shapes[place] = ContactShape(fish);
    }
    placeOfFish.push_back(place);
    grid.Insert(place, shapes[place].sphere());
  }

  // Takes out the live fish at index, as the population is about to.
  void Remove(std::size_t index) {
    const uint32_t place = placeOfFish[index];
    grid.Remove(place, shapes[place].sphere());
    placeOfFish.erase(placeOfFish.begin() + static_cast<std::ptrdiff_t>(index));
    freePlaces.push_back(place);
  }

  bool Touches(const ModelInstance& instance) const {
    const ContactShape probe(instance);
    return grid.AnyOverlap(
        probe.sphere(),
        [&](uint32_t place, const BoundingSphere&) { return Collide(probe, shapes[place]); },
        [&](uint32_t place) {
          const char* shape = reinterpret_cast<const char*>(&shapes[place]);
          __builtin_prefetch(shape);
          __builtin_prefetch(shape + sizeof(ContactShape) - 1);
        });
  }

 private:
  std::vector<ContactShape> shapes;
  std::vector<uint32_t> placeOfFish;  // in the order of the live fish
  std::vector<uint32_t> freePlaces;
  SphereGrid<uint32_t> grid;
};

FishPopulation::PlacementBatch::PlacementBatch(FishPopulation& population)
    : population(population), opened(!population.placementGrid) {
  if (!opened) return;
  population.placementGrid = std::make_unique<FishPlacementGrid>();
  for (const std::unique_ptr<ModelInstance>& live : population.fish)
    population.placementGrid->Insert(*live);
}

FishPopulation::PlacementBatch::~PlacementBatch() {
  if (opened) population.placementGrid.reset();
}

FishPopulation::FishPopulation() = default;

FishPopulation::~FishPopulation() = default;

void FishPopulation::setKinds(const std::vector<std::unique_ptr<FishType>>& levelKinds) {
  kinds.clear();
  for (const std::unique_ptr<FishType>& kind : levelKinds) kinds.push_back(kind.get());
}

void FishPopulation::splitKinds(float size) {
  edibleKinds.clear();
  dangerousKinds.clear();
  for (FishType* kind : kinds) {
    if (!kind) continue;
    // A size that is not a number fails the comparison and so counts as dangerous.
    if (size >= kind->size)
      edibleKinds.push_back(kind);
    else
      dangerousKinds.push_back(kind);
  }
}

ModelInstance& FishPopulation::spawnFish(float playerSize, bool firstPlacement) {
  if (!splitSize || playerSize != *splitSize) {
    splitKinds(playerSize);
    splitSize = playerSize;
  }
  if (edibleKinds.empty())
    throw std::runtime_error(
        "No eatable fishes in level configuration. Can't process: level can never be finished.");
  const LevelDesc& level = CurrentLevel();
  const FishType& kind = ChooseKind(ChooseKindList(*this, level.foodRatio));
  std::unique_ptr<ModelInstance> candidate;
  for (int attempt = 1; attempt <= PlacementTries; ++attempt) {
    candidate = makeFishInstance(kind, CandidatePlacement(kind, level, firstPlacement));
    ++placementTries;
    // The last try is placed whatever it meets, so it is not looked at.
    if (attempt == PlacementTries || !overlapsAnyFish(*candidate)) break;
  }
  if (placementGrid) placementGrid->Insert(*candidate);
  fish.push_back(std::move(candidate));
  return *fish.back();
}

bool FishPopulation::overlapsAnyFish(const ModelInstance& instance) const {
  if (placementGrid) return placementGrid->Touches(instance);
  for (const std::unique_ptr<ModelInstance>& live : fish)
    if (Collide(instance, *live)) return true;
  return false;
}

void FishPopulation::removeFish(std::size_t index) {
  if (index >= fish.size()) return;
  if (placementGrid) placementGrid->Remove(index);
  fish.erase(fish.begin() + static_cast<std::ptrdiff_t>(index));
}

FishPopulation& fishPopulation() {
  std::unique_ptr<FishPopulation>& population = HeldPopulation();
  if (!population) population = std::make_unique<FishPopulation>();
  return *population;
}

bool hasFishPopulation() { return HeldPopulation() != nullptr; }

void destroyFishPopulation() { HeldPopulation().reset(); }
