// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// One update of the game: the player steers, the world moves past the player (who never leaves
// the origin), far fish are replaced, meetings are settled, and the screens come and go. Motion
// follows the elapsed milliseconds, at most a quarter second of them per update; the counters
// step once per 1/60 s step the ticker hands out.
#include "game/Guppex.h"

#include "app/TextOverlay.h"
#include "assets/ModelInstance.h"
#include "audio/SoundPlayer.h"
#include "config/GameSettings.h"
#include "game/CollisionPass.h"
#include "game/DemoPilot.h"
#include "game/DemoReport.h"
#include "game/FishPopulation.h"
#include "game/GameProgress.h"
#include "game/Hud.h"
#include "game/Screens.h"
#include "geometry/Angles.h"
#include "geometry/BoundingSphere.h"
#include "platform/VirtualKeys.h"
#include "render/OceanFloor.h"
#include "render/Renderer.h"
#include "render/SceneryField.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// Vertical motion stops this many units short of the sea floor and of the surface.
constexpr float DepthMargin = 50.0f;
// Squared horizontal distance, at world scale 1, beyond which a fish is left behind (550 units).
constexpr float FarDistanceSquared = 302500.0f;
// How much the caustic pattern drifts per unit of horizontal travel, times the speed factor.
constexpr float CausticDrift = 0.25f;

}  // namespace

bool Guppex::LevelClearHeld() const {
  for (uint32_t key : LevelClearKeys)
    if (!keys[key]) return false;
  return true;
}

float Guppex::Steer(uint32_t elapsedMs) {
  const float step = speedFactor * static_cast<float>(elapsedMs);
  const auto held = [this](uint32_t arrow, char letter) {
    return keys[arrow] || keys[vk::Letter(letter)];
  };
  // Up dives, unless the player has the pitch keys the other way round.
  const float dive = playerSettings.pitchInverted ? -step : step;
  if (held(vk::Up, 'W')) pitch -= dive;
  if (held(vk::Down, 'S')) pitch += dive;
  if (pitch < -PitchLimit) pitch = -PitchLimit;
  if (pitch > PitchLimit) pitch = PitchLimit;

  if (held(vk::Left, 'A')) yaw += step;
  if (held(vk::Right, 'D')) yaw -= step;
  if (yaw < -180.0f) yaw += 360.0f;
  if (yaw > 180.0f) yaw -= 360.0f;
  return step;
}

void Guppex::Update(uint32_t elapsedMs) {
  // After a stall (a box left open, a suspended laptop, a stopped process) the world moves on
  // by a quarter second, as the counters do, and the rest is dropped: one update never carries
  // every fish out of sight or the player through a predator it never saw.
  elapsedMs = std::min(elapsedMs, MaxUpdateMs);
  demoPlayed_ = demoPlayed_ || pilot != nullptr;
  if (pilot) pilot->Drive(*this, elapsedMs);
  Step(elapsedMs);
  if (report) report->Measure(*this, elapsedMs);
}

void Guppex::Step(uint32_t elapsedMs) {
  lastElapsed = elapsedMs;
  const int steps = ticker.Advance(elapsedMs);
  GameProgress& progress = gameProgress();
  if (progress.lives < 1) {
    // Game over freezes everything but the game-over screen's fade-in.
    if (!gameOverScreen) {
      gameOverScreen = std::make_unique<GameOverScreen>(window.get());
      gameOverScreen->finalScore = EndOfGame(false);
      GetSoundPlayer().PlayJingle(GameOverJingle);
    }
    for (int i = 0; i < steps; ++i) gameOverScreen->FadeStep();
    return;
  }

  const bool levelDone = progress.levelFood >= progress.levelTarget || LevelClearHeld();
  const bool playing = !levelDone && !nextLevelScreen && !victoryScreen && !startScreen;
  const float step = playing ? Steer(elapsedMs) : 0.0f;

  Transform orientation = PlayerOrientation(yaw, pitch);
  // The world moves by this while the player swims `step` units along its nose (-Z).
  Vec3 motion = orientation.TransformVector({0.0f, 0.0f, step});
  OceanFloor& floor = *oceanFloor();
  // Within the margin of the floor or the surface, the player swims on only along it. One long
  // frame (a slow machine, a stall) moves the player at most up to the margin, never through
  // the sand or out of the sea.
  const float surfaceMargin = progress.level->oceanHeight - DepthMargin;
  if (pitch < 0.0f)
    motion.y = std::min(motion.y, std::max(floor.depth - DepthMargin, 0.0f));
  else if (pitch > 0.0f)
    motion.y = std::max(motion.y, std::min(floor.depth - surfaceMargin, 0.0f));

  if (playing) MoveWorld(orientation, motion, elapsedMs, steps);

  // The floor stays centred under the player; its sand scrolls with the world.
  floor.depth -= motion.y;
  floor.sOffset -= floor.textureUnitsPerWorldUnit * motion.x;
  floor.tOffset += floor.textureUnitsPerWorldUnit * motion.z;

  PlacePlayer(orientation);
  TextOverlay* overlay = textOverlay();
  for (int i = 0; i < steps; ++i) {
    StepLevelTransitions(levelDone);
    StepStartScreen();
    hud->Update();
    if (overlay) overlay->TickStatusMessage();
  }
}

void Guppex::MoveWorld(Transform& orientation, const Vec3& motion, uint32_t elapsedMs,
                       int steps) {
  causticShift +=
      -(CausticDrift * speedFactor * std::sqrt(motion.x * motion.x + motion.z * motion.z));
  for (const std::unique_ptr<ModelInstance>& fish : fishPopulation().fish) {
    fish->transform.matrix[12] += motion.x;
    fish->transform.matrix[13] += motion.y;
    fish->transform.matrix[14] += motion.z;
    fish->Update(elapsedMs);
  }
  RemoveFarFish(orientation);
  if (SceneryField* scenery = LevelScenery()) scenery->Update(elapsedMs);
  ModelInstance& player = *gameProgress().player;
  player.Update(elapsedMs);
  for (int i = 0; i < steps; ++i) player.StepProtection();
  CollisionPass();
}

void Guppex::RemoveFarFish(Transform& orientation) {
  FishPopulation& population = fishPopulation();
  const float scale = gameProgress().level->scaleFactor;
  const float limit = FarDistanceSquared / ((scale * scale) * (scale * scale));
  const size_t count = population.fish.size();
  std::vector<uint8_t> far(count, 0);
  for (size_t i = 0; i < count; ++i) {
    ModelInstance& fish = *population.fish[i];
    const BoundingSphere sphere = BoundingSphere::FromBox(fish.box).TransformedBy(fish.transform);
    // Turned into the player's frame; only the horizontal distance counts, not the height.
    const Vec3 centre = orientation.TransformPoint(sphere.center);
    const float radius = sphere.radius * orientation.scale;
    far[i] = centre.x * centre.x + centre.z * centre.z - radius * radius > limit;
  }
  const float playerSize = gameProgress().player->size;
  std::optional<FishPopulation::PlacementBatch> batch;
  for (size_t i = count; i-- > 0;) {
    if (!far[i]) continue;
    if (!batch) batch.emplace(population);
    population.removeFish(i);
    population.spawnFish(playerSize, false);
  }
}

void Guppex::PlacePlayer(Transform orientation) {
  // Half a turn about the vertical axis: the model's head points along +Z, the nose along -Z.
  ModelInstance& player = *gameProgress().player;
  orientation.Rotate({0.0f, 1.0f, 0.0f}, Pi);
  orientation.scale *= player.transform.scale;
  orientation.dirty |= Transform::ScaleChanged;
  player.transform = orientation;
}

void Guppex::StepLevelTransitions(bool levelDone) {
  if (startScreen) return;
  if (!levelDone && !nextLevelScreen && !victoryScreen) return;
  const size_t levelCount = gameSettings()->levels.size();
  if (static_cast<size_t>(gameProgress().levelNumber) >= levelCount) {
    // Advancing into the last level leaves its next-level screen still fading out.
    if (nextLevelScreen) {
      StepNextLevelScreen();
      return;
    }
    if (!victoryScreen) {
      victoryScreen = std::make_unique<VictoryScreen>(window.get());
      victoryScreen->finalScore = EndOfGame(true);
      GetSoundPlayer().PlayJingle(VictoryJingle);
    }
    victoryScreen->FadeStep();
    return;
  }
  if (!nextLevelScreen) {
    nextLevelScreen = std::make_unique<NextLevelScreen>(window.get());
    GetSoundPlayer().PlayJingle(LevelClearedJingle);
  }
  StepNextLevelScreen();
}

void Guppex::StepNextLevelScreen() {
  if (nextLevelScreen->finished) {
    nextLevelScreen.reset();
    return;
  }
  nextLevelScreen->FadeStep();
}

void Guppex::StepStartScreen() {
  if (startScreen && startScreen->FadeStep()) startScreen.reset();
}
