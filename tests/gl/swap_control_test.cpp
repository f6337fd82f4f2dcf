// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "platform/Host.h"
#include "platform/SwapInterval.h"
#include "platform/GLExtensions.h"
#include "render/SwapControl.h"
#include "support/GlContext.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

namespace {

// Checks how the kept extension string is gathered, how the swap-control name is picked from a GLX
// list, and how a vertical sync request turns into a sequence of intervals. The string is state
// that outlives a test: a test either resets it, so that the next read gathers it from the current
// context, or replaces it with a made-up list. TearDown resets it so that a made-up list does not
// reach a later test. The interval test passes RecordInterval as the setter, with two vectors
// carrying the refusals in and the requests out.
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
  // rfind from position 0 can match only at the start, so this asks that the driver's list comes
  // first in the kept string.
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
  // A copy, so that the comparison below sees what was returned without a context, whatever
  // happens to the kept string afterwards.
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
  // The preference is EXT, then MESA, then SGI, wherever each stands in the list: the third case
  // lists EXT last and still gets it. With none of the three listed the answer is EXT.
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
  EXPECT_FALSE(SetVerticalSync(true));
}

// The intervals a test's window system was asked for, and those it refuses.
std::vector<int> g_askedIntervals;
std::vector<int> g_refusedIntervals;

bool RecordInterval(int interval) {
  g_askedIntervals.push_back(interval);
  // An interval that is not in the refused list counts as accepted, so an empty list accepts
  // everything.
  return std::find(g_refusedIntervals.begin(), g_refusedIntervals.end(), interval) ==
         g_refusedIntervals.end();
}

TEST_F(SwapControlTest, VerticalSyncAsksForAdaptiveSyncThenEveryRetraceAndForNoneWhenOff) {
  // The window system of the test display offers swap control under its name.
  SetExtensionStringForTesting("GL_ARB_vertex_buffer_object " +
                               platform::SwapControlExtensionName());
  struct Case {
    bool on;
    std::vector<int> refused;
    std::vector<int> asked;
    bool taken;
  };
  // Switching on asks for -1 and goes on to 1 only after a refusal; switching off asks for 0 and
  // has nothing to fall back to.
  const Case cases[] = {
      {true, {}, {-1}, true},
      {true, {-1}, {-1, 1}, true},  // no adaptive sync: every retrace
      {true, {-1, 1}, {-1, 1}, false},
      {false, {}, {0}, true},
      {false, {0}, {0}, false},
  };
  for (const Case& c : cases) {
    g_askedIntervals.clear();
    g_refusedIntervals = c.refused;
    EXPECT_EQ(SetVerticalSync(c.on, RecordInterval), c.taken) << c.on;
    EXPECT_EQ(g_askedIntervals, c.asked) << c.on;
  }
  // Without the name nothing is asked.
  g_askedIntervals.clear();
  SetExtensionStringForTesting("GL_ARB_vertex_buffer_object");
  EXPECT_FALSE(SetVerticalSync(true, RecordInterval));
  EXPECT_TRUE(g_askedIntervals.empty());
}

}  // namespace
