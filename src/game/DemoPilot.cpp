// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "game/DemoPilot.h"

#include "assets/ModelInstance.h"
#include "game/Eating.h"
#include "game/FishPopulation.h"
#include "game/GameProgress.h"
#include "game/Guppex.h"
#include "game/Screens.h"
#include "geometry/Angles.h"
#include "geometry/BoundingSphere.h"
#include "platform/VirtualKeys.h"

#include <algorithm>
#include <cmath>

namespace {

// The radius of the player's tightest turn: it swims one unit per degree it turns.
constexpr float TurnRadius = 57.3f;
// How far ahead a predator's path is followed, and how much room the pilot keeps from it.
constexpr float LookAheadMs = 1600.0f;
constexpr float SafetyMargin = 30.0f;
// Edible fish this close to a predator are left alone.
constexpr float GuardedDistance = 70.0f;
// A chase that has not caught its fish in this long is given up on for a while.
constexpr uint32_t ChaseLimitMs = 7000;
constexpr uint32_t GiveUpMs = 8000;
// Degrees of heading or pitch error the pilot always lets stand; beyond that, a key is held
// only when this update's turn brings the error down, so long frames do not swing to and fro.
constexpr float DeadZone = 0.5f;
// The steepest climb or dive it asks for.
constexpr float PitchGoalLimit = 60.0f;

Vec3 Position(const ModelInstance& fish) {
  return {fish.transform.matrix[12], fish.transform.matrix[13], fish.transform.matrix[14]};
}

float Length(const Vec3& v) { return std::sqrt(Dot(v, v)); }

// The fish's own swimming velocity in world units per millisecond: along its +z axis.
Vec3 Velocity(const ModelInstance& fish) {
  const float* m = fish.transform.matrix;
  const Vec3 axis{m[8], m[9], m[10]};
  const float length = Length(axis);
  if (length <= 0.0f) return {};
  return axis * (fish.speed / length);
}

float Radius(const ModelInstance& fish) {
  return BoundingSphere::FromBox(fish.box).radius * fish.transform.scale;
}

float WrapDegrees(float degrees) {
  while (degrees > 180.0f) degrees -= 360.0f;
  while (degrees < -180.0f) degrees += 360.0f;
  return degrees;
}

float Degrees(float radians) { return radians * 180.0f / Pi; }

}  // namespace

PilotKeys DemoPilot::Decide(const Guppex& game, uint32_t elapsedMs) {
  const void* screen = nullptr;
  if (game.victoryScreen)
    screen = game.victoryScreen.get();
  else if (game.gameOverScreen || gameProgress().lives < 1)
    screen = &game.gameOverScreen;
  else if (game.startScreen)
    screen = game.startScreen.get();
  else if (game.nextLevelScreen)
    screen = game.nextLevelScreen.get();
  if (screen != screen_) {
    screen_ = screen;
    screenMs_ = 0;
  }

  PilotKeys keys;
  if (game.victoryScreen || game.gameOverScreen || gameProgress().lives < 1) {
    screenMs_ += elapsedMs;
    keys.newGame = screenMs_ >= EndScreenMs;
    return keys;
  }
  if (game.startScreen) {
    if (!game.startScreen->dismissed) {
      screenMs_ += elapsedMs;
      keys.enter = screenMs_ >= StartScreenMs;
    }
    return keys;
  }
  if (game.nextLevelScreen) {
    // The screen holds at 0.8 once it has faded in.
    if (!game.nextLevelScreen->advanceRequested && game.nextLevelScreen->alpha >= 0.8f) {
      screenMs_ += elapsedMs;
      keys.enter = screenMs_ >= NextLevelScreenMs;
    }
    return keys;
  }
  return Steer(game, elapsedMs);
}

PilotKeys DemoPilot::Steer(const Guppex& game, uint32_t elapsedMs) {
  PilotKeys keys;
  const GameProgress& progress = gameProgress();
  if (!progress.player || !hasFishPopulation()) return keys;
  const ModelInstance& player = *progress.player;
  const FishPopulation& population = fishPopulation();

  for (GivenUp& entry : givenUp_) entry.msLeft = entry.msLeft > elapsedMs ? entry.msLeft - elapsedMs : 0;
  givenUp_.erase(std::remove_if(givenUp_.begin(), givenUp_.end(),
                                [](const GivenUp& entry) { return entry.msLeft == 0; }),
                 givenUp_.end());

  Transform orientation = PlayerOrientation(game.yaw, game.pitch);
  const Vec3 nose = orientation.TransformVector({0.0f, 0.0f, -1.0f});
  // The player swims speedFactor units per millisecond.
  const Vec3 ownVelocity = nose * game.speedFactor;
  const float ownRadius = Radius(player);
  const bool protectedNow = player.invulnerableUpdates > 0;

  // Away from every predator whose path comes too close within the look-ahead.
  Vec3 escape{};
  std::vector<Vec3> predators;
  for (const std::unique_ptr<ModelInstance>& fish : population.fish) {
    if (CanEat(player.size, fish->size)) continue;
    const Vec3 at = Position(*fish);
    predators.push_back(at);
    if (protectedNow) continue;
    const Vec3 relative = Velocity(*fish) - ownVelocity;
    const float speed2 = Dot(relative, relative);
    float t = speed2 > 0.0f ? -Dot(at, relative) / speed2 : 0.0f;
    t = std::clamp(t, 0.0f, LookAheadMs);
    const Vec3 closest = at + relative * t;
    const float miss = Length(closest);
    const float room = ownRadius + Radius(*fish) + SafetyMargin;
    if (miss >= room) continue;
    const float urgency = (1.0f - t / LookAheadMs) * (1.0f - miss / room);
    const Vec3 away = miss > 1e-3f ? closest * (-1.0f / miss) : Vec3{-at.x, 0.0f, -at.z};
    escape = escape + away * (0.5f + 2.5f * urgency);
  }

  Transform toPlayer;
  toPlayer.InverseOf(orientation);

  // The edible fish that is quickest to reach, counting the turn toward it; fish near a
  // predator, fish inside the turning circle and fish given up on cost more or are skipped.
  const ModelInstance* best = nullptr;
  const ModelInstance* chased = nullptr;  // the fish of target_, if it is still there
  float bestCost = 0.0f, currentCost = -1.0f;
  for (const std::unique_ptr<ModelInstance>& fish : population.fish) {
    if (!CanEat(player.size, fish->size)) continue;
    const bool skipped = std::any_of(givenUp_.begin(), givenUp_.end(),
                                     [&](const GivenUp& entry) { return entry.fish == fish->serial; });
    if (skipped) continue;
    const Vec3 at = Position(*fish);
    if (!protectedNow) {
      const bool guarded = std::any_of(predators.begin(), predators.end(), [&](const Vec3& p) {
        return Length(p - at) < GuardedDistance;
      });
      if (guarded) continue;
    }
    const float distance = Length(at);
    if (distance <= 0.0f) continue;
    const float angle = std::acos(std::clamp(Dot(at, nose) / distance, -1.0f, 1.0f));
    float cost = distance + 90.0f * angle;
    // In the player's own frame: x to the right, z backward.
    const Vec3 local = toPlayer.TransformVector(at);
    const float side = std::abs(local.x);
    if ((side - TurnRadius) * (side - TurnRadius) + local.z * local.z < TurnRadius * TurnRadius)
      cost += 250.0f;
    if (!best || cost < bestCost) {
      best = fish.get();
      bestCost = cost;
    }
    if (fish->serial == target_) {
      currentCost = cost;
      chased = fish.get();
    }
  }
  // Stay with the fish being chased unless another is clearly easier.
  if (chased && currentCost < bestCost * 1.3f + 20.0f) best = chased;
  const uint64_t bestSerial = best ? best->serial : 0;
  if (bestSerial != target_) {
    target_ = bestSerial;
    targetMs_ = 0;
  }
  targetMs_ += elapsedMs;
  if (target_ && targetMs_ > ChaseLimitMs) {
    givenUp_.push_back({target_, GiveUpMs});
    best = nullptr;
    target_ = 0;
    targetMs_ = 0;
  }

  Vec3 goal = nose;
  goal.y = 0.0f;  // with nothing to chase: swim on, level
  if (best) {
    // Aim where the fish will be by the time the player gets there.
    const Vec3 now = Position(*best);
    const float ownSpeed = Length(ownVelocity);
    const float reachMs = ownSpeed > 0.0f ? Length(now) / ownSpeed : 0.0f;
    const Vec3 at = now + Velocity(*best) * std::min(reachMs, LookAheadMs);
    goal = at * (1.0f / std::max(Length(at), 1e-3f));
  }
  goal = goal + escape * 3.0f;

  const float step = game.speedFactor * static_cast<float>(elapsedMs);
  const float tolerance = std::max(DeadZone, 0.5f * step);
  const float horizontal = std::sqrt(goal.x * goal.x + goal.z * goal.z);
  if (horizontal > 1e-4f) {
    const float heading = Degrees(std::atan2(-goal.x, -goal.z));
    const float turn = WrapDegrees(heading - game.yaw);
    keys.left = turn > tolerance;
    keys.right = turn < -tolerance;
  }
  const float climb =
      std::clamp(Degrees(std::atan2(goal.y, std::max(horizontal, 1e-4f))), -PitchGoalLimit,
                 PitchGoalLimit);
  keys.down = climb - game.pitch > tolerance;
  keys.up = climb - game.pitch < -tolerance;
  return keys;
}

void DemoPilot::Drive(Guppex& game, uint32_t elapsedMs) {
  const PilotKeys keys = Decide(game, elapsedMs);
  game.keys[vk::Left] = keys.left;
  game.keys[vk::Right] = keys.right;
  game.keys[vk::Up] = keys.up;
  game.keys[vk::Down] = keys.down;
  if (keys.enter) game.OnKeyDown(vk::Return);
  if (keys.newGame) {
    game.StartNewGame();
    screen_ = nullptr;
    target_ = 0;
    givenUp_.clear();
  }
}

void DemoPilot::Release(Guppex& game) {
  for (uint32_t key : {vk::Left, vk::Right, vk::Up, vk::Down}) game.keys[key] = 0;
}
