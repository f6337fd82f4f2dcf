// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "platform/ManualClockHost.h"

namespace platform {

// Stands in front of the host in force, passing window, surface and context work on to it while
// answering tick counts from a number of its own. That number starts at the inner host's count and
// moves only through Advance: from 5000, Advance(16) makes it 5016 however long the step really
// took. The inner host is held by reference, so it must outlive this object.
ManualClockHost::ManualClockHost()
    : inner_(host()), previous_(ReplacementHost()), now_(inner_.GetTickCount()) {
  // Comes last, once inner_, previous_ and now_ hold what was in force before this object took
  // over.
  SetHost(this);
}

// Nested instances must go in reverse order of making. If the outer one went first, the inner one
// would later reinstall a host that no longer exists.
ManualClockHost::~ManualClockHost() { SetHost(previous_); }

bool ManualClockHost::RegisterWindowClass(const std::string& className) {
  return inner_.RegisterWindowClass(className);
}
void ManualClockHost::UnregisterWindowClass(const std::string& className) {
  inner_.UnregisterWindowClass(className);
}
void ManualClockHost::AdjustWindowRect(int& left, int& top, int& right, int& bottom) {
  inner_.AdjustWindowRect(left, top, right, bottom);
}
bool ManualClockHost::SwitchDisplayMode(int width, int height, int bits) {
  return inner_.SwitchDisplayMode(width, height, bits);
}
void ManualClockHost::RestoreDisplayMode() { inner_.RestoreDisplayMode(); }
void ManualClockHost::ShowCursor(bool show) { inner_.ShowCursor(show); }
// The handle is the inner host's own, neither wrapped nor recorded here, so it can be handed
// straight back to that host in later calls.
WindowHandle ManualClockHost::CreateWindow(const WindowRequest& request) {
  return inner_.CreateWindow(request);
}
void ManualClockHost::ShowWindow(WindowHandle window) { inner_.ShowWindow(window); }
void ManualClockHost::SetWindowIcon(WindowHandle window, int width, int height,
                                    const uint8_t* rgba) {
  inner_.SetWindowIcon(window, width, height, rgba);
}
void ManualClockHost::DestroyWindow(WindowHandle window) { inner_.DestroyWindow(window); }
bool ManualClockHost::SetDesktopFullscreen(WindowHandle window, bool on) {
  return inner_.SetDesktopFullscreen(window, on);
}
void ManualClockHost::SetWindowSize(WindowHandle window, int width, int height) {
  inner_.SetWindowSize(window, width, height);
}
SurfaceHandle ManualClockHost::GetSurface(WindowHandle window) {
  return inner_.GetSurface(window);
}
void ManualClockHost::ReleaseSurface(WindowHandle window, SurfaceHandle surface) {
  inner_.ReleaseSurface(window, surface);
}
bool ManualClockHost::SetPixelFormat(SurfaceHandle surface, const PixelFormatRequest& format) {
  return inner_.SetPixelFormat(surface, format);
}
ContextHandle ManualClockHost::CreateContext(SurfaceHandle surface) {
  return inner_.CreateContext(surface);
}
bool ManualClockHost::MakeCurrent(SurfaceHandle surface, ContextHandle context) {
  return inner_.MakeCurrent(surface, context);
}
void ManualClockHost::DeleteContext(ContextHandle context) { inner_.DeleteContext(context); }
// Showing a frame does not move the clock; the owner has to call Advance for game time to pass.
void ManualClockHost::SwapBuffers(SurfaceHandle surface) { inner_.SwapBuffers(surface); }
bool ManualClockHost::PeekMessage(WindowHandle window, Message& message) {
  return inner_.PeekMessage(window, message);
}
// However long the inner host waits here, now_ stays the same, so the wait adds nothing to the
// tick count.
void ManualClockHost::WaitMessage() { inner_.WaitMessage(); }
void ManualClockHost::PostQuit(WindowHandle window) { inner_.PostQuit(window); }

}  // namespace platform
