// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "app/GLApplication.h"

#include "config/GameSettings.h"
#include "platform/MessageBox.h"

#include <cstring>

GLApplication::GLApplication() = default;

GLApplication::~GLApplication() = default;

int GLApplication::Run() {
  platform::Host& host = platform::host();
  if (!host.RegisterWindowClass(name)) {
    platform::ShowMessageBox(name, "Error while registering the window class!\nTerminating...",
                             platform::BoxIcon::Error);
    return 1;
  }
  bool initStarted = false;
  try {
    const GameSettings* settings = gameSettings();
    if (!settings) {
      host.UnregisterWindowClass(name);
      platform::ShowMessageBox(name, gameSettingsFailure(), platform::BoxIcon::Error);
      return 1;
    }
    window = CreateGLWindow(settings->fullscreen);
    if (!window) {
      host.UnregisterWindowClass(name);
      platform::ShowMessageBox(name, "Error while creating the window!\nTerminating...",
                               platform::BoxIcon::Error);
      return 1;
    }
    initStarted = true;
    if (!Init()) {
      Shutdown();
      CloseWindow();
      return 1;
    }
    const int code = RunFrames();
    Shutdown();
    CloseWindow();
    return code;
  } catch (...) {
    // An error nobody handles ends the game: release what Init made (the caches' models and
    // textures among it) while the context still exists, then take the window (and a
    // fullscreen display mode) down so the error box that follows is seen.
    if (initStarted && window) {
      try {
        Shutdown();
      } catch (...) {
        // The first error is the one the box reports.
      }
    }
    CloseWindow();
    throw;
  }
}

void GLApplication::OnKeyMessage(uint32_t) {}

void GLApplication::OnResize() {}

void GLApplication::CloseWindow() {
  if (window) {
    window->Destroy();
    window.reset();
  }
  platform::host().UnregisterWindowClass(name);
}

void GLApplication::Quit() {
  if (window) platform::host().PostQuit(window->hwnd);
}

void GLApplication::ResetTimers() {
  const uint32_t now = platform::host().GetTickCount();
  lastFrameTime = now;
  fpsPeriodStart = now;
  frameCount = 0;
  boxesSeen_ = platform::MessageBoxesShown();
}

int GLApplication::RunFrames() {
  ResetTimers();
  MainLoop();
  return 0;
}

void GLApplication::MainLoop() {
  platform::Host& host = platform::host();
  for (;;) {
    platform::Message message;
    if (host.PeekMessage(window->hwnd, message)) {
      if (message.type == platform::MessageType::Quit) return;
      WindowProc(message);
      continue;
    }
    if (!active) {
      // Paused before the wait, which may block until the window is active again.
      if (hooks.pauseMusic) hooks.pauseMusic();
      host.WaitMessage();
      continue;
    }
    if (Paused()) {
      DrawPaused();
      continue;
    }
    if (hooks.resumeMusic) hooks.resumeMusic();
    // A modal box since the last frame (shown by a message, the update or the drawing) held
    // the game for as long as it stood open: that time is neither game time nor a frame.
    if (platform::MessageBoxesShown() != boxesSeen_) ResetTimers();
    uint32_t now = host.GetTickCount();
    const uint32_t period = now - fpsPeriodStart;
    if (period >= 1000) {
      if (hooks.setFrameRate)
        hooks.setFrameRate(static_cast<float>(static_cast<double>(frameCount) * 1000.0 /
                                              static_cast<double>(period)));
      now = host.GetTickCount();
      fpsPeriodStart = now;
      frameCount = 0;
    }
    // Unsigned difference: still right across a wrap of the tick counter.
    Update(now - lastFrameTime);
    lastFrameTime = now;
    Draw();
    host.SwapBuffers(window->hdc);
    ++frameCount;
  }
}

void GLApplication::DrawStill() {
  Draw();
  platform::host().SwapBuffers(window->hdc);
}

void GLApplication::DrawPaused() {
  platform::Host& host = platform::host();
  if (hooks.pauseMusic) hooks.pauseMusic();
  DrawStill();
  // Nothing moves until a message comes (a key, the window shown again, ...); the time spent
  // waiting never reaches Update.
  host.WaitMessage();
  ResetTimers();
}

bool GLApplication::WindowProc(const platform::Message& message) {
  using platform::MessageType;
  switch (message.type) {
    case MessageType::Activate: {
      const bool wasActive = active;
      active = (message.wParam & 0xFFFF) != 0;
      if (active) {
        focusLost = false;
        ResetTimers();
        std::memset(keys, 0, sizeof keys);
        return true;
      }
      // The frame left on screen shows that play stands still; the loop draws nothing more
      // until the window is active again, except when the window system asks (Paint, Size).
      if (wasActive) {
        focusLost = true;
        DrawStill();
      }
      return true;
    }
    case MessageType::Paint:
      // An active window draws its next frame anyway, and paused play once per message.
      if (!active) DrawStill();
      return true;
    case MessageType::Size:
      if (!window) return true;
      window->Resize(static_cast<int32_t>(message.wParam), message.lParam);
      OnResize();
      if (!active) DrawStill();
      return true;
    case MessageType::Close:
      Quit();
      return true;
    case MessageType::KeyDown:
      OnKeyMessage(message.wParam);
      if (message.wParam < 256) {
        if (keys[message.wParam]) return true;  // auto-repeat of a held key
        keys[message.wParam] = 1;
      }
      OnKeyDown(message.wParam);
      return true;
    case MessageType::KeyUp:
      if (message.wParam < 256) keys[message.wParam] = 0;
      OnKeyUp(message.wParam);
      return true;
    case MessageType::Quit:
    case MessageType::Other:
      return false;
  }
  return false;
}
