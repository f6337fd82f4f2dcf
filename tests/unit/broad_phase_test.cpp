// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The sphere grid, the search for overlapping pairs, and the collision pass and fish placement
// that find their candidates through them, held to plain scans over every sphere and every
// pair: on random scenes they must give the same meetings, the same eaten fish, the same
// replacements and the same random draws.
#include "geometry/SphereGrid.h"
#include "geometry/SpherePairs.h"

#include "assets/ModelInstance.h"
#include "audio/SoundPlayer.h"
#include "config/GameSettings.h"
#include "game/CollisionPass.h"
#include "game/FishPopulation.h"
#include "game/GameProgress.h"
#include "platform/Random.h"
#include "render/OceanFloor.h"
#include "support/DiskAudio.h"
#include "support/FishFixtures.h"
#include "support/GameState.h"
#include "support/MessageBoxRecorder.h"
#include "support/TextureFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using testsupport::BoxModel;

// ----- The grid against a scan over every sphere -----

std::set<int> ScanOverlaps(const std::vector<std::pair<int, BoundingSphere>>& stored,
                           const BoundingSphere& probe) {
  std::set<int> found;
  for (const auto& entry : stored)
    if (Overlaps(probe, entry.second)) found.insert(entry.first);
  return found;
}

std::set<int> GridOverlaps(const SphereGrid<int>& grid, const BoundingSphere& probe) {
  std::set<int> found;
  grid.AnyOverlap(probe, [&](int id, const BoundingSphere&) {
    EXPECT_TRUE(found.insert(id).second) << "sphere " << id << " visited twice";
    return false;
  });
  return found;
}

// Random spheres, and spheres that meet exactly at the rounding limit, far from the origin and
// of odd radii, infinite or not a number.
class OddSpheres {
 public:
  explicit OddSpheres(uint32_t seed) : random(seed) {}
  void Spread(float spread) {
    coordinate = std::uniform_real_distribution<float>(-spread, spread);
  }
  BoundingSphere Random() {
    BoundingSphere sphere;
    sphere.center = {coordinate(random), coordinate(random), coordinate(random)};
    sphere.radius = radius(random);
    return sphere;
  }
  static std::vector<BoundingSphere> Odd() {
    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return {
        {{10.0f, 0.0f, 0.0f}, 0.0f},          {{10.0f, 0.0f, 0.0f}, 0.0f},
        {{1e7f, 3.0f, -2.0f}, 1.5f},          {{1e7f + 1.0f, 3.0f, -2.0f}, 1.5f},
        {{-5.0f, 5.0f, 5.0f}, -2.0f},         {{0.0f, 0.0f, 0.0f}, 500.0f},
        {{1e30f, 0.0f, 0.0f}, 1e30f},         {{nan, 0.0f, 0.0f}, 1.0f},
        {{0.0f, infinity, 0.0f}, 1.0f},       {{40.0f, 40.0f, 40.0f}, infinity},
        {{2.0f, 2.0f, 2.0f}, 1e-20f},         {{2.0f, 2.0f, 2.0f + 1e-20f}, 1e-20f},
        {{-1e30f, 5.0f, 0.0f}, 2.0f},         {{-1e30f, 5.0f, 3.0f}, 2.0f},
    };
  }

 private:
  std::mt19937 random;
  std::uniform_real_distribution<float> coordinate{-60.0f, 60.0f};
  std::uniform_real_distribution<float> radius{0.0f, 3.0f};
};

TEST(SphereGridTest, FindsExactlyTheSpheresAScanFindsThroughInsertsRemovalsAndOddValues) {
  OddSpheres spheres(7);
  const auto randomSphere = [&] { return spheres.Random(); };
  const std::vector<BoundingSphere> odd = OddSpheres::Odd();

  // Spread out, and so crowded that the grid halves its cells.
  for (float spread : {60.0f, 8.0f}) {
    for (bool sized : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << (sized ? "sized for radius 3" : "sized by its first sphere")
                   << ", centres within " << spread);
      spheres.Spread(spread);
      SphereGrid<int> grid = sized ? SphereGrid<int>(3.0f, 100) : SphereGrid<int>();
      std::vector<std::pair<int, BoundingSphere>> stored;
      int next = 0;
      const auto insert = [&](const BoundingSphere& sphere) {
        grid.Insert(next, sphere);
        stored.emplace_back(next++, sphere);
      };
      for (int k = 0; k < 600; ++k) insert(randomSphere());
      for (const BoundingSphere& sphere : odd) insert(sphere);
      // Removals, every sixth sphere, and growth by larger spheres that refile the grid.
      for (size_t k = 0; k < stored.size(); k += 6) {
        grid.Remove(stored[k].first, stored[k].second);
        stored.erase(stored.begin() + static_cast<std::ptrdiff_t>(k));
      }
      for (float big : {8.0f, 30.0f}) {
        BoundingSphere sphere = randomSphere();
        sphere.radius = big;
        insert(sphere);
      }
      ASSERT_EQ(grid.size(), stored.size());

      std::vector<BoundingSphere> probes = odd;
      for (int k = 0; k < 400; ++k) probes.push_back(randomSphere());
      for (const auto& entry : stored) probes.push_back(entry.second);
      for (const BoundingSphere& probe : probes)
        ASSERT_EQ(GridOverlaps(grid, probe), ScanOverlaps(stored, probe))
            << "probe at " << probe.center.x << ", " << probe.center.y << ", " << probe.center.z
            << " radius " << probe.radius;
    }
  }
}

TEST(SphereGridTest, StopsAtTheFirstVisitThatSaysSoAndRemovesOnlyWhatIsThere) {
  SphereGrid<int> grid;
  for (int k = 0; k < 5; ++k) grid.Insert(k, {{0.0f, 0.0f, static_cast<float>(k)}, 1.0f});
  int visits = 0;
  EXPECT_TRUE(grid.AnyOverlap({{0.0f, 0.0f, 2.0f}, 10.0f}, [&](int, const BoundingSphere&) {
    ++visits;
    return true;
  }));
  EXPECT_EQ(visits, 1);
  EXPECT_FALSE(grid.AnyOverlap({{50.0f, 0.0f, 0.0f}, 1.0f},
                               [](int, const BoundingSphere&) { return true; }));

  grid.Remove(7, {{0.0f, 0.0f, 1.0f}, 1.0f});   // no such id
  grid.Remove(1, {{30.0f, 0.0f, 0.0f}, 1.0f});  // not filed there
  EXPECT_EQ(grid.size(), 5u);
  grid.Remove(1, {{0.0f, 0.0f, 1.0f}, 1.0f});
  EXPECT_EQ(grid.size(), 4u);
  EXPECT_EQ(GridOverlaps(grid, {{0.0f, 0.0f, 1.0f}, 0.5f}), (std::set<int>{0, 2}));

  // Only the ids asked for are tried, and only their spheres are visited.
  std::set<int> wanted;
  grid.AnyOverlapAmong(
      {{0.0f, 0.0f, 2.0f}, 10.0f}, [](int id) { return id != 3; },
      [&](int id, const BoundingSphere&) {
        wanted.insert(id);
        return false;
      });
  EXPECT_EQ(wanted, (std::set<int>{0, 2, 4}));
}

TEST(SpherePairsTest, FindsEachOverlappingPairOnceAsTheScanOverEveryPairDoes) {
  OddSpheres spheres(11);
  // Apart, crowded, crowded with a few large among the small, and with the odd ones: among
  // them a sphere so large that one cell holds every other, and then alone.
  struct Case {
    float spread;
    int count;
    float large;
    bool odd;
  };
  for (const Case& c : {Case{60.0f, 500, 0.0f, false}, Case{6.0f, 400, 0.0f, false},
                        Case{30.0f, 500, 25.0f, false}, Case{60.0f, 300, 0.0f, true},
                        Case{60.0f, 0, 0.0f, true}}) {
    SCOPED_TRACE(testing::Message() << c.count << " spheres within " << c.spread
                                    << (c.odd ? " and the odd ones" : ""));
    spheres.Spread(c.spread);
    std::vector<BoundingSphere> set;
    if (c.odd) set = OddSpheres::Odd();
    for (int k = 0; k < c.count; ++k) {
      set.push_back(spheres.Random());
      if (c.large > 0.0f && k % 50 == 0) set.back().radius = c.large;
    }
    // Some at the very same place.
    for (int k = 0; k < c.count / 20; ++k) set.push_back(set[set.size() / 2]);
    std::set<std::pair<uint32_t, uint32_t>> expected;
    for (uint32_t a = 0; a < set.size(); ++a)
      for (uint32_t b = a + 1; b < set.size(); ++b)
        if (Overlaps(set[a], set[b])) expected.emplace(a, b);
    std::set<std::pair<uint32_t, uint32_t>> found;
    ForEachOverlappingPair(set, [&](uint32_t a, uint32_t b) {
      EXPECT_LT(a, b);
      EXPECT_TRUE(found.emplace(a, b).second) << "pair " << a << ", " << b << " found twice";
    });
    EXPECT_EQ(found, expected);
    EXPECT_FALSE(expected.empty());
  }
}

// ----- The pass and the placement against the pairwise scans -----

// What a pass or a placement leaves behind, compared field by field.
struct FishState {
  const Model* model;
  float x, y, z;
  Quaternion rotation;
  float scale, size, speed;
  int16_t turnTime;
  bool operator==(const FishState& o) const {
    return model == o.model && x == o.x && y == o.y && z == o.z &&
           rotation.x == o.rotation.x && rotation.y == o.rotation.y &&
           rotation.z == o.rotation.z && rotation.w == o.rotation.w && scale == o.scale &&
           size == o.size && speed == o.speed && turnTime == o.turnTime;
  }
};

struct Outcome {
  std::vector<FishState> fish;
  int lives, fishEaten, timesHurt, playerProtection;
  float levelFood, totalScore, playerScale;
  int nextDraw;  // the draw that follows: equal when both drew the same number of times
  size_t sounds;
};

void ExpectSameOutcome(const Outcome& actual, const Outcome& expected) {
  ASSERT_EQ(actual.fish.size(), expected.fish.size());
  for (size_t k = 0; k < expected.fish.size(); ++k)
    ASSERT_TRUE(actual.fish[k] == expected.fish[k]) << "fish " << k << " differs";
  EXPECT_EQ(actual.lives, expected.lives);
  EXPECT_EQ(actual.fishEaten, expected.fishEaten);
  EXPECT_EQ(actual.timesHurt, expected.timesHurt);
  EXPECT_EQ(actual.playerProtection, expected.playerProtection);
  EXPECT_EQ(actual.levelFood, expected.levelFood);
  EXPECT_EQ(actual.totalScore, expected.totalScore);
  EXPECT_EQ(actual.playerScale, expected.playerScale);
  EXPECT_EQ(actual.nextDraw, expected.nextDraw);
  EXPECT_EQ(actual.sounds, expected.sounds);
}

class BroadPhaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetLevelState();
    // A small ring and a thin layer of water, so that placements crowd and retry.
    level.foodRatio = 0.7f;
    level.scaleFactor = 20.0f;
    level.oceanHeight = 120.0f;
    level.fishKinds.emplace();
    level.fishKinds->push_back(testsupport::MakeKind(&cube, 1.0f, 1.0f, 0.5f));
    level.fishKinds->push_back(testsupport::MakeKind(&longBox, 2.0f, 1.5f, 0.0f));
    level.fishKinds->push_back(testsupport::MakeKind(&offsetBox, 6.0f, 2.0f, 0.75f));
    CreateOceanFloor(1500.0f, 20.0f, 60.0f);
    gameProgress().level = &level;
  }

  void TearDown() override { testsupport::ResetLevelState(); }

  // A fresh population of count fish scattered at random, some in heaps at one place, of
  // random shapes, turns, scales, sizes (often equal), speeds and turns under way; the player
  // at the origin among them.
  void MakeScene(uint32_t seed, int count) {
    destroyFishPopulation();
    resetGameProgress();
    gameProgress().level = &level;
    gameProgress().lives = 1000000;
    std::mt19937 random(seed);
    const float side = 5.0f * std::cbrt(static_cast<float>(count));
    std::uniform_real_distribution<float> coordinate(-side / 2.0f, side / 2.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    BoxModel* models[] = {&cube, &longBox, &offsetBox};
    const auto make = [&] {
      Transform placement;
      placement.Rotate({0.0f, 1.0f, 0.0f}, unit(random) * 6.3f);
      placement.Rotate({1.0f, 0.0f, 0.0f}, unit(random) - 0.5f);
      placement.scale = 0.3f + unit(random) * 2.7f;
      placement.matrix[12] = coordinate(random);
      placement.matrix[13] = coordinate(random);
      placement.matrix[14] = coordinate(random);
      auto fish = std::make_unique<ModelInstance>(models[random() % 3], 0.0f, 0, placement,
                                                  unit(random) < 0.3f ? 0.0f : 0.02f,
                                                  static_cast<float>(1 + random() % 5));
      fish->turnTime = unit(random) < 0.2f ? 1200 : 0;
      return fish;
    };
    std::vector<std::unique_ptr<ModelInstance>>& fish = fishPopulation().fish;
    for (int k = 0; k < count; ++k) {
      fish.push_back(make());
      if (k > 0 && unit(random) < 0.05f) {
        const float* at = fish[random() % fish.size()]->transform.matrix;
        std::copy(at + 12, at + 15, fish.back()->transform.matrix + 12);
      }
    }
    fishPopulation().setKinds(*level.fishKinds);
    gameProgress().player = make();
    gameProgress().player->size = 3.5f;
    gameProgress().player->invulnerableUpdates = 0;
    std::fill(gameProgress().player->transform.matrix + 12,
              gameProgress().player->transform.matrix + 15, 0.0f);
    platform::Srand(seed);
    // A new player reports each missing sound file again, so both passes count alike.
    ResetSoundPlayer();
    soundsBefore = boxes.boxes().size();
  }

  Outcome Record() {
    Outcome outcome;
    for (const std::unique_ptr<ModelInstance>& f : fishPopulation().fish)
      outcome.fish.push_back({f->model, f->transform.matrix[12], f->transform.matrix[13],
                              f->transform.matrix[14], f->transform.rotation, f->transform.scale,
                              f->size, f->speed, f->turnTime});
    const GameProgress& progress = gameProgress();
    outcome.lives = progress.lives;
    outcome.fishEaten = progress.fishEaten;
    outcome.timesHurt = progress.timesHurt;
    outcome.playerProtection = progress.player->invulnerableUpdates;
    outcome.levelFood = progress.levelFood;
    outcome.totalScore = progress.totalScore;
    outcome.playerScale = progress.player->transform.scale;
    outcome.nextDraw = platform::Rand();
    outcome.sounds = boxes.boxes().size() - soundsBefore;
    return outcome;
  }

  const testsupport::ScopedEnvironment driver{"SDL_AUDIODRIVER", "dummy"};
  testsupport::MessageBoxRecorder boxes;
  size_t soundsBefore = 0;
  BoxModel cube{testsupport::CubeBox(1.0f)};
  BoxModel longBox{{-1.0f, -0.5f, -2.0f, 1.0f, 0.5f, 2.0f}};
  BoxModel offsetBox{{0.0f, 0.0f, 0.0f, 3.0f, 1.0f, 1.5f}};
  LevelDesc level;
};

constexpr int SceneSizes[] = {10, 60, 300, 2000};

TEST_F(BroadPhaseTest, ThePassSettlesRandomScenesExactlyAsThePairwiseScan) {
  int eaten = 0, hurt = 0, turned = 0, replaced = 0;
  for (int count : SceneSizes) {
    for (uint32_t seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(testing::Message() << count << " fish, seed " << seed);
      MakeScene(seed, count);
      ReferenceCollisionPass(gameProgress(), fishPopulation());
      // Only the replacements, made from the level's kinds, are animated.
      for (const std::unique_ptr<ModelInstance>& fish : fishPopulation().fish)
        replaced += fish->framesPerMs != 0.0f;
      const Outcome expected = Record();
      MakeScene(seed, count);
      CollisionPass(gameProgress(), fishPopulation());
      const Outcome actual = Record();

      ExpectSameOutcome(actual, expected);

      eaten += expected.fishEaten;
      hurt += expected.timesHurt;
      for (const FishState& fish : expected.fish) turned += fish.turnTime == 5000;
    }
  }
  // The scenes hold every kind of meeting.
  EXPECT_GT(eaten, 0);
  EXPECT_GT(hurt, 0);
  EXPECT_GT(turned, 0);
  EXPECT_GT(replaced, eaten) << "fish eaten by fish are replaced too";
}

TEST_F(BroadPhaseTest, PlacementsInABatchDrawAndLandExactlyAsPairwisePlacements) {
  for (int count : SceneSizes) {
    SCOPED_TRACE(testing::Message() << count << " fish");
    // Placed one by one from nothing, then some removed and replaced in between, the way the
    // update replaces the fish left behind.
    const auto placeAll = [&](bool batched) {
      MakeScene(99u, 0);
      FishPopulation& population = fishPopulation();
      std::optional<FishPopulation::PlacementBatch> batch;
      if (batched) batch.emplace(population);
      for (int k = 0; k < count; ++k) population.spawnFish(3.5f, true);
      for (size_t k = population.fish.size(); k-- > 0;) {
        if (k % 3 != 0) continue;
        population.removeFish(k);
        population.spawnFish(k % 2 ? 1.5f : 3.5f, false);
      }
      return Record();
    };
    const Outcome expected = placeAll(false);
    const Outcome actual = placeAll(true);
    ExpectSameOutcome(actual, expected);
  }
}

}  // namespace
