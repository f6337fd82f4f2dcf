// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Where the player stands in the game: the level being played and its number, the lives left,
// the scores, the food eaten towards the level's target, the level's counters, when the level
// started, and the player's own fish. One record per process, reached through gameProgress();
// startLevel puts a level into play.

#include <cstdint>
#include <memory>

#include "assets/ModelInstance.h"

struct FishType;
struct LevelDesc;

struct GameProgress {
  // Steps (1/60 s each) of protection the player's fish gets at a level start and after each
  // lost life.
  static constexpr int32_t ProtectionUpdates = 250;

  LevelDesc* level = nullptr;  // the level being played, borrowed from the settings
  // Levels started so far: the 1-based number of the current level, and so the 0-based index
  // of the next one in GameSettings::levels.
  int32_t levelNumber = 0;
  int32_t lives = 2;           // the game goes on while at least 1 is left
  float totalScore = 0.0f;     // of the whole game, never reset
  float levelTarget = 0.0f;    // food that clears the current level, a copy of its maxFeed
  float levelFood = 0.0f;      // food eaten in the current level (1000 per unit of size)
  float levelScore = 0.0f;
  int32_t fishEaten = 0;       // in the current level
  int32_t timesHurt = 0;       // lives lost in the current level
  int64_t levelStartTime = 0;  // calendar time in seconds when the current level started
  int32_t extraTally = 0;      // a further per-level count shown between levels; stays 0
  std::unique_ptr<ModelInstance> player;  // always at the world's origin; the world moves
  bool floorReady = false;     // the sea floor has been made
};

// The process-wide record, made on first use with 2 lives and everything else empty.
GameProgress& gameProgress();

// Drops the record with the player's fish so that the next gameProgress() makes a fresh one;
// for tests, which share one process.
void resetGameProgress();

// Puts level into play: a life more, the level's counters cleared, its music started, the sea
// floor set up, a new fish population with the level's kinds and maxVisisbleFishes fish, and a
// new player's fish protected for 250 steps of 1/60 s. Throws std::runtime_error "Level is null." for
// no level, the population's error when the level has no edible kind, and an error naming the
// file when the player's fish cannot be loaded.
void startLevel(LevelDesc* level, GameProgress& progress);

// The player's fish from kind: half a turn about the vertical axis, drawn at the kind's
// playerScaleFactor; the kind record is released (its model and textures stay in the caches).
// Null for no kind.
std::unique_ptr<ModelInstance> makePlayerInstance(std::unique_ptr<FishType> kind);
