// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The real host's promises to the shell that no window message carries, and the keys a pad
// holds through a focus loss.
#include "platform/Host.h"
#include "platform/VirtualKeys.h"
#include "support/GlContext.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

class SdlHostTest : public testsupport::GlTest {};

// The shell has no message for the screen saver or monitor power-down: the host keeps both off
// for as long as its video part is up, which is the game's whole run. (A user who sets
// SDL_VIDEO_ALLOW_SCREENSAVER=1 gets the screen saver back, as SDL promises.)
TEST_F(SdlHostTest, KeepsTheScreenSaverOffOnceItsWindowsCanBeMade) {
  ASSERT_EQ(std::getenv("SDL_VIDEO_ALLOW_SCREENSAVER"), nullptr) << "the test's environment";
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
}

// A pad's stick held through a focus loss: the window's activation comes with the stick's key
// pressed again, so the game, which let go of every key on activation, steers on at once. A
// virtual pad of SDL's own stands for the real one; the focus events are SDL's as well.
TEST_F(SdlHostTest, TheKeyOfAStickHeldThroughAFocusLossIsPressedAgainOnActivation) {
  // No window here has the keyboard, and SDL would hold back the pad's events for that.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  platform::Host& host = platform::host();
  platform::WindowRequest request;
  request.caption = "pad";
  request.width = 64;
  request.height = 64;
  request.visible = false;
  const platform::WindowHandle window = host.CreateWindow(request);
  ASSERT_NE(window, nullptr);
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                               SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(device);
  ASSERT_NE(pad, nullptr) << SDL_GetError();

  // The next messages for the window, for up to a generous while.
  const auto messages = [&](size_t count) {
    std::vector<std::pair<platform::MessageType, uint32_t>> got;
    const Uint32 deadline = SDL_GetTicks() + 20000;
    while (got.size() < count && SDL_GetTicks() < deadline) {
      platform::Message message;
      if (host.PeekMessage(window, message))
        got.emplace_back(message.type, message.wParam);
      else
        SDL_Delay(5);
    }
    return got;
  };
  using Messages = std::vector<std::pair<platform::MessageType, uint32_t>>;
  const auto focus = [&](Uint8 change) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = change;
    event.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window));
    SDL_PushEvent(&event);
  };

  // The host opens the pad as SDL announces it.
  const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
  for (const Uint32 deadline = SDL_GetTicks() + 20000;
       !SDL_GameControllerFromInstanceID(id) && SDL_GetTicks() < deadline;) {
    platform::Message message;
    if (!host.PeekMessage(window, message)) SDL_Delay(5);
  }
  ASSERT_NE(SDL_GameControllerFromInstanceID(id), nullptr) << "the host opened no pad";

  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 30000);
  EXPECT_EQ(messages(1), (Messages{{platform::MessageType::KeyDown, vk::Right}}));
  focus(SDL_WINDOWEVENT_FOCUS_LOST);
  focus(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(messages(3), (Messages{{platform::MessageType::Activate, 0},
                                   {platform::MessageType::Activate, 1},
                                   {platform::MessageType::KeyDown, vk::Right}}));
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
  EXPECT_EQ(messages(1), (Messages{{platform::MessageType::KeyUp, vk::Right}}));

  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(device);
  for (platform::Message message; host.PeekMessage(window, message);) {
  }  // the pad's removal
  host.DestroyWindow(window);
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, nullptr);
}

// A window asked for samples gets them where the window system has such a format (Xvfb's
// visuals offer four), and one asked for more than any format has is still made, without.
TEST_F(SdlHostTest, AMultisampledWindowHasItsSamplesOrFallsBackToNone) {
  struct Case {
    int asked;
    GLint samples;
  };
  const Case cases[] = {{4, 4}, {0, 0}, {64, 0}};
  platform::Host& host = platform::host();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    platform::WindowRequest request;
    request.caption = "multisampled";
    request.width = request.height = 32;
    request.multisamples = c.asked;
    platform::WindowHandle window = host.CreateWindow(request);
    ASSERT_NE(window, nullptr);
    platform::SurfaceHandle surface = host.GetSurface(window);
    platform::ContextHandle context = host.CreateContext(surface);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(host.MakeCurrent(surface, context));
    GLint buffers = 0, samples = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &buffers);
    if (buffers > 0) glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_EQ(samples, c.samples);
    host.MakeCurrent(nullptr, nullptr);
    host.DeleteContext(context);
    host.DestroyWindow(window);
    ASSERT_TRUE(testsupport::EnsureGlContext());
  }
}

}  // namespace
