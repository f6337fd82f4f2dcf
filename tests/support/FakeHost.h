// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// A platform host for shell tests: a scripted message queue, a clock the test sets, and a
// record of every window operation. Installed for its lifetime in place of the SDL host.

#include "platform/Host.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

class FakeHost : public platform::Host {
 public:
  FakeHost();
  ~FakeHost() override;

  // Queues a message for the window (any window handle matches).
  void Push(platform::MessageType type, uint32_t wParam = 0);

  // Called by WaitMessage; when unset, or when it queues nothing, WaitMessage queues the quit
  // request so a test can never hang.
  std::function<void()> onWait;

  uint32_t now = 0;
  bool registerSucceeds = true;
  bool displayModeSucceeds = true;
  bool createWindowSucceeds = true;
  bool desktopFullscreenSucceeds = true;
  int frameBorder = 0;  // AdjustWindowRect grows each side by this (the caption by twice it)

  // "Register", "CreateWindow", "DesktopFullscreen on", "SetWindowSize 800x600", ...
  std::vector<std::string> calls;
  std::vector<platform::WindowRequest> windowRequests;
  int swaps = 0;
  int waits = 0;

  bool RegisterWindowClass(const std::string& className) override;
  void UnregisterWindowClass(const std::string& className) override;
  void AdjustWindowRect(int& left, int& top, int& right, int& bottom) override;
  bool SwitchDisplayMode(int width, int height, int bits) override;
  void RestoreDisplayMode() override;
  void ShowCursor(bool show) override;
  platform::WindowHandle CreateWindow(const platform::WindowRequest& request) override;
  void ShowWindow(platform::WindowHandle window) override;
  void DestroyWindow(platform::WindowHandle window) override;
  bool SetDesktopFullscreen(platform::WindowHandle window, bool on) override;
  void SetWindowSize(platform::WindowHandle window, int width, int height) override;
  platform::SurfaceHandle GetSurface(platform::WindowHandle window) override;
  void ReleaseSurface(platform::WindowHandle window, platform::SurfaceHandle surface) override;
  bool SetPixelFormat(platform::SurfaceHandle surface,
                      const platform::PixelFormatRequest& format) override;
  platform::ContextHandle CreateContext(platform::SurfaceHandle surface) override;
  bool MakeCurrent(platform::SurfaceHandle surface, platform::ContextHandle context) override;
  void DeleteContext(platform::ContextHandle context) override;
  void SwapBuffers(platform::SurfaceHandle surface) override;
  bool PeekMessage(platform::WindowHandle window, platform::Message& message) override;
  void WaitMessage() override;
  void PostQuit(platform::WindowHandle window) override;
  uint32_t GetTickCount() override;

 private:
  std::deque<platform::Message> queue_;
  int windowToken_ = 0, surfaceToken_ = 0, contextToken_ = 0;
};

}  // namespace testsupport
