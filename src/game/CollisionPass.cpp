// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "game/CollisionPass.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "assets/ModelInstance.h"
#include "audio/SoundPlayer.h"
#include "game/Contact.h"
#include "game/Eating.h"
#include "game/FishPopulation.h"
#include "game/GameProgress.h"
#include "geometry/SpherePairs.h"

namespace {

void PlayerEats(GameProgress& progress, const ModelInstance& fish) {
  ModelInstance& player = *progress.player;
  GetSoundPlayer().PlayBiteSound();
  progress.fishEaten += 1;
  const float points = fish.size * PointsPerSize;
  progress.levelFood += points;
  progress.levelScore += points;
  progress.totalScore += points;
  // Only the drawing scale grows: the player's size, and so what it may eat, stays the same
  // for the whole level.
  player.transform.scale *= 1.0f + (fish.size * GrowthFactor) / player.size;
  player.transform.dirty |= Transform::ScaleChanged;
}

void PlayerIsHurt(GameProgress& progress) {
  ModelInstance& player = *progress.player;
  if (player.invulnerableUpdates > 0) return;
  progress.lives -= 1;
  progress.timesHurt += 1;
  player.invulnerableUpdates = GameProgress::ProtectionUpdates;
  GetSoundPlayer().PlayEffect(ScreamSound.path, ScreamSound.volume);
}

// Only a meeting of equals makes a fish turn away; one that does not swim never turns, and a
// turn under way is not restarted.
void TurnAwayIfEven(ModelInstance& fish, const ModelInstance& other) {
  if (fish.speed != 0.0f && fish.size == other.size && fish.turnTime == 0)
    fish.turnTime = EvenMeetingTurnTime;
}

}  // namespace

int FirstMeeting(const ModelInstance& instance,
                 const std::vector<std::unique_ptr<ModelInstance>>& fish, int start) {
  for (size_t k = static_cast<size_t>(start); k < fish.size(); ++k)
    if (Collide(instance, *fish[k])) return static_cast<int>(k);
  return -1;
}

namespace {

// Meetings found by trying every later fish in list order.
class PairwiseMeetings {
 public:
  explicit PairwiseMeetings(const std::vector<std::unique_ptr<ModelInstance>>& fish)
      : fish(fish) {}
  bool PlayerMeets(const ModelInstance& player, size_t i) const {
    return Collide(player, *fish[i]);
  }
  int FirstAfter(size_t i) { return FirstMeeting(*fish[i], fish, static_cast<int>(i) + 1); }
  void PlayerChanged(const ModelInstance&) {}
  static constexpr bool PlacesThroughGrid = false;

 private:
  const std::vector<std::unique_ptr<ModelInstance>>& fish;
};

// The same meetings found from the pairs of fish whose world spheres, worked out once for the
// pass, overlap: the only fish that can touch fish i are those, and of the later ones the
// lowest index that touches wins, as in list order. Nothing the pass changes moves a fish but
// the player's growth, after which the player's shape is worked out again.
class GridMeetings {
 public:
  explicit GridMeetings(const std::vector<std::unique_ptr<ModelInstance>>& fish) {
    const size_t count = fish.size();
    shapes.reserve(count);
    std::vector<BoundingSphere> spheres;
    spheres.reserve(count);
    for (const std::unique_ptr<ModelInstance>& f : fish) {
      shapes.emplace_back(*f);
      spheres.push_back(shapes.back().sphere());
    }
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    ForEachOverlappingPair(spheres, [&](uint32_t a, uint32_t b) { pairs.emplace_back(a, b); });
    // Each fish's later partners, side by side in the order of the fish, then ascending.
    laterStart.assign(count + 1, 0);
    for (const auto& pair : pairs) ++laterStart[pair.first + 1];
    for (size_t i = 0; i < count; ++i) laterStart[i + 1] += laterStart[i];
    later.resize(pairs.size());
    std::vector<uint32_t> filled(laterStart.begin(), laterStart.end() - 1);
    for (const auto& pair : pairs) later[filled[pair.first]++] = pair.second;
    for (size_t i = 0; i < count; ++i)
      if (laterStart[i + 1] - laterStart[i] > 1)
        std::sort(later.begin() + laterStart[i], later.begin() + laterStart[i + 1]);
  }
  bool PlayerMeets(const ModelInstance&, size_t i) const {
    return Collide(*playerShape, shapes[i]);
  }
  int FirstAfter(size_t i) {
    for (uint32_t n = laterStart[i]; n < laterStart[i + 1]; ++n)
      if (Collide(shapes[i], shapes[later[n]])) return static_cast<int>(later[n]);
    return -1;
  }
  void PlayerChanged(const ModelInstance& player) { playerShape.emplace(player); }
  static constexpr bool PlacesThroughGrid = true;

 private:
  std::vector<ContactShape> shapes;
  std::vector<uint32_t> laterStart;  // fish i's partners are later[laterStart[i]..laterStart[i + 1])
  std::vector<uint32_t> later;
  std::optional<ContactShape> playerShape;
};

template <class Meetings>
void SettleMeetings(GameProgress& progress, FishPopulation& population) {
  const std::vector<std::unique_ptr<ModelInstance>>& fish = population.fish;
  const size_t count = fish.size();
  Meetings meetings(fish);
  meetings.PlayerChanged(*progress.player);
  // A fish flagged as eaten stays in the list, and in the pass, until the pass is over.
  std::vector<uint8_t> eaten(count, 0);
  for (size_t i = 0; i < count; ++i) {
    ModelInstance& f = *fish[i];
    if (meetings.PlayerMeets(*progress.player, i)) {
      if (CanEat(progress.player->size, f.size)) {
        eaten[i] = 1;
        PlayerEats(progress, f);
        meetings.PlayerChanged(*progress.player);
      } else {
        PlayerIsHurt(progress);
      }
      continue;
    }
    const int j = meetings.FirstAfter(i);
    if (j < 0) continue;
    ModelInstance& g = *fish[static_cast<size_t>(j)];
    if (CanEat(f.size, g.size))
      eaten[static_cast<size_t>(j)] = 1;
    else if (CanEat(g.size, f.size))
      eaten[i] = 1;
    TurnAwayIfEven(f, g);
    TurnAwayIfEven(g, f);
  }

  int removed = 0;
  for (size_t i = count; i-- > 0;) {
    if (!eaten[i]) continue;
    population.removeFish(i);
    ++removed;
  }
  std::optional<FishPopulation::PlacementBatch> batch;
  if (Meetings::PlacesThroughGrid && removed > 0) batch.emplace(population);
  const float playerSize = progress.player->size;
  for (int n = 0; n < removed; ++n) population.spawnFish(playerSize, false);
}

}  // namespace

void CollisionPass(GameProgress& progress, FishPopulation& population) {
  SettleMeetings<GridMeetings>(progress, population);
}

void ReferenceCollisionPass(GameProgress& progress, FishPopulation& population) {
  SettleMeetings<PairwiseMeetings>(progress, population);
}

void CollisionPass() { CollisionPass(gameProgress(), fishPopulation()); }
