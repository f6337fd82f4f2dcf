// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "assets/ModelInstance.h"

#include "support/ModelFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Drives single model instances through updates given in milliseconds and checks the animation
// frame, the blended bounding box, the swimming movement, the evasive turn and the blinking
// protection. An update advances the frame and refreshes the box from it, then moves a swimmer
// forward and applies any turn still running. Protection is stepped by a separate call. The tests
// choose rates that make one millisecond a round number of frames or units, so most results can be
// compared exactly.
void ExpectBoxEq(const BoundingBox& actual, const BoundingBox& expected) {
  EXPECT_EQ(actual.minX, expected.minX);
  EXPECT_EQ(actual.minY, expected.minY);
  EXPECT_EQ(actual.minZ, expected.minZ);
  EXPECT_EQ(actual.maxX, expected.maxX);
  EXPECT_EQ(actual.maxY, expected.maxY);
  EXPECT_EQ(actual.maxZ, expected.maxZ);
}

class ModelInstanceTest : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  // Declared after the folder because its initialiser uses it, and members are initialised in
  // order of declaration.
  std::unique_ptr<Model> tenFrames = testsupport::LoadAnimatedSquare(dir, 10);
};

TEST_F(ModelInstanceTest, ConstructionTakesPerMillisecondRatesAndFrameZerosBox) {
  Transform placed;
  // Elements 12, 13 and 14 of the matrix hold the position.
  placed.matrix[12] = 7.0f;
  const ModelInstance fish(tenFrames.get(), 25.0f, 3, placed, 30.0f, 1.5f);
  EXPECT_EQ(fish.model, tenFrames.get());
  // Rates come in per second and are stored per millisecond: 25 / 1000 = 0.025 frames, and below
  // 30 / 1000 = 0.03 units.
  EXPECT_FLOAT_EQ(fish.framesPerMs, 0.025f);
  EXPECT_FLOAT_EQ(fish.speed, 0.03f);
  EXPECT_EQ(fish.size, 1.5f);
  EXPECT_EQ(fish.texture, 3u);
  EXPECT_EQ(fish.transform.matrix[12], 7.0f);
  EXPECT_EQ(fish.frame, 0.0f);
  EXPECT_EQ(fish.turnTime, 0);
  EXPECT_EQ(fish.invulnerableUpdates, 0);
  EXPECT_TRUE(fish.visible);
  EXPECT_EQ(fish.vertices, nullptr);
  EXPECT_EQ(fish.vertexBuffer, 0u);
  ExpectBoxEq(fish.box, tenFrames->frames[0].box);
}

TEST_F(ModelInstanceTest, AnimationWrapsPastTheLastFrame) {
  ModelInstance fish(tenFrames.get(), 1000.0f, 0, Transform(), 0.0f, 1.0f);
  // At one frame per millisecond, 15 wraps to 15 - 10 = 5. The next 6 give 11, which wraps to 1.
  fish.Update(15);
  EXPECT_EQ(fish.frame, 5.0f);
  ExpectBoxEq(fish.box, tenFrames->frames[5].box);
  fish.Update(6);
  EXPECT_EQ(fish.frame, 1.0f);
  ExpectBoxEq(fish.box, tenFrames->frames[1].box);
}

TEST_F(ModelInstanceTest, TheLastFrameBlendsIntoTheFirst) {
  ModelInstance fish(tenFrames.get(), 500.0f, 0, Transform(), 0.0f, 1.0f);
  // 19 ms at half a frame each reach 9.5, halfway between frame 9 and frame 0, so each side of the
  // box is the mean of those two.
  fish.Update(19);
  EXPECT_EQ(fish.frame, 9.5f);
  const BoundingBox& last = tenFrames->frames[9].box;
  const BoundingBox& first = tenFrames->frames[0].box;
  EXPECT_FLOAT_EQ(fish.box.minX, (last.minX + first.minX) / 2);
  EXPECT_FLOAT_EQ(fish.box.maxY, (last.maxY + first.maxY) / 2);
}

TEST_F(ModelInstanceTest, AVeryLongPauseStillLeavesTheFrameInRange) {
  const std::unique_ptr<Model> twoFrames = testsupport::LoadAnimatedSquare(dir, 2);
  // At 25 frames a second, 2^32 ms advance 1.07e8 frames, where floats are 8 apart: taking 2
  // away one step at a time would never get below 2.
  for (auto [model, fps] : {std::pair{tenFrames.get(), 1000.0f}, std::pair{twoFrames.get(), 25.0f},
                            std::pair{tenFrames.get(), -30.0f}}) {
    ModelInstance fish(model, fps, 0, Transform(), 0.0f, 1.0f);
    fish.Update(0xFFFFFFFFu);
    // A short step after the huge one checks that the animation goes on from a usable frame. The
    // negative rate runs backwards and has to wrap up from below zero.
    fish.Update(7);
    EXPECT_GE(fish.frame, 0.0f) << fps;
    EXPECT_LT(fish.frame, static_cast<float>(model->frameCount)) << fps;
  }
}

TEST_F(ModelInstanceTest, WithoutARateOrASecondFrameTheInstanceStaysOnFrameZero) {
  const std::unique_ptr<Model> oneFrame = testsupport::LoadAnimatedSquare(dir, 1);
  // Either condition alone stops the animation: a rate of zero with ten frames, or a single frame
  // with a rate.
  ModelInstance still(tenFrames.get(), 0.0f, 0, Transform(), 0.0f, 1.0f);
  ModelInstance single(oneFrame.get(), 30.0f, 0, Transform(), 0.0f, 1.0f);
  for (ModelInstance* fish : {&still, &single}) {
    EXPECT_FALSE(fish->IsAnimated());
    fish->Update(1234);
    EXPECT_EQ(fish->frame, 0.0f);
    ExpectBoxEq(fish->box, fish->model->frames[0].box);
  }
}

TEST_F(ModelInstanceTest, ASwimmerMovesSpeedTimesElapsedAlongItsOwnZWhateverItsScale) {
  Transform placed;
  placed.scale = 4.0f;
  placed.Rotate({0.0f, 1.0f, 0.0f}, 3.1415927f / 2);
  ModelInstance fish(tenFrames.get(), 0.0f, 0, placed, 500.0f, 1.0f);
  // 0.5 units per millisecond for 20 ms is 10 units. If the scale of 4 leaked into the movement,
  // it would be 40.
  fish.Update(20);
  EXPECT_NEAR(fish.transform.matrix[12], 10.0f, 1e-5f);  // +z turned a quarter about y is +x
  EXPECT_NEAR(fish.transform.matrix[13], 0.0f, 1e-5f);
  EXPECT_NEAR(fish.transform.matrix[14], 0.0f, 1e-5f);
}

TEST_F(ModelInstanceTest, AnEvasiveTurnDriftsAlongMinusXByTheScaledColumn) {
  Transform placed;
  placed.scale = 2.0f;
  ModelInstance fish(tenFrames.get(), 0.0f, 0, placed, 1000.0f, 1.0f);
  fish.turnTime = 5000;
  fish.Update(100);
  // Forward first along the unturned +z (100 units), then the turn, then a drift of one
  // scaled unit (-0.01 × 100 × scale 2) along the turned -x.
  const float angle = 100 * 0.00067f;
  // The angle is 0.067 radians, and turning -x by it about y gives (-cos, 0, sin). With a drift of
  // 2 units, x is about -1.996 and z about 100.134.
  EXPECT_NEAR(fish.transform.matrix[12], -2.0f * std::cos(angle), 1e-4f);
  EXPECT_NEAR(fish.transform.matrix[13], 0.0f, 1e-5f);
  EXPECT_NEAR(fish.transform.matrix[14], 100.0f + 2.0f * std::sin(angle), 1e-4f);
  EXPECT_EQ(fish.turnTime, 4900);
}

TEST_F(ModelInstanceTest, AnEvasiveTurnLastsFiveSecondsOfUpdatesAndStopsAtZero) {
  ModelInstance fish(tenFrames.get(), 0.0f, 0, Transform(), 10.0f, 1.0f);
  fish.turnTime = 5000;
  uint32_t turned = 0;
  while (fish.turnTime > 0) {
    fish.Update(16);
    turned += 16;
    ASSERT_GE(fish.turnTime, 0);
  }
  // After 312 updates 4992 ms are used and 8 remain. The last update still turns for its full 16
  // ms, and the time left stops at zero instead of going to -8.
  EXPECT_EQ(turned, 5008u);  // 313 updates of 16 ms
  const float angle = 5008 * 0.00067f;
  // A quaternion stores the sine and cosine of half the angle, hence the division by two.
  EXPECT_NEAR(fish.transform.rotation.y, std::sin(angle / 2), 1e-3f);
  EXPECT_NEAR(fish.transform.rotation.w, std::cos(angle / 2), 1e-3f);
  const Quaternion settled = fish.transform.rotation;
  fish.Update(16);
  EXPECT_EQ(fish.transform.rotation.y, settled.y);
  EXPECT_EQ(fish.turnTime, 0);
}

TEST_F(ModelInstanceTest, APauseLongerThanTheTurnEndsIt) {
  ModelInstance fish(tenFrames.get(), 0.0f, 0, Transform(), 10.0f, 1.0f);
  fish.turnTime = 5000;
  fish.Update(40000);
  EXPECT_EQ(fish.turnTime, 0);
}

TEST_F(ModelInstanceTest, AnInstanceThatDoesNotSwimKeepsItsTurnTime) {
  ModelInstance fish(tenFrames.get(), 0.0f, 0, Transform(), 0.0f, 1.0f);
  fish.turnTime = 5000;
  // With a speed of zero the turn is neither counted down nor applied, so the rotation stays at
  // identity, where w is 1.
  fish.Update(100);
  EXPECT_EQ(fish.turnTime, 5000);
  EXPECT_EQ(fish.transform.rotation.w, 1.0f);
}

TEST_F(ModelInstanceTest, ProtectionBlinksEveryTenStepsAndEndsVisible) {
  ModelInstance fish(tenFrames.get(), 0.0f, 0, Transform(), 0.0f, 1.0f);
  fish.invulnerableUpdates = 250;
  fish.Update(1000);
  EXPECT_EQ(fish.invulnerableUpdates, 250) << "the game steps protection, not the clock";
  std::vector<int> flips;
  bool wasVisible = fish.visible;
  while (fish.invulnerableUpdates > 0) {
    fish.StepProtection();
    // Records how many steps are left at each change of visibility.
    if (fish.visible != wasVisible) flips.push_back(fish.invulnerableUpdates);
    wasVisible = fish.visible;
  }
  std::vector<int> expected;
  // From 250 the first change comes at 240 and the last at 10, with none at 0. That makes 24
  // changes, an even number, so an instance that starts visible also ends visible.
  for (int left = 240; left >= 10; left -= 10) expected.push_back(left);
  EXPECT_EQ(flips, expected);
  EXPECT_TRUE(fish.visible);
  // A further step at zero must not take the count below it.
  fish.StepProtection();
  EXPECT_EQ(fish.invulnerableUpdates, 0);
}

TEST_F(ModelInstanceTest, AnInvisibleInstanceKeepsAnimatingAndSwimming) {
  ModelInstance fish(tenFrames.get(), 1000.0f, 0, Transform(), 1000.0f, 1.0f);
  fish.visible = false;
  // Three milliseconds at one frame and one unit each: frame 3, and 3 units along z.
  fish.Update(3);
  EXPECT_EQ(fish.frame, 3.0f);
  EXPECT_EQ(fish.transform.matrix[14], 3.0f);
  EXPECT_FALSE(fish.visible);
}

}  // namespace
