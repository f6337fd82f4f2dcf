// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// Placing fish around the player: the kind by the level's food ratio, the ring, the height, the
// heading and the drawing scale, drawn from the game's fixed random sequence.
#include "game/FishPopulation.h"

#include "config/GameSettings.h"
#include "game/GameProgress.h"
#include "platform/Random.h"
#include "render/OceanFloor.h"
#include "support/FishFixtures.h"
#include "support/TextureFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

using testsupport::CubeBox;
using testsupport::MakeKind;

constexpr float TwoPi = 6.2831855f;

// The game's sequence worked out independently: the draw that follows `count` draws from seed.
int DrawAfter(uint32_t seed, int count) {
  // The state wraps modulo 2^32, and only bits 16 to 30 come out, so a draw lies in 0 to 32767.
  // The loop runs count + 1 times, so count 0 gives the first draw: seed 1 steps to 2745024, which
  // yields 41.
  uint32_t state = seed;
  for (int draw = 0; draw <= count; ++draw) state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFFu);
}

// Measured in the horizontal plane from the origin, from elements 12 and 14 of the matrix; the
// height in element 13 plays no part.
float RingDistance(const ModelInstance& fish) {
  return std::hypot(fish.transform.matrix[12], fish.transform.matrix[14]);
}

// The angle of the fish on the ring, counter-clockwise from +x seen from above, in [0, 2π).
float RingAngle(const ModelInstance& fish) {
  const float angle = std::atan2(-fish.transform.matrix[14], fish.transform.matrix[12]);
  // atan2 gives negative angles for the lower half turn, and a full turn brings them into the
  // table's range: -2.60758 becomes 3.67561 for seed 1.
  return angle < 0.0f ? angle + TwoPi : angle;
}

// The heading of a fish turned about the vertical axis only.
float Heading(const ModelInstance& fish) {
  // A turn by h is stored as y = sin(h/2), w = cos(h/2). Taking atan2 of both keeps headings
  // beyond half a turn, such as 5.68378, which asin or acos alone could not tell apart.
  return 2.0f * std::atan2(fish.transform.rotation.y, fish.transform.rotation.w);
}

// The population, progress and ocean floor are global, so each test starts and ends by clearing
// them. The tests change the level or its kinds before calling Population, which hands the kinds
// over and seeds last.
class FishPopulationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    destroyFishPopulation();
    resetGameProgress();
    DestroyOceanFloor();
    // The floor looks for its sand picture, which these tests do without.
    level.foodRatio = 0.5f;
    level.scaleFactor = 2.0f;
    level.oceanHeight = 300.0f;
    // The progress points at the fixture's own level, so a test that changes the food ratio, scale
    // factor or ocean height changes what spawnFish works with.
    gameProgress().level = &level;
    // For a player of size 2: A and B are edible, C is dangerous.
    level.fishKinds.emplace();
    // The three numbers are the size compared with the player's, the standard drawing scale and
    // the range of the random scale change. The sizes must stay distinct, because KindName tells
    // kinds apart by them.
    Kinds().push_back(MakeKind(&smallModel, 1.0f, 1.0f, 0.5f, &skin));
    Kinds().push_back(MakeKind(&smallModel, 1.5f, 2.0f, 0.0f, &skin));
    Kinds().push_back(MakeKind(&largeModel, 3.0f, 3.0f, 0.25f, &skin));
  }

  // The globals outlive the fixture while holding pointers to its level and models, so they are
  // cleared before those members are destroyed.
  void TearDown() override {
    destroyFishPopulation();
    resetGameProgress();
    DestroyOceanFloor();
  }

  std::vector<std::unique_ptr<FishType>>& Kinds() { return *level.fishKinds; }

  // A population with the level's kinds, its seed replaced by the test's.
  FishPopulation& Population(uint32_t seed) {
    FishPopulation& population = fishPopulation();
    population.setKinds(Kinds());
    // Seeding comes last so that the test's first draw is the first of the sequence, whatever was
    // drawn before.
    platform::Srand(seed);
    return population;
  }

  std::string KindName(const ModelInstance& fish) const {
    for (std::size_t index = 0; index < level.fishKinds->size(); ++index) {
      const FishType& kind = *(*level.fishKinds)[index];
      // Exact float comparison works because a fish carries its kind's size unchanged. Entries are
      // dereferenced without a null check, so this is only for levels whose kinds all loaded.
      if (kind.size == fish.size) return std::string(1, char('A' + index));
    }
    return "?";
  }

  LevelDesc level;
  testsupport::BoxModel smallModel{CubeBox(1.0f)};
  testsupport::BoxModel largeModel{CubeBox(2.0f)};
  testsupport::NamedTexture skin{17};
};

struct PlacementCase {
  uint32_t seed;
  bool firstPlacement;
  const char* kind;
  float ringDistance;
  float height;
  float ringAngle;
  float heading;
  float scale;
  // Draws used up by the whole placement. A kind without a scale range skips the scale change but
  // still draws its sign, hence 7 for B and 8 for A and C.
  int draws;
};

// GoogleTest needs unique test names, and seeds 1 and 42 occur twice, so the seed alone would not
// do.
std::string PlacementName(const ::testing::TestParamInfo<PlacementCase>& info) {
  return "Seed" + std::to_string(info.param.seed) +
         (info.param.firstPlacement ? "First" : "Replacement");
}

// Worked out apart from the game's code, from the sequence for the fixture's level (food ratio
// 0.5, scale factor 2, ocean height 300, no sea floor yet) and kinds: r, the index, then the
// distance, the height, the ring angle, the heading, the scale change (kinds A and C only) and
// its sign.
const PlacementCase PlacementCases[] = {
    {1u, true, "B", 128.9948f, 211.7432f, 3.67561f, 3.01504f, 2.00000f, 7},
    {1u, false, "B", 234.6649f, 211.7432f, 3.67561f, 3.01504f, 2.00000f, 7},
    {42u, true, "A", 181.7978f, 233.4473f, 3.08388f, 2.46952f, 1.12231f, 8},
    {42u, false, "A", 252.2659f, 233.4473f, 3.08388f, 2.46952f, 1.12231f, 8},
    {2024u, true, "A", 111.2106f, 131.3965f, 2.36559f, 5.68378f, 1.25192f, 8},
    {8076u, true, "C", 167.6712f, 193.5425f, 2.51228f, 0.89028f, 2.91254f, 8},
    {59920u, false, "C", 240.4663f, 163.8916f, 4.00868f, 5.21764f, 3.18113f, 8},
    {4000000000u, false, "B", 259.5840f, 171.7529f, 4.22152f, 0.88242f, 2.00000f, 7},
};

class FishPlacementTest : public FishPopulationTest,
                          public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(FishPlacementTest, DrawsKindRingHeightHeadingAndScaleInOrder) {
  const PlacementCase& expected = GetParam();
  // The first draw picks the group against the food ratio of 0.5: seed 1 draws 41 of 32768, far
  // below it, and gets an edible kind; seed 8076 draws 26411, about 0.81, and gets the dangerous
  // C.
  ModelInstance& fish = Population(expected.seed).spawnFish(2.0f, expected.firstPlacement);
  EXPECT_EQ(KindName(fish), expected.kind);
  // The scale factor of 2 halves the rings to 100 to 250 and 225 to 275. Seed 1's third draw is
  // 6334 of 32768, or 0.1933, giving 100 + 150 * 0.1933 = 128.99 first and 225 + 50 * 0.1933 =
  // 234.66 as a replacement.
  EXPECT_NEAR(RingDistance(fish), expected.ringDistance, 1e-3f);
  EXPECT_NEAR(fish.transform.matrix[13], expected.height, 1e-3f);
  EXPECT_NEAR(RingAngle(fish), expected.ringAngle, 1e-4f);
  EXPECT_NEAR(Heading(fish), expected.heading, 1e-4f);
  EXPECT_NEAR(fish.transform.scale, expected.scale, 1e-5f);
  // The next draw shows that exactly the expected number was used; one too many or too few would
  // shift every later fish even if this one came out right.
  EXPECT_EQ(platform::Rand(), DrawAfter(expected.seed, expected.draws));
}

INSTANTIATE_TEST_SUITE_P(Seeds, FishPlacementTest, ::testing::ValuesIn(PlacementCases),
                         PlacementName);

TEST_F(FishPopulationTest, NewFishTakesItsKindsModelRatesSizeAndFirstSkin) {
  // Three skins, so that a fish drawn with any other than the first shows it.
  testsupport::NamedTexture second{23}, third{31};
  FishType& kind = *Kinds()[2];
  kind.skins.resize(3);
  kind.skins[1].standardtexture = &second;
  kind.skins[2].standardtexture = &third;
  // Seed 8076 is chosen because it places kind C, the one given extra skins above; another seed
  // could pick A or B.
  ModelInstance& fish = Population(8076u).spawnFish(2.0f, true);
  EXPECT_EQ(fish.model, &largeModel);
  EXPECT_EQ(fish.size, kind.size);
  EXPECT_FLOAT_EQ(fish.framesPerMs, kind.fps / 1000.0f);
  EXPECT_FLOAT_EQ(fish.speed, kind.speed * 0.001f);
  EXPECT_EQ(fish.texture, 17u);
  EXPECT_EQ(&fish, fishPopulation().fish[0].get());
}

TEST_F(FishPopulationTest, KindWithoutSkinTextureDrawsUntextured) {
  // Only A is left, so the fish is sure to be the kind whose skins are cleared.
  Kinds().resize(1);
  Kinds()[0]->skins.clear();
  EXPECT_EQ(Population(1u).spawnFish(2.0f, true).texture, 0u);
}

TEST_F(FishPopulationTest, KindAsLargeAsThePlayerIsPlacedAsEdible) {
  FishPopulation& population = Population(1u);
  // The player is exactly as large as B, so the split must include equality: A and B are edible
  // and only C is dangerous.
  population.spawnFish(1.5f, true);
  ASSERT_EQ(population.edibleKinds.size(), 2u);
  EXPECT_EQ(population.edibleKinds[1], Kinds()[1].get());
  ASSERT_EQ(population.dangerousKinds.size(), 1u);
  EXPECT_EQ(population.dangerousKinds[0], Kinds()[2].get());
  EXPECT_EQ(population.splitSize, 1.5f);
}

TEST_F(FishPopulationTest, KindOfNoComparableSizeCountsAsDangerous) {
  // Every ordered comparison with NaN is false. The split must therefore ask whether a kind is
  // small enough to be edible; asking whether it is larger would put B among the edible ones.
  Kinds()[1]->size = std::numeric_limits<float>::quiet_NaN();
  FishPopulation& population = Population(1u);
  population.splitKinds(2.0f);
  ASSERT_EQ(population.dangerousKinds.size(), 2u);
  EXPECT_EQ(population.dangerousKinds[0], Kinds()[1].get());
}

TEST_F(FishPopulationTest, KindsAreSplitAgainOnlyForAnotherPlayerSize) {
  FishPopulation& population = Population(1u);
  population.spawnFish(2.0f, true);
  // Taking B out by hand marks the list: the same player size must leave it at one entry. Size 1
  // then splits afresh, and B turning up beside C among the dangerous kinds proves it, since the
  // edible count is 1 either way.
  population.edibleKinds.pop_back();
  population.spawnFish(2.0f, false);
  EXPECT_EQ(population.edibleKinds.size(), 1u);
  population.spawnFish(1.0f, false);
  EXPECT_EQ(population.edibleKinds.size(), 1u);
  EXPECT_EQ(population.dangerousKinds.size(), 2u);
}

TEST_F(FishPopulationTest, KindsThatDidNotLoadAreNeverPlaced) {
  Kinds().insert(Kinds().begin(), nullptr);
  FishPopulation& population = Population(1u);
  population.splitKinds(2.0f);
  EXPECT_EQ(population.edibleKinds.size() + population.dangerousKinds.size(), 3u);
}

struct RatioCase {
  float foodRatio;
  bool dangerousToo;
};

class FoodRatioTest : public FishPopulationTest, public ::testing::WithParamInterface<RatioCase> {};

TEST_P(FoodRatioTest, ChoosesEdibleKindsWithTheRatiosChance) {
  level.foodRatio = GetParam().foodRatio;
  if (!GetParam().dangerousToo) Kinds().pop_back();
  FishPopulation& population = Population(99u);
  int dangerous = 0;
  constexpr int placed = 200;
  for (int fish = 0; fish < placed; ++fish)
    dangerous += population.spawnFish(2.0f, false).size > 2.0f ? 1 : 0;
  // With no dangerous kind in the level, even a ratio of 0 has to fall back to edible fish. Ratios
  // above 1 behave as 1.
  if (!GetParam().dangerousToo || level.foodRatio >= 1.0f) {
    EXPECT_EQ(dangerous, 0);
  } else if (level.foodRatio <= 0.0f) {
    EXPECT_EQ(dangerous, placed);
  } else {
    // For a ratio of 0.25 this expects 150 dangerous fish of 200, give or take 20. The seed is
    // fixed, so the outcome is the same on each run.
    EXPECT_NEAR(dangerous, placed * (1.0f - level.foodRatio), placed * 0.1f);
  }
}

INSTANTIATE_TEST_SUITE_P(Ratios, FoodRatioTest,
                         ::testing::Values(RatioCase{1.0f, true}, RatioCase{1.5f, true},
                                           RatioCase{0.0f, true}, RatioCase{0.0f, false},
                                           RatioCase{0.25f, true}));

TEST_F(FishPopulationTest, FirstPlacementsAndReplacementsKeepToTheirRings) {
  // A scale factor of 1 leaves the rings at full size. They overlap between 450 and 500, so each
  // kind of placement is checked against both of its own bounds.
  level.scaleFactor = 1.0f;
  FishPopulation& population = Population(7u);
  for (int fish = 0; fish < 100; ++fish) {
    const float first = RingDistance(population.spawnFish(2.0f, true));
    EXPECT_GE(first, 200.0f);
    EXPECT_LT(first, 500.0f);
    const float replacement = RingDistance(population.spawnFish(2.0f, false));
    EXPECT_GE(replacement, 450.0f);
    EXPECT_LT(replacement, 550.0f);
  }
}

TEST_F(FishPopulationTest, FishAreHeldBetweenTheFloorAndTheSurfaceMargins) {
  CreateOceanFloor(1500.0f, 20.0f, 150.0f);
  FishPopulation& population = Population(3u);
  for (int fish = 0; fish < 100; ++fish) {
    const float y = population.spawnFish(2.0f, true).transform.matrix[13];
    EXPECT_GE(y, -100.0f);  // 50 above the floor at -150
    EXPECT_LT(y, 100.0f);   // 50 below the surface at 150
  }
}

TEST_F(FishPopulationTest, ShallowWaterPlacesFishFiftyAboveTheFloorWithoutAHeightDraw) {
  CreateOceanFloor(1500.0f, 20.0f, 40.0f);
  level.oceanHeight = 100.0f;
  ModelInstance& fish = Population(1u).spawnFish(2.0f, true);
  // The floor is at -40 and the surface at 60, so both margins meet at 10 and no range is left to
  // draw from. That saves one of B's usual seven draws.
  EXPECT_EQ(fish.transform.matrix[13], 10.0f);
  EXPECT_EQ(platform::Rand(), DrawAfter(1u, 6));
}

TEST_F(FishPopulationTest, NoScaleRangeGivesExactlyTheStandardScale) {
  // Without A and with a ratio of 1, only B can be chosen. Its scale has nothing added, so the
  // comparison can be exact.
  Kinds().erase(Kinds().begin());
  level.foodRatio = 1.0f;
  FishPopulation& population = Population(5u);
  for (int fish = 0; fish < 20; ++fish)
    EXPECT_EQ(population.spawnFish(2.0f, true).transform.scale, 2.0f);
}

TEST_F(FishPopulationTest, CandidateOverlappingALiveFishIsDrawnAgain) {
  FishPopulation& population = Population(1u);
  // Each fish is a separate heap object owned by the list, so this pointer into the first one
  // stays valid when the second is added.
  const float* firstTry = population.spawnFish(2.0f, true).transform.matrix;
  // The same draws again put the first candidate right on the fish just placed. Kind B has no
  // scale range: five draws per try.
  platform::Srand(1u);
  const float* placed = population.spawnFish(2.0f, true).transform.matrix;
  EXPECT_GT(std::hypot(placed[12] - firstTry[12], placed[14] - firstTry[14]), 2.0f);
  // The group and the kind are drawn once, and only the placement is repeated: 2 + 2 * 5 = 12
  // draws for one rejected and one accepted candidate.
  EXPECT_EQ(platform::Rand(), DrawAfter(1u, 2 + 2 * 5));
}

TEST_F(FishPopulationTest, NinthOverlappingCandidateIsPlacedAnyway) {
  FishPopulation& population = Population(1u);
  population.fish.push_back(testsupport::PlaceFish(&smallModel, 0.0f, 0.0f, 0.0f));
  // A box this large covers the whole ring, so every candidate overlaps it. Adding the fish
  // directly to the list uses no draws.
  population.fish.back()->box = CubeBox(10000.0f);
  population.spawnFish(2.0f, true);
  EXPECT_EQ(population.fish.size(), 2u);
  // The kind is kept through all tries; with nine of them this comes to 2 + 9 * 5 = 47 draws.
  EXPECT_EQ(platform::Rand(), DrawAfter(1u, 2 + FishPopulation::PlacementTries * 5));
}

struct NoEdibleCase {
  const char* name;
  float playerSize;
  bool anyKinds;
};

class NoEdibleKindTest : public FishPopulationTest,
                         public ::testing::WithParamInterface<NoEdibleCase> {};

TEST_P(NoEdibleKindTest, RefusesToPlaceAFish) {
  if (!GetParam().anyKinds) Kinds().clear();
  FishPopulation& population = Population(1u);
  try {
    population.spawnFish(GetParam().playerSize, true);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(),
                 "No eatable fishes in level configuration. Can't process: level can never be "
                 "finished.");
  }
  EXPECT_EQ(population.fish.size(), 0u);
  // The refusal comes before any draw, so the generator still returns the first number of the
  // sequence, 41.
  EXPECT_EQ(platform::Rand(), DrawAfter(1u, 0));
}

INSTANTIATE_TEST_SUITE_P(Levels, NoEdibleKindTest,
                         ::testing::Values(NoEdibleCase{"AllLarger", 0.5f, true},
                                           NoEdibleCase{"NoKinds", 2.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FishPopulationTest, RemovalClosesTheGap) {
  FishPopulation& population = Population(1u);
  ModelInstance* first = &population.spawnFish(2.0f, true);
  population.spawnFish(2.0f, true);
  ModelInstance* third = &population.spawnFish(2.0f, true);
  population.removeFish(1);
  // An index past the end must change nothing; the two fish left after the first removal keep
  // their order and their addresses.
  population.removeFish(7);
  ASSERT_EQ(population.fish.size(), 2u);
  EXPECT_EQ(population.fish[0].get(), first);
  EXPECT_EQ(population.fish[1].get(), third);
}

TEST_F(FishPopulationTest, OverlapIsTestedAgainstEveryLiveFish) {
  FishPopulation& population = Population(1u);
  const auto probe = testsupport::PlaceFish(&smallModel, 100.0f, 0.0f, 0.0f);
  EXPECT_FALSE(population.overlapsAnyFish(*probe));
  population.fish.push_back(testsupport::PlaceFish(&smallModel, -100.0f, 0.0f, 0.0f));
  EXPECT_FALSE(population.overlapsAnyFish(*probe));
  // The overlapping fish is added behind a distant one, so a check that stopped at the first fish
  // would miss it.
  population.fish.push_back(testsupport::PlaceFish(&smallModel, 101.0f, 0.0f, 0.0f));
  EXPECT_TRUE(population.overlapsAnyFish(*probe));
}

TEST_F(FishPopulationTest, ANewPopulationLeavesTheGeneratorAlone) {
  platform::Srand(5u);
  destroyFishPopulation();
  fishPopulation();
  EXPECT_EQ(platform::Rand(), DrawAfter(5u, 0)) << "seeding is the level start's step";
}

TEST_F(FishPopulationTest, WithoutALevelNothingIsPlaced) {
  gameProgress().level = nullptr;
  // The kinds still come from the fixture's level, so it is the missing level in the progress, not
  // an empty list, that makes spawnFish throw.
  EXPECT_THROW(Population(1u).spawnFish(2.0f, true), std::runtime_error);
}

}  // namespace
