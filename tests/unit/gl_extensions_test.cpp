// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "platform/GLExtensions.h"

#include <gtest/gtest.h>

namespace {

// Checks extension lookups against lists that the tests install themselves.
// SetExtensionStringForTesting replaces the kept string that HasExtension and GetExtensionString
// then answer from, and the fixture resets it after each test so that no list leaks into the next.
class GlExtensionsTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetExtensionString(); }
};

TEST_F(GlExtensionsTest, NamesMatchAsWholeWordsOnly) {
  SetExtensionStringForTesting(
      "GL_ARB_multitexture GL_EXT_texture_filter_anisotropic GL_ARB_vertex_buffer_object "
      "GLX_EXT_swap_control\tGLX_SGI_swap_control\n");
  // Tab and newline separate names just as a space does. GL_EXT_texture begins a listed name and
  // ARB_vertex_buffer_object ends one, yet neither is a whole word.
  const struct {
    const char* name;
    bool present;
  } cases[] = {
      {"GL_ARB_multitexture", true},
      {"GL_ARB_vertex_buffer_object", true},
      {"GLX_EXT_swap_control", true},
      {"GLX_SGI_swap_control", true},
      {"GL_EXT_texture", false},
      {"ARB_vertex_buffer_object", false},
      {"GL_ARB_vertex_buffer", false},
      {"WGL_EXT_swap_control", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(HasExtension(c.name), c.present) << c.name;
}

TEST_F(GlExtensionsTest, KeptStringAnswersUntilReset) {
  SetExtensionStringForTesting("GL_ARB_vertex_buffer_object");
  EXPECT_EQ(GetExtensionString(), "GL_ARB_vertex_buffer_object");
  EXPECT_TRUE(HasExtension("GL_ARB_vertex_buffer_object"));
  SetExtensionStringForTesting("");
  EXPECT_FALSE(HasExtension("GL_ARB_vertex_buffer_object"));
}

}  // namespace
