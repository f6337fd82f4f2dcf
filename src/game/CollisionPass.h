// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The collision pass of one playing update: which fish touch the player and which touch each
// other, settled by size. The player eats any fish smaller than itself (score, growth, a bite
// sound) and loses a life to one at least as large unless still protected; a fish eats a
// smaller one it touches; two moving fish of equal size turn away from each other. Eaten fish
// are removed after the pass and each is replaced by a new one.

#include <cstdint>
#include <memory>
#include <vector>

class ModelInstance;
struct GameProgress;
class FishPopulation;

// Food, and points, per unit of the eaten fish's size.
constexpr float PointsPerSize = 1000.0f;
// The player's drawing scale grows by 1 + GrowthFactor x eaten size / own size per catch.
constexpr float GrowthFactor = 0.025f;
// Milliseconds during which a moving fish turns away after meeting one of its own size.
constexpr int16_t EvenMeetingTurnTime = 5000;

// The smallest index k >= start for which instance touches fish[k], or -1 when none does.
int FirstMeeting(const ModelInstance& instance,
                 const std::vector<std::unique_ptr<ModelInstance>>& fish, int start);

// Settles every meeting of this update between progress.player and population.fish, removes
// the eaten fish and spawns one replacement per removal after the pass. Candidates are found
// through grids of world spheres, in time about linear in the number of fish.
void CollisionPass(GameProgress& progress, FishPopulation& population);

// The same settled by trying every pair in list order, and the placements made without the
// placement grid: slow, but plainly right, the reference that the pass is held to.
void ReferenceCollisionPass(GameProgress& progress, FishPopulation& population);

// The same as CollisionPass(progress, population) on gameProgress() and fishPopulation().
void CollisionPass();
