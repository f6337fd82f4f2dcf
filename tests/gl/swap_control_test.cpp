// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "platform/Host.h"
#include "platform/SwapInterval.h"
#include "platform/GLExtensions.h"
#include "render/SwapControl.h"
#include "support/GlContext.h"

#include <epoxy/gl.h>

namespace {

class SwapControlTest : public testsupport::GlTest {
 protected:
  void TearDown() override {
    ResetExtensionString();
    GlTest::TearDown();
  }
};

TEST_F(SwapControlTest, KeptStringHoldsTheDriverAndWindowSystemExtensions) {
  ResetExtensionString();
  const std::string& kept = GetExtensionString();
  const std::string gl = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  EXPECT_EQ(kept.rfind(gl, 0), 0u);
  EXPECT_TRUE(HasExtension("GL_ARB_vertex_buffer_object"));
  const std::string windowSystem = platform::WindowSystemExtensions();
  ASSERT_FALSE(windowSystem.empty());
  EXPECT_NE(kept.find(windowSystem), std::string::npos);
  EXPECT_TRUE(HasExtension("GLX_ARB_create_context"));
  EXPECT_EQ(&GetExtensionString(), &kept);
}

TEST_F(SwapControlTest, AskingWhileNoContextIsCurrentKeepsNothing) {
  ResetExtensionString();
  ASSERT_TRUE(platform::host().MakeCurrent(nullptr, nullptr));
  const std::string withoutContext = GetExtensionString();
  ASSERT_TRUE(testsupport::EnsureGlContext());
  EXPECT_EQ(withoutContext, "");
  EXPECT_TRUE(HasExtension("GL_ARB_vertex_buffer_object"));
}

TEST_F(SwapControlTest, OnX11TheSwapControlNameIsTheOneChosenFromTheGlxList) {
  const std::string name = platform::SwapControlExtensionName();
  EXPECT_EQ(name, platform::GlxSwapControlName(platform::WindowSystemExtensions()));
}

TEST(GlxSwapControlName, IsTheFirstListedInSdlsOrderOrElseTheFirstOfAll) {
  struct Case {
    const char* list;
    const char* name;
  };
  const Case cases[] = {
      {"GLX_ARB_create_context GLX_MESA_swap_control", "GLX_MESA_swap_control"},
      {"GLX_SGI_swap_control GLX_ARB_create_context", "GLX_SGI_swap_control"},
      {"GLX_SGI_swap_control GLX_MESA_swap_control GLX_EXT_swap_control", "GLX_EXT_swap_control"},
      {"GLX_SGI_swap_control GLX_MESA_swap_control", "GLX_MESA_swap_control"},
      {"GLX_EXT_swap_control_tear GLX_ARB_create_context", "GLX_EXT_swap_control"},
      {"GLX_ARB_create_context", "GLX_EXT_swap_control"},
      {"", "GLX_EXT_swap_control"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::GlxSwapControlName(c.list), c.name) << c.list;
}

TEST_F(SwapControlTest, WithoutTheSwapControlNameTheIntervalIsNotSet) {
  SetExtensionStringForTesting("GL_ARB_vertex_buffer_object GLX_ARB_create_context");
  EXPECT_FALSE(SetSwapInterval());
}

}  // namespace
