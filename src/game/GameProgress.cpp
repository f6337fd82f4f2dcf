// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "game/GameProgress.h"

#include <stdexcept>

#include "audio/SoundPlayer.h"
#include "config/FishKind.h"
#include "config/GameSettings.h"
#include "game/FishInstance.h"
#include "game/FishPopulation.h"
#include "geometry/Angles.h"
#include "platform/CalendarTime.h"
#include "platform/Random.h"
#include "render/OceanFloor.h"

namespace {

// The sea floor's side, and how often the sand repeats along it, in a level of scale 1.
constexpr float FloorExtent = 1500.0f;
constexpr float FloorRepeat = 20.0f;

std::unique_ptr<GameProgress>& HeldProgress() {
  static std::unique_ptr<GameProgress> progress;
  return progress;
}

void ResetLevelCounters(LevelDesc& level, GameProgress& progress) {
  progress.levelNumber += 1;
  progress.level = &level;
  progress.levelFood = 0.0f;
  progress.levelScore = 0.0f;
  progress.fishEaten = 0;
  progress.timesHurt = 0;
  progress.levelTarget = level.maxFeed;
  progress.levelStartTime = platform::CalendarSeconds();
  progress.lives += 1;
  progress.extraTally = 0;
}

// The floor lies half the water's height below the player. Its size and sand repeat shrink by
// every started level's scale factor, the first included, so the divisions accumulate.
void SetUpFloor(const LevelDesc& level, GameProgress& progress) {
  const float depth = level.oceanHeight * 0.5f;
  if (progress.floorReady) {
    oceanFloor()->depth = depth;
  } else {
    CreateOceanFloor(FloorExtent, FloorRepeat / level.scaleFactor, depth);
    progress.floorReady = true;
  }
  OceanFloor* floor = oceanFloor();
  floor->halfSize /= level.scaleFactor;
  floor->textureRepeat /= level.scaleFactor;
}

std::unique_ptr<ModelInstance> MakeLevelPlayer(LevelDesc& level) {
  std::string failure;
  if (!getPlayerKind(level, &failure))
    throw std::runtime_error("The player's fish could not be loaded from " +
                             fishFilePath(level.player) + ".\n" + failure + ".");
  return makePlayerInstance(std::move(level.playerKind));
}

}  // namespace

GameProgress& gameProgress() {
  std::unique_ptr<GameProgress>& progress = HeldProgress();
  if (!progress) progress = std::make_unique<GameProgress>();
  return *progress;
}

void resetGameProgress() { HeldProgress().reset(); }

void startLevel(LevelDesc* level, GameProgress& progress) {
  if (!level) throw std::runtime_error("Level is null.");
  ResetLevelCounters(*level, progress);
  GetSoundPlayer().PlayMusic(level->backgroundmusic);
  SetUpFloor(*level, progress);
  destroyFishPopulation();
  progress.player.reset();
  // Every level's fish come from the sequence seeded with the low 32 bits of its start time.
  platform::Srand(static_cast<uint32_t>(progress.levelStartTime));
  progress.player = MakeLevelPlayer(*level);
  progress.player->invulnerableUpdates = GameProgress::ProtectionUpdates;
  fishPopulation().setKinds(getFishKinds(*level));
  const FishPopulation::PlacementBatch batch(fishPopulation());
  for (int32_t placed = 0; placed < level->maxVisisbleFishes; ++placed)
    fishPopulation().spawnFish(progress.player->size, true);
}

std::unique_ptr<ModelInstance> makePlayerInstance(std::unique_ptr<FishType> kind) {
  if (!kind) return nullptr;
  Transform placement;
  placement.Rotate({0.0f, 1.0f, 0.0f}, Pi);
  placement.scale *= kind->playerScaleFactor;
  placement.dirty |= Transform::ScaleChanged;
  return makeFishInstance(*kind, placement);
}
