// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The collision pass: who eats whom by size, what the player scores and how it grows, lives lost
// and protection, fish turning away from their equals, and every eaten fish replaced.
#include "game/CollisionPass.h"

#include "assets/ModelInstance.h"
#include "audio/SoundPlayer.h"
#include "config/GameSettings.h"
#include "game/FishPopulation.h"
#include "game/GameProgress.h"
#include "platform/FileSystem.h"
#include "platform/Random.h"
#include "render/OceanFloor.h"
#include "support/DiskAudio.h"
#include "support/FishFixtures.h"
#include "support/GameState.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"
#include "support/TextureFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

using testsupport::CubeBox;
using testsupport::PlaceFish;

class CollisionPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetLevelState();
    // Replacements stand on the ring around the player, far from everything here.
    level.foodRatio = 1.0f;
    level.scaleFactor = 1.0f;
    level.oceanHeight = 300.0f;
    level.fishKinds.emplace();
    level.fishKinds->push_back(testsupport::MakeKind(&model, 1.0f));
    CreateOceanFloor(1500.0f, 20.0f, 150.0f);
    progress().level = &level;
    progress().player = PlaceFish(&model, 0.0f, 0.0f, 0.0f);
    Player().size = 4.0f;
    Player().transform.scale = 2.0f;
    fishPopulation().setKinds(*level.fishKinds);
    platform::Srand(1);
  }

  void TearDown() override { testsupport::ResetLevelState(); }

  static GameProgress& progress() { return gameProgress(); }
  static ModelInstance& Player() { return *gameProgress().player; }
  static std::vector<std::unique_ptr<ModelInstance>>& Fish() { return fishPopulation().fish; }

  // A fish of size placed at (x, y, z) in the population; its box is a cube of side 2.
  ModelInstance& AddFish(float size, float x, float y = 0.0f, float z = 0.0f, float speed = 0.0f) {
    Fish().push_back(PlaceFish(&model, x, y, z));
    ModelInstance& fish = *Fish().back();
    fish.size = size;
    fish.speed = speed;
    return fish;
  }

  static float RingDistance(const ModelInstance& fish) {
    return std::hypot(fish.transform.matrix[12], fish.transform.matrix[14]);
  }

  // Writes a short sound at each effect's path. A sound asked for whose file is not there
  // shows a box, so leaving out the expected one tells it from the others.
  static void ProvideSounds(std::initializer_list<SoundEffect> effects) {
    for (const SoundEffect& effect : effects)
      testsupport::WriteStereoWav(platform::NativePath(effect.path),
                                  std::vector<testsupport::StereoFrame>(441, {100, 100}));
  }

  // Sounds asked for whose files are missing, since the last SoundsFromHere().
  size_t SoundsAskedFor() const { return boxes.boxes().size() - soundsFrom_; }
  // Counts sounds afresh from here: a new player, which reports each missing file again (a
  // player reports a file once).
  void SoundsFromHere() {
    ResetSoundPlayer();
    soundsFrom_ = boxes.boxes().size();
  }
  size_t soundsFrom_ = 0;

  const testsupport::TempDir dir{true};
  const testsupport::ScopedEnvironment driver{"SDL_AUDIODRIVER", "dummy"};
  testsupport::MessageBoxRecorder boxes;
  testsupport::BoxModel model{CubeBox(1.0f)};
  LevelDesc level;
};

TEST_F(CollisionPassTest, ThePlayerEatsASmallerFishScoresGrowsAndTheFishIsReplaced) {
  ProvideSounds({ScreamSound});
  AddFish(2.0f, 1.0f);
  ModelInstance* bystander = &AddFish(1.0f, 100.0f);
  const int lives = progress().lives;

  CollisionPass();

  EXPECT_EQ(progress().fishEaten, 1);
  EXPECT_FLOAT_EQ(progress().levelFood, 2000.0f);
  EXPECT_FLOAT_EQ(progress().levelScore, 2000.0f);
  EXPECT_FLOAT_EQ(progress().totalScore, 2000.0f);
  EXPECT_FLOAT_EQ(Player().transform.scale, 2.0f * 1.0125f);
  EXPECT_NE(Player().transform.dirty & Transform::ScaleChanged, 0);
  EXPECT_EQ(Player().size, 4.0f) << "what the player may eat stays the same all level";
  EXPECT_EQ(progress().lives, lives);
  EXPECT_EQ(SoundsAskedFor(), 1u) << "a bite, whose files are missing, not the scream";

  ASSERT_EQ(Fish().size(), 2u) << "the eaten fish is replaced";
  EXPECT_EQ(Fish()[0].get(), bystander);
  EXPECT_GE(RingDistance(*Fish()[1]), 450.0f) << "a replacement stands on the outer ring";
  EXPECT_LE(RingDistance(*Fish()[1]), 550.0f);
}

TEST_F(CollisionPassTest, AFishAtLeastAsLargeCostsALifeAndStays) {
  ProvideSounds({BiteSounds[0], BiteSounds[1], BiteSounds[2]});
  for (float size : {4.0f, 6.0f}) {
    SCOPED_TRACE(size);
    Fish().clear();
    Player().invulnerableUpdates = 0;
    const ModelInstance* hunter = &AddFish(size, 1.0f);
    const int lives = progress().lives;
    const int hurt = progress().timesHurt;
    SoundsFromHere();
    const size_t sounds = SoundsAskedFor();
    const float scale = Player().transform.scale;

    CollisionPass();

    EXPECT_EQ(progress().lives, lives - 1);
    EXPECT_EQ(progress().timesHurt, hurt + 1);
    EXPECT_EQ(Player().invulnerableUpdates, 250);
    EXPECT_EQ(SoundsAskedFor(), sounds + 1) << "the scream, whose file is missing, not a bite";
    EXPECT_EQ(progress().fishEaten, 0);
    EXPECT_EQ(progress().levelFood, 0.0f);
    EXPECT_EQ(Player().transform.scale, scale);
    ASSERT_EQ(Fish().size(), 1u);
    EXPECT_EQ(Fish()[0].get(), hunter);
  }
}

TEST_F(CollisionPassTest, AProtectedPlayerIsNotHurtAgain) {
  AddFish(5.0f, 1.0f);
  CollisionPass();
  const int lives = progress().lives;
  Player().invulnerableUpdates = 1;
  SoundsFromHere();
  const size_t sounds = SoundsAskedFor();

  CollisionPass();

  EXPECT_EQ(progress().lives, lives);
  EXPECT_EQ(progress().timesHurt, 1);
  EXPECT_EQ(Player().invulnerableUpdates, 1);
  EXPECT_EQ(SoundsAskedFor(), sounds);
}

TEST_F(CollisionPassTest, ALargerFishEatsASmallerOneWithoutScoreOrSound) {
  for (bool largerFirst : {true, false}) {
    SCOPED_TRACE(largerFirst);
    Fish().clear();
    ModelInstance& first = AddFish(largerFirst ? 3.0f : 1.0f, 100.0f);
    ModelInstance& second = AddFish(largerFirst ? 1.0f : 3.0f, 101.0f);
    ModelInstance& larger = largerFirst ? first : second;

    CollisionPass();

    // The larger one moves up to index 0 (or stays there), the replacement follows.
    ASSERT_EQ(Fish().size(), 2u);
    EXPECT_EQ(Fish()[0].get(), &larger);
    EXPECT_GE(RingDistance(*Fish()[1]), 450.0f);
    EXPECT_EQ(larger.turnTime, 0);
    EXPECT_EQ(progress().fishEaten, 0);
    EXPECT_EQ(progress().totalScore, 0.0f);
    EXPECT_EQ(SoundsAskedFor(), 0u);
  }
}

TEST_F(CollisionPassTest, MovingFishOfEqualSizeTurnAwayFromEachOther) {
  struct Case {
    float firstSpeed, secondSpeed;
    int16_t firstTurn, secondTurn;  // before the pass
    int16_t firstAfter, secondAfter;
  };
  const Case cases[] = {
      {0.02f, 0.03f, 0, 0, 5000, 5000},
      {0.02f, 0.0f, 0, 0, 5000, 0},     // a fish that does not swim never turns
      {0.02f, 0.02f, 1200, 0, 1200, 5000},  // a turn under way is not restarted
  };
  for (const Case& c : cases) {
    Fish().clear();
    ModelInstance& first = AddFish(2.0f, 100.0f, 0.0f, 0.0f, c.firstSpeed);
    ModelInstance& second = AddFish(2.0f, 101.0f, 0.0f, 0.0f, c.secondSpeed);
    first.turnTime = c.firstTurn;
    second.turnTime = c.secondTurn;

    CollisionPass();

    ASSERT_EQ(Fish().size(), 2u) << "equals do not eat each other";
    EXPECT_EQ(first.turnTime, c.firstAfter);
    EXPECT_EQ(second.turnTime, c.secondAfter);
  }
}

TEST_F(CollisionPassTest, AFishTouchingThePlayerIsSettledOnlyWithThePlayer) {
  // The hunter touches the player and the prey; the prey does not touch the player.
  ModelInstance& hunter = AddFish(5.0f, 1.5f);
  ModelInstance& prey = AddFish(1.0f, 3.2f);

  CollisionPass();

  EXPECT_EQ(progress().timesHurt, 1);
  ASSERT_EQ(Fish().size(), 2u) << "the hunter did not eat the prey in this pass";
  EXPECT_EQ(Fish()[0].get(), &hunter);
  EXPECT_EQ(Fish()[1].get(), &prey);
}

TEST_F(CollisionPassTest, TwoFishEatenInOnePassAreBothReplacedAfterIt) {
  AddFish(1.0f, 1.0f);
  AddFish(50.0f, 200.0f);
  AddFish(2.0f, -1.0f);

  CollisionPass();

  EXPECT_EQ(progress().fishEaten, 2);
  EXPECT_FLOAT_EQ(progress().levelFood, 3000.0f);
  EXPECT_EQ(Fish().size(), 3u);
  EXPECT_EQ(Fish()[0]->size, 50.0f) << "the survivor moves up, the replacements follow";
}

TEST_F(CollisionPassTest, FirstMeetingFindsTheFirstTouchingFishFromTheStartIndex) {
  const ModelInstance& probe = AddFish(1.0f, 300.0f);
  AddFish(1.0f, 301.0f);
  AddFish(1.0f, 900.0f);
  AddFish(1.0f, 299.0f);
  EXPECT_EQ(FirstMeeting(probe, Fish(), 1), 1);
  EXPECT_EQ(FirstMeeting(probe, Fish(), 2), 3);
  EXPECT_EQ(FirstMeeting(probe, Fish(), 4), -1);
  EXPECT_EQ(FirstMeeting(*Fish()[2], Fish(), 3), -1);
}

}  // namespace
