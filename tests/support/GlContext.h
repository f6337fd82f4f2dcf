// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// A current OpenGL compatibility context for GL tests: a hidden window made once per process
// through the platform host, and a framebuffer object to draw into and read back from (a
// hidden window's own pixels are not reliable to read).

#include "support/SharedGlContext.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace testsupport {

// Puts the OpenGL state that the game and the tests change back to OpenGL's initial values:
// nothing enabled, nothing bound, identity matrices, default blending, depth, culling, colour
// and alignment, the viewport over the hidden window. The tests share one context, so no test
// may see what another one left.
void ResetGlState();

// Base fixture of GL tests: skips nothing, fails the test when no context can be had, starts
// every test from OpenGL's initial state (ResetGlState), and checks that the test left no GL
// error behind.
class GlTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

using Rgba = std::array<uint8_t, 4>;

// An RGBA8 colour attachment with a 16-bit depth buffer, bound while the object lives; the
// viewport is set to its size.
class OffscreenTarget {
 public:
  OffscreenTarget(int width, int height);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  Rgba ReadPixel(int x, int y) const;  // x, y from the bottom left
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_;
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
};

// Fails with a readable message when the pixel differs from the expected colour by more than
// tolerance in any channel.
::testing::AssertionResult PixelNear(const Rgba& actual, const Rgba& expected, int tolerance = 2);

}  // namespace testsupport
