// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// What the application shell needs of a platform, as one table of operations: window class,
// window and OpenGL context, display mode, message queue, tick counter and buffer swap. The
// shell's logic only calls through this table, so tests drive it with a fake host that feeds
// synthetic messages and a fake clock. SdlHost is the real one.

#include <cstdint>
#include <string>

namespace platform {

using WindowHandle = void*;   // the native window; null = none
using SurfaceHandle = void*;  // what buffers are swapped on (the window's device context)
using ContextHandle = void*;  // the OpenGL rendering context

// Window messages, with the Windows message names the shell's window procedure handles. The
// host keeps the screen saver and monitor power-down off itself, and dragging a window does not
// stop the game's loop on these window systems, so neither has a message.
enum class MessageType : uint32_t {
  Activate,  // wParam low 16 bits: 0 = deactivated, else activated
  Close,     // the window's close button
  KeyDown,   // wParam: Windows virtual-key code
  KeyUp,     // wParam: Windows virtual-key code
  Paint,     // the window was uncovered (exposed) and its picture must be drawn again
  Size,      // the client area changed size: wParam its width, lParam its height, in pixels
  Quit,      // the quit request that ends the main loop
  Other,     // anything else: default handling
};

struct Message {
  WindowHandle window = nullptr;
  MessageType type = MessageType::Other;
  uint32_t wParam = 0;
  int32_t lParam = 0;
};

struct WindowRequest {
  std::string className;
  std::string caption;
  int x = 0;
  int y = 0;
  int width = 0;   // outer size (windowed) or display size (fullscreen)
  int height = 0;
  bool fullscreen = false;  // borderless, top-most, covering the display
  bool visible = true;      // tests make hidden windows
  // Samples per pixel of a multisampled (anti-aliased) colour and depth buffer; 0 asks for none.
  // Where the window system offers no such format the window gets one without.
  int multisamples = 0;
  // A window the player may resize while it is not full screen, down to minWidth x minHeight
  // (client pixels).
  bool resizable = false;
  int minWidth = 0;
  int minHeight = 0;
};

struct PixelFormatRequest {
  int colorBits = 32;  // 8 bits each of red, green and blue; no alpha
  int depthBits = 16;
  bool doubleBuffer = true;
};

class Host {
 public:
  virtual ~Host() = default;

  // Window class: false when it cannot be registered.
  virtual bool RegisterWindowClass(const std::string& className) = 0;
  virtual void UnregisterWindowClass(const std::string& className) = 0;

  // Grows a client rectangle to the outer rectangle of a fixed-size captioned window.
  virtual void AdjustWindowRect(int& left, int& top, int& right, int& bottom) = 0;

  // Display mode: true when the display now runs at width x height x bits.
  virtual bool SwitchDisplayMode(int width, int height, int bits) = 0;
  virtual void RestoreDisplayMode() = 0;
  virtual void ShowCursor(bool show) = 0;

  // Window and context; each Create returns null on failure.
  virtual WindowHandle CreateWindow(const WindowRequest& request) = 0;
  virtual void ShowWindow(WindowHandle window) = 0;
  // The picture the window manager shows for the window: 8-bit RGBA, rows top first.
  virtual void SetWindowIcon(WindowHandle, int /*width*/, int /*height*/, const uint8_t* /*rgba*/) {}
  virtual void DestroyWindow(WindowHandle window) = 0;
  // Full screen at the desktop's resolution (no display mode switch), or back to a window;
  // true when the window system took it. The new size arrives as a Size message.
  virtual bool SetDesktopFullscreen(WindowHandle, bool /*on*/) { return false; }
  // Asks for a client area of width x height; the new size arrives as a Size message.
  virtual void SetWindowSize(WindowHandle, int /*width*/, int /*height*/) {}
  virtual SurfaceHandle GetSurface(WindowHandle window) = 0;
  virtual void ReleaseSurface(WindowHandle window, SurfaceHandle surface) = 0;
  virtual bool SetPixelFormat(SurfaceHandle surface, const PixelFormatRequest& format) = 0;
  virtual ContextHandle CreateContext(SurfaceHandle surface) = 0;
  virtual bool MakeCurrent(SurfaceHandle surface, ContextHandle context) = 0;  // null, null: none
  virtual void DeleteContext(ContextHandle context) = 0;
  virtual void SwapBuffers(SurfaceHandle surface) = 0;

  // Messages: the next message for window without waiting (false when none), a blocking wait
  // for any message, and posting the quit request to a window.
  virtual bool PeekMessage(WindowHandle window, Message& message) = 0;
  virtual void WaitMessage() = 0;
  virtual void PostQuit(WindowHandle window) = 0;

  // Milliseconds since some fixed start, unsigned 32-bit, wrapping.
  virtual uint32_t GetTickCount() = 0;
};

// The process-wide host: the SDL host unless a test installed another.
Host& host();
// Installs a host (not owned) in place of the SDL one; null restores the SDL host.
void SetHost(Host* replacement);
// The host installed by SetHost; null while the SDL host is in force.
Host* ReplacementHost();

}  // namespace platform
