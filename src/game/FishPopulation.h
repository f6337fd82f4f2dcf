// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The fish that swim in the current level, apart from the player's. The population owns them,
// knows the level's kinds and which of them the player can eat, and places new fish on a ring
// around the player, who always sits at the world's origin. One population per level: the level
// start drops the old one and makes the next through fishPopulation().

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

class ModelInstance;
struct FishType;
class FishPlacementGrid;

class FishPopulation {
 public:
  // Tries per placement before a fish is placed even though it overlaps a live one.
  static constexpr int PlacementTries = 9;

  // While one is open, placements find the live fish they may overlap through a grid of world
  // spheres instead of trying every fish, with the same outcome. Fish added and removed through
  // spawnFish and removeFish are followed; nothing else may move, resize, add or remove a live
  // fish while it is open. Opening one inside another does nothing more.
  class PlacementBatch {
   public:
    explicit PlacementBatch(FishPopulation& population);
    ~PlacementBatch();
    PlacementBatch(const PlacementBatch&) = delete;
    PlacementBatch& operator=(const PlacementBatch&) = delete;

   private:
    FishPopulation& population;
    bool opened;
  };

  // An empty population with no kinds and no split yet.
  FishPopulation();
  // Destroys every live fish; the kinds belong to the level and are left alone.
  ~FishPopulation();
  FishPopulation(const FishPopulation&) = delete;
  FishPopulation& operator=(const FishPopulation&) = delete;

  // Borrows the level's kinds (which outlive the population) in their order; a null entry, a
  // fish file that did not load, is never placed.
  void setKinds(const std::vector<std::unique_ptr<FishType>>& levelKinds);

  // Rebuilds edibleKinds (kinds no larger than size) and dangerousKinds (the others, and any
  // kind whose size cannot be compared with it), both in the order of kinds. Leaves splitSize.
  void splitKinds(float size);

  // Places one fish for a player of playerSize, 200 to 500 units away (divided by the level's
  // scale factor) on a first placement, 450 to 550 on a replacement, appends it and returns it.
  // Draws from the game's random sequence in a fixed order. Throws std::runtime_error when no
  // kind is edible, and when no level is being played.
  ModelInstance& spawnFish(float playerSize, bool firstPlacement);

  // True when instance touches a live fish; false for none.
  bool overlapsAnyFish(const ModelInstance& instance) const;

  // Destroys the live fish at index, the fish after it moving up one place; out of range does
  // nothing.
  void removeFish(std::size_t index);

  std::vector<std::unique_ptr<ModelInstance>> fish;  // in the order they were placed
  std::vector<FishType*> kinds;            // the level's kinds, borrowed
  std::vector<FishType*> dangerousKinds;   // larger than splitSize, in the order of kinds
  std::vector<FishType*> edibleKinds;      // not larger than splitSize, in the order of kinds
  std::optional<float> splitSize;          // player size of the last split; none before the first
  std::size_t placementTries = 0;          // places spawnFish has drawn so far, for measuring

 private:
  std::unique_ptr<FishPlacementGrid> placementGrid;  // while a PlacementBatch is open
};

// The process-wide population; when none is held, makes an empty one. Seeding the game's
// random generator for a level's fish is the level start's step, not this accessor's.
FishPopulation& fishPopulation();

// True while a population is held.
bool hasFishPopulation();

// Destroys the held population with all its fish; the next fishPopulation() makes a new one.
void destroyFishPopulation();
