// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// A host that hands every operation to another host but keeps its own clock: the tick count is
// whatever its owner sets. Installed for its lifetime in place of the host in force when it was
// made, so the whole game runs on a clock that only moves when told (the timedemo's fixed step).

#include "platform/Host.h"

namespace platform {

class ManualClockHost : public Host {
 public:
  // Takes the host in force now, starts the clock at its tick count and installs itself.
  ManualClockHost();
  // Puts the host in force before back.
  ~ManualClockHost() override;
  ManualClockHost(const ManualClockHost&) = delete;
  ManualClockHost& operator=(const ManualClockHost&) = delete;

  void Advance(uint32_t milliseconds) { now_ += milliseconds; }

  bool RegisterWindowClass(const std::string& className) override;
  void UnregisterWindowClass(const std::string& className) override;
  void AdjustWindowRect(int& left, int& top, int& right, int& bottom) override;
  bool SwitchDisplayMode(int width, int height, int bits) override;
  void RestoreDisplayMode() override;
  void ShowCursor(bool show) override;
  WindowHandle CreateWindow(const WindowRequest& request) override;
  void ShowWindow(WindowHandle window) override;
  void SetWindowIcon(WindowHandle window, int width, int height, const uint8_t* rgba) override;
  void DestroyWindow(WindowHandle window) override;
  bool SetDesktopFullscreen(WindowHandle window, bool on) override;
  void SetWindowSize(WindowHandle window, int width, int height) override;
  SurfaceHandle GetSurface(WindowHandle window) override;
  void ReleaseSurface(WindowHandle window, SurfaceHandle surface) override;
  bool SetPixelFormat(SurfaceHandle surface, const PixelFormatRequest& format) override;
  ContextHandle CreateContext(SurfaceHandle surface) override;
  bool MakeCurrent(SurfaceHandle surface, ContextHandle context) override;
  void DeleteContext(ContextHandle context) override;
  void SwapBuffers(SurfaceHandle surface) override;
  bool PeekMessage(WindowHandle window, Message& message) override;
  void WaitMessage() override;
  void PostQuit(WindowHandle window) override;
  uint32_t GetTickCount() override { return now_; }

 private:
  Host& inner_;
  Host* previous_;
  uint32_t now_;
};

}  // namespace platform
