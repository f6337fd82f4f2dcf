// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "support/GlContext.h"

using testsupport::GlTest;
using testsupport::OffscreenTarget;

// Clears an offscreen target and reads a pixel back: 0.375 of 255 rounds to 96, 0.5 to 128.
TEST_F(GlTest, OffscreenTargetReadsBackTheClearColour) {
  OffscreenTarget target(8, 8);
  glClearColor(0.0f, 0.375f, 0.5f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_TRUE(testsupport::PixelNear(target.ReadPixel(4, 4), {0, 96, 128, 255}));
}
