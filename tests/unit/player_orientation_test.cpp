// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The player's rotation from heading and pitch: positive pitch raises the nose, positive yaw
// turns left, and the world moves along the turned +Z.
#include "game/Guppex.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;

TEST(PlayerOrientation, TurnsPitchFirstThenYaw) {
  struct Case {
    float yaw, pitch;
  };
  const Case cases[] = {{0, 0}, {0, 30}, {0, -75}, {90, 0}, {-45, 20}, {180, -10}, {135, 75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << ", pitch " << c.pitch);
    Transform orientation = PlayerOrientation(c.yaw, c.pitch);
    const float y = c.yaw / 180.0f * kPi;
    const float p = c.pitch / 180.0f * kPi;
    const Vec3 motion = orientation.TransformVector({0.0f, 0.0f, 10.0f});
    EXPECT_NEAR(motion.x, 10.0f * std::sin(y) * std::cos(p), 1e-4f);
    EXPECT_NEAR(motion.y, -10.0f * std::sin(p), 1e-4f);
    EXPECT_NEAR(motion.z, 10.0f * std::cos(y) * std::cos(p), 1e-4f);
    // The player's right hand stays level whatever the pitch.
    const Vec3 right = orientation.TransformVector({1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(right.y, 0.0f, 1e-5f);
    EXPECT_EQ(orientation.scale, 1.0f);
    EXPECT_EQ(orientation.matrix[12], 0.0f);
    EXPECT_EQ(orientation.matrix[13], 0.0f);
    EXPECT_EQ(orientation.matrix[14], 0.0f);
  }
}

TEST(PlayerOrientation, PositivePitchRaisesTheNoseAndPositiveYawTurnsLeft) {
  Transform raised = PlayerOrientation(0.0f, 30.0f);
  EXPECT_GT(raised.TransformVector({0.0f, 0.0f, -1.0f}).y, 0.4f);
  Transform left = PlayerOrientation(90.0f, 0.0f);
  const Vec3 nose = left.TransformVector({0.0f, 0.0f, -1.0f});
  EXPECT_NEAR(nose.x, -1.0f, 1e-6f);
  EXPECT_NEAR(nose.z, 0.0f, 1e-6f);
}

}  // namespace
