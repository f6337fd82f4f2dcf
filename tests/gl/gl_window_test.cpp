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

// Checks how GLWindow opens, resizes, toggles full screen and closes, by comparing what it asks of
// the host with what it leaves in OpenGL. A FakeHost has to exist, with its failure switches set,
// before Create runs, because Create talks to it at once; it then keeps the window requests and an
// ordered list of call names. The viewport and matrices are read back from the fixture's GL
// context, which later tests also use, so the tests that inspect or resize the projection put
// plain values back at their end.
class GLWindowTest : public testsupport::GlTest {};

// Entries are matched as whole strings, so a call logged with arguments has to be named with them,
// as in "SetWindowSize 640x480".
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
  // The request is for the outer frame: 800 plus a 4 pixel border on either side gives 808, which
  // keeps the drawable area at 800. With x and y at 0 the whole frame starts on the screen.
  EXPECT_EQ(request.width, 808);
  EXPECT_EQ(request.height, 612);
  EXPECT_EQ(Count(host.calls, "HideCursor"), 0);
  window->Destroy();
  // The switch to full screen failed, so there is no display mode to put back.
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
  // The second call must find everything already released. The counts below are taken after both
  // calls, so a repeated release would show as 2.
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
  // The matrix is stored by columns, so index 10 is the third diagonal element, -(far + near) /
  // (far - near), here -601 / 599 or about -1.0033.
  EXPECT_NEAR(projection[10], -(600.0f + 1.0f) / (600.0f - 1.0f), 1e-5f);
  GLint mode;
  // Drawing code that goes straight on to transform the scene relies on the modelview matrix being
  // the current one after Create.
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  // The context outlives this test, so the perspective and the 800 x 600 viewport would otherwise
  // carry over into the next one.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glViewport(0, 0, 256, 256);
}

TEST_F(GLWindowTest, TheWindowIsResizableDownToItsMinimumOrItsOwnSmallerSize) {
  struct Case {
    int width, height, minWidth, minHeight;
  };
  // Each axis is limited on its own to the smaller of the window's size and 640 x 480: 1024 x 300
  // keeps the minimum width of 640 but lowers the minimum height to 300.
  for (const Case& c : {Case{800, 600, 640, 480}, Case{320, 200, 320, 200},
                        Case{1024, 300, 640, 300}}) {
    // A new host for each case makes request 0 the one that belongs to this window.
    FakeHost host;
    auto window = GLWindow::Create(c.width, c.height, false, 90.0f, 1.0f, 600.0f, "Guppex",
                                   "Guppex");
    ASSERT_TRUE(window);
    const platform::WindowRequest& request = host.windowRequests.at(0);
    EXPECT_TRUE(request.resizable);
    EXPECT_EQ(request.minWidth, c.minWidth) << c.width << "x" << c.height;
    EXPECT_EQ(request.minHeight, c.minHeight) << c.width << "x" << c.height;
  }
}

TEST_F(GLWindowTest, AResizeSetsTheViewportAndTheSameFieldOfViewAtTheNewAspect) {
  FakeHost host;
  auto window = GLWindow::Create(800, 600, false, 90.0f, 1.0f, 600.0f, "Guppex", "Guppex");
  ASSERT_TRUE(window);
  struct Case {
    int width, height;
    int viewportWidth, viewportHeight;  // a size of 0 is taken as 1
  };
  // The x scale is height / width, since the vertical scale stays 1: 720 / 1280 = 0.5625, then 480
  // / 640 = 0.75. The 0 x 0 case becomes 1 x 1, which keeps the aspect ratio from dividing by
  // zero.
  for (const Case& c : {Case{1280, 720, 1280, 720}, Case{640, 480, 640, 480},
                        Case{0, 0, 1, 1}}) {
    window->Resize(c.width, c.height);
    EXPECT_EQ(window->width, c.viewportWidth);
    EXPECT_EQ(window->windowedSize.width, c.viewportWidth);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], c.viewportWidth);
    EXPECT_EQ(viewport[3], c.viewportHeight);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    EXPECT_NEAR(projection[5], 1.0f, 1e-5f);
    EXPECT_NEAR(projection[0], static_cast<float>(c.viewportHeight) / c.viewportWidth, 1e-5f);
  }
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glViewport(0, 0, 256, 256);
}

TEST_F(GLWindowTest, AltEntersFullScreenGoesBackToTheLastWindowedSize) {
  FakeHost host;
  auto window = GLWindow::Create(800, 600, false, 90.0f, 1.0f, 600.0f, "Guppex", "Guppex");
  ASSERT_TRUE(window);
  window->Resize(1024, 700);  // the player drew the frame out
  // Drops the calls made while creating the window, so that the full list can be compared below.
  host.calls.clear();
  ASSERT_TRUE(window->ToggleFullscreen());
  EXPECT_TRUE(window->IsFullscreen());
  window->Resize(1280, 1024);  // the display's size, as the window system reports it
  EXPECT_EQ(window->windowedSize.width, 1024) << "full screen is no window size to go back to";
  ASSERT_TRUE(window->ToggleFullscreen());
  EXPECT_FALSE(window->IsFullscreen());
  // The order matters as well as the calls: full screen is left before the size is set, and the
  // size is the 1024 x 700 from before the switch, not the 1280 x 1024 reported during it.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"DesktopFullscreen on", "HideCursor",
                                                  "DesktopFullscreen off",
                                                  "SetWindowSize 1024x700", "ShowCursor"}));

  // A refusal changes nothing.
  host.desktopFullscreenSucceeds = false;
  EXPECT_FALSE(window->ToggleFullscreen());
  EXPECT_FALSE(window->IsFullscreen());
  glViewport(0, 0, 256, 256);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
}

TEST_F(GLWindowTest, LeavingTheConfiguredFullScreenRestoresTheDisplayOnceForAWindow) {
  FakeHost host;
  auto window = GLWindow::Create(640, 480, true, 90.0f, 1.0f, 600.0f, "Guppex", "Guppex");
  ASSERT_TRUE(window);
  ASSERT_TRUE(window->fullscreen);
  ASSERT_TRUE(window->ToggleFullscreen());
  EXPECT_FALSE(window->IsFullscreen());
  // This window has had no windowed size other than the one it was created with, so it goes back
  // to that.
  EXPECT_EQ(Count(host.calls, "SetWindowSize 640x480"), 1);
  window->Destroy();
  // Counted after both the toggle and Destroy: once the display and cursor have been given back,
  // closing the window must not do it again.
  EXPECT_EQ(Count(host.calls, "RestoreDisplayMode"), 1);
  EXPECT_EQ(Count(host.calls, "ShowCursor"), 1);
}

}  // namespace
