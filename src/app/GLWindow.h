// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The game's one window with its OpenGL context.

#include "platform/Host.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// A window's inner size in pixels.
struct WindowSize {
  int32_t width = 0;
  int32_t height = 0;
};

struct GLWindow {
  // The window's three handles under their usual names. Through the SDL host, hwnd is the
  // SDL_Window, hdc (what buffers are swapped on) is that same SDL_Window, and hglrc is the
  // SDL_GLContext; null while there is none.
  platform::WindowHandle hwnd = nullptr;
  platform::SurfaceHandle hdc = nullptr;
  platform::ContextHandle hglrc = nullptr;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t colorBits = 32;
  bool fullscreen = false;
  float fieldOfView = 90.0f;  // vertical, degrees
  float nearPlane = 1.0f;
  float farPlane = 600.0f;
  // Full screen at the desktop's resolution, as Alt+Enter makes it (fullscreen is the display
  // switched to the window's own mode, as game.config asks for it).
  bool desktopFullscreen = false;
  // The client size the window goes back to when full screen ends: the last size it had as a
  // window.
  WindowSize windowedSize;

  // The smallest client area the player can resize the window to; a window made smaller (by
  // game.config or --size) keeps its own size as its smallest.
  static constexpr int32_t MinimumWidth = 640;
  static constexpr int32_t MinimumHeight = 480;

  // Opens the window (fullscreen falls back to windowed with a warning box) with a current
  // OpenGL context and the projection set up; null when any step fails. multisamples asks for
  // that many samples per pixel, for anti-aliasing (a window system without them gives none);
  // where they are to be had, keepSamples, asked with a context of the driver's current before
  // the window is made, may answer false: the window is then made without them.
  static std::unique_ptr<GLWindow> Create(int32_t width, int32_t height, bool fullscreen,
                                          float fieldOfView, float nearPlane, float farPlane,
                                          const std::string& caption, const std::string& className,
                                          int32_t multisamples = 0,
                                          const std::function<bool()>& keepSamples = {});

  ~GLWindow();

  // Releases context, surface and window and restores the display mode; harmless to repeat.
  void Destroy();

  // Shows the picture file as the window's icon; a file that cannot be read leaves the window
  // manager's default (a modder's folder need not have one).
  void SetIcon(const std::string& picturePath);

  // Viewport over the whole client area and the perspective projection; model-view = identity.
  void SetupProjection();

  // The client area is now width x height pixels (sizes below 1 count as 1): the viewport and
  // the projection follow, with the same field of view and the new aspect; a window's size is
  // remembered as the one to go back to from full screen.
  void Resize(int32_t width, int32_t height);

  // Either kind of full screen.
  bool IsFullscreen() const { return fullscreen || desktopFullscreen; }

  // Full screen at the desktop's resolution, or from either kind of full screen back to a
  // window of windowedSize; the cursor hides in full screen. False when the window system
  // refused (nothing changed). The new size comes as a Size message.
  bool ToggleFullscreen();

  // Whether the window was made without the samples it could have had, keepSamples said so.
  bool samplesLeftOut = false;

 private:
  // Makes the window, its surface and a current context as request says; false at a failure.
  bool OpenContext(const platform::WindowRequest& request);
  // Releases the context, the surface and the window (not the display mode).
  void CloseContext();
  // Whether a window made as request says keeps its samples: true where the driver gives none
  // (nothing to leave out), else keepSamples' answer, asked in a hidden window of the same kind.
  bool SamplesKept(const platform::WindowRequest& request, const std::function<bool()>& keepSamples);
};

// True when the display now runs at width x height x bits.
bool SwitchDisplayMode(int32_t width, int32_t height, int32_t bits);
