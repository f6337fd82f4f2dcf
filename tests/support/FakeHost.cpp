// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "support/FakeHost.h"

namespace testsupport {

// Answers the platform calls from fields the test sets and logs most window operations in calls,
// in order. Messages enter queue_ through Push or PostQuit and leave through PeekMessage, oldest
// first, while WaitMessage lets the test add more. The constructor installs this object as the
// host and the destructor clears the host altogether, so two overlapping instances would leave
// none installed once either is gone.
FakeHost::FakeHost() { platform::SetHost(this); }
FakeHost::~FakeHost() { platform::SetHost(nullptr); }

void FakeHost::Push(platform::MessageType type, uint32_t wParam) {
  platform::Message message;
  message.type = type;
  message.wParam = wParam;
  queue_.push_back(message);
}

bool FakeHost::RegisterWindowClass(const std::string&) {
  calls.push_back("Register");
  return registerSucceeds;
}
void FakeHost::UnregisterWindowClass(const std::string&) { calls.push_back("Unregister"); }

void FakeHost::AdjustWindowRect(int& left, int& top, int& right, int& bottom) {
  // With frameBorder 4, a rectangle of 0, 0, 800, 600 becomes -4, -8, 804, 604.
  left -= frameBorder;
  top -= 2 * frameBorder;
  right += frameBorder;
  bottom += frameBorder;
}

bool FakeHost::SwitchDisplayMode(int, int, int) {
  calls.push_back("SwitchDisplayMode");
  return displayModeSucceeds;
}
void FakeHost::RestoreDisplayMode() { calls.push_back("RestoreDisplayMode"); }
void FakeHost::ShowCursor(bool show) { calls.push_back(show ? "ShowCursor" : "HideCursor"); }

platform::WindowHandle FakeHost::CreateWindow(const platform::WindowRequest& request) {
  calls.push_back("CreateWindow");
  // The request is recorded even when creation is set to fail, so a test can inspect refused
  // attempts too.
  windowRequests.push_back(request);
  // The member's address serves as a distinct non-null handle, valid as long as this host lives.
  return createWindowSucceeds ? &windowToken_ : nullptr;
}
void FakeHost::ShowWindow(platform::WindowHandle) { calls.push_back("ShowWindow"); }
void FakeHost::DestroyWindow(platform::WindowHandle) { calls.push_back("DestroyWindow"); }
bool FakeHost::SetDesktopFullscreen(platform::WindowHandle, bool on) {
  calls.push_back(on ? "DesktopFullscreen on" : "DesktopFullscreen off");
  return desktopFullscreenSucceeds;
}
void FakeHost::SetWindowSize(platform::WindowHandle, int width, int height) {
  calls.push_back("SetWindowSize " + std::to_string(width) + "x" + std::to_string(height));
}
platform::SurfaceHandle FakeHost::GetSurface(platform::WindowHandle) { return &surfaceToken_; }
void FakeHost::ReleaseSurface(platform::WindowHandle, platform::SurfaceHandle) {
  calls.push_back("ReleaseSurface");
}
bool FakeHost::SetPixelFormat(platform::SurfaceHandle, const platform::PixelFormatRequest&) {
  return true;
}
platform::ContextHandle FakeHost::CreateContext(platform::SurfaceHandle) { return &contextToken_; }
bool FakeHost::MakeCurrent(platform::SurfaceHandle, platform::ContextHandle) { return true; }
void FakeHost::DeleteContext(platform::ContextHandle) { calls.push_back("DeleteContext"); }
// Counted apart from calls, so drawing many frames does not swamp the log.
void FakeHost::SwapBuffers(platform::SurfaceHandle) { ++swaps; }

bool FakeHost::PeekMessage(platform::WindowHandle window, platform::Message& message) {
  if (queue_.empty()) return false;
  message = queue_.front();
  // Push leaves the window unset, so the message takes the handle of whoever asks.
  message.window = window;
  queue_.pop_front();
  return true;
}

void FakeHost::WaitMessage() {
  ++waits;
  // Runs before the queue is checked, so a message pushed here holds off the automatic quit.
  if (onWait) onWait();
  if (queue_.empty()) Push(platform::MessageType::Quit);
}

void FakeHost::PostQuit(platform::WindowHandle) { Push(platform::MessageType::Quit); }

// Time stands still until the test changes now.
uint32_t FakeHost::GetTickCount() { return now; }

}  // namespace testsupport
