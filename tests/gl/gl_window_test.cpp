// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// Window creation against a fake host, with the shared test context current for the projection.
#include "app/GLWindow.h"
#include "support/FakeHost.h"
#include "support/GlContext.h"
#include "support/MessageBoxRecorder.h"

#include <GL/gl.h>

#include <algorithm>

using testsupport::FakeHost;
using testsupport::MessageBoxRecorder;

namespace {

class GLWindowTest : public testsupport::GlTest {};

int Count(const std::vector<std::string>& calls, const std::string& name) {
  return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

TEST_F(GLWindowTest, FailedFullscreenSwitchWarnsAndOpensAWindowWhoseFrameIsOnScreen) {
  FakeHost host;
  host.displayModeSucceeds = false;
  host.frameBorder = 4;
  MessageBoxRecorder boxes;
  auto window = GLWindow::Create(800, 600, true, 90.0f, 1.0f, 600.0f, "Guppex", "Guppex");
  ASSERT_TRUE(window);
  EXPECT_FALSE(window->fullscreen);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Switch to fullscreen mode failed.\nContinuing in windowed mode.");
  EXPECT_EQ(boxes.boxes()[0].icon, platform::BoxIcon::Warning);
  ASSERT_EQ(host.windowRequests.size(), 1u);
  const platform::WindowRequest& request = host.windowRequests[0];
  EXPECT_FALSE(request.fullscreen);
  EXPECT_EQ(request.x, 0);
  EXPECT_EQ(request.y, 0);
  EXPECT_EQ(request.width, 808);
  EXPECT_EQ(request.height, 612);
  EXPECT_EQ(Count(host.calls, "HideCursor"), 0);
  window->Destroy();
  EXPECT_EQ(Count(host.calls, "RestoreDisplayMode"), 0);
}

TEST_F(GLWindowTest, FullscreenHidesTheCursorAndDestroyRestoresTheDisplayOnce) {
  FakeHost host;
  auto window = GLWindow::Create(640, 480, true, 90.0f, 1.0f, 600.0f, "Guppex", "Guppex");
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->fullscreen);
  EXPECT_TRUE(host.windowRequests[0].fullscreen);
  EXPECT_EQ(host.windowRequests[0].width, 640);
  EXPECT_EQ(Count(host.calls, "HideCursor"), 1);
  window->Destroy();
  window->Destroy();
  EXPECT_EQ(Count(host.calls, "RestoreDisplayMode"), 1);
  EXPECT_EQ(Count(host.calls, "ShowCursor"), 1);
  EXPECT_EQ(Count(host.calls, "DestroyWindow"), 1);
  EXPECT_EQ(Count(host.calls, "DeleteContext"), 1);
}

TEST_F(GLWindowTest, FailedWindowGivesNone) {
  FakeHost host;
  host.createWindowSucceeds = false;
  EXPECT_FALSE(GLWindow::Create(800, 600, false, 90.0f, 1.0f, 600.0f, "Guppex", "Guppex"));
}

TEST_F(GLWindowTest, ProjectionIsTheConfiguredPerspective) {
  FakeHost host;
  auto window = GLWindow::Create(800, 600, false, 90.0f, 1.0f, 600.0f, "Guppex", "Guppex");
  ASSERT_TRUE(window);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 800);
  EXPECT_EQ(viewport[3], 600);
  GLfloat projection[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  // 90 degrees vertically: cot(45) = 1, divided by the aspect ratio for x.
  EXPECT_NEAR(projection[5], 1.0f, 1e-5f);
  EXPECT_NEAR(projection[0], 0.75f, 1e-5f);
  EXPECT_NEAR(projection[10], -(600.0f + 1.0f) / (600.0f - 1.0f), 1e-5f);
  GLint mode;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glViewport(0, 0, 256, 256);
}

}  // namespace
