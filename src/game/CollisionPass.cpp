#include "game/CollisionPass.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "assets/ModelInstance.h"
#include "audio/SoundPlayer.h"
#include "game/Contact.h"
#include "game/FishPopulation.h"
#include "game/GameProgress.h"
#include "geometry/SphereGrid.h"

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

// The same meetings found through a grid of world spheres worked out once for the pass: the
// only fish that can touch fish i are those whose spheres overlap its own, and of those the
// lowest index that touches wins, as in list order. Nothing the pass changes moves a fish but
// the player's growth, after which the player's shape is worked out again.
class GridMeetings {
 public:
  explicit GridMeetings(const std::vector<std::unique_ptr<ModelInstance>>& fish) : fish(fish) {
    shapes.reserve(fish.size());
    float largest = 0.0f;
    for (const std::unique_ptr<ModelInstance>& f : fish) {
      shapes.emplace_back(*f);
      const float radius = std::fabs(shapes.back().sphere().radius);
      if (radius > largest) largest = radius;
    }
    grid = SphereGrid<uint32_t>(largest, fish.size());
    for (size_t i = 0; i < fish.size(); ++i)
      grid.Insert(static_cast<uint32_t>(i), shapes[i].sphere());
    grid.Compact();
  }
  bool PlayerMeets(const ModelInstance&, size_t i) const {
    return Collide(*playerShape, shapes[i]);
  }
  int FirstAfter(size_t i) {
    candidates.clear();
    grid.AnyOverlapAmong(
        shapes[i].sphere(), [&](uint32_t k) { return k > i; },
        [&](uint32_t k, const BoundingSphere&) {
          candidates.push_back(k);
          return false;
        });
    std::sort(candidates.begin(), candidates.end());
    for (uint32_t k : candidates)
      if (Collide(shapes[i], shapes[k])) return static_cast<int>(k);
    return -1;
  }
  void PlayerChanged(const ModelInstance& player) { playerShape.emplace(player); }
  static constexpr bool PlacesThroughGrid = true;

 private:
  const std::vector<std::unique_ptr<ModelInstance>>& fish;
  std::vector<ContactShape> shapes;
  SphereGrid<uint32_t> grid;
  std::vector<uint32_t> candidates;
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
      if (f.size < progress.player->size) {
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
    if (f.size > g.size)
      eaten[static_cast<size_t>(j)] = 1;
    else if (g.size > f.size)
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
