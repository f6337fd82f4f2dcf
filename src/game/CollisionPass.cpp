#include "game/CollisionPass.h"

#include "assets/ModelInstance.h"
#include "audio/SoundPlayer.h"
#include "game/Contact.h"
#include "game/FishPopulation.h"
#include "game/GameProgress.h"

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

void CollisionPass(GameProgress& progress, FishPopulation& population) {
  const std::vector<std::unique_ptr<ModelInstance>>& fish = population.fish;
  const size_t count = fish.size();
  // A fish flagged as eaten stays in the list, and in the pass, until the pass is over.
  std::vector<uint8_t> eaten(count, 0);
  for (size_t i = 0; i < count; ++i) {
    ModelInstance& f = *fish[i];
    if (Collide(*progress.player, f)) {
      if (f.size < progress.player->size) {
        eaten[i] = 1;
        PlayerEats(progress, f);
      } else {
        PlayerIsHurt(progress);
      }
      continue;
    }
    const int j = FirstMeeting(f, fish, static_cast<int>(i) + 1);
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
  const float playerSize = progress.player->size;
  for (int n = 0; n < removed; ++n) population.spawnFish(playerSize, false);
}

void CollisionPass() { CollisionPass(gameProgress(), fishPopulation()); }
