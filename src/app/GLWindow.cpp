// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "app/GLWindow.h"

#include "assets/IconPicture.h"
#include "platform/MessageBox.h"

#include <epoxy/gl.h>
#include <GL/glu.h>

#include <algorithm>

// Opens the game's window with its OpenGL context, and keeps display mode, cursor and projection
// in step with it until it is destroyed. Create settles full screen and the frame's position, may
// try multisampling on a hidden probe window, then opens the real one through the same
// OpenContext. The handles and the two full-screen flags are shared state: they record what has
// been taken, so that Destroy gives back just that, even after a start that failed halfway.
bool SwitchDisplayMode(int32_t width, int32_t height, int32_t bits) {
  return platform::host().SwitchDisplayMode(width, height, bits);
}

std::unique_ptr<GLWindow> GLWindow::Create(int32_t width, int32_t height, bool fullscreen,
                                           float fieldOfView, float nearPlane, float farPlane,
                                           const std::string& caption,
                                           const std::string& className,
                                           int32_t multisamples,
                                           const std::function<bool()>& keepSamples) {
  platform::Host& host = platform::host();
  auto window = std::make_unique<GLWindow>();
  window->width = width;
  window->height = height;
  window->fullscreen = fullscreen;
  window->fieldOfView = fieldOfView;
  window->nearPlane = nearPlane;
  window->farPlane = farPlane;
  window->windowedSize = WindowSize{width, height};

  if (window->fullscreen) {
    if (SwitchDisplayMode(width, height, window->colorBits)) {
      host.ShowCursor(false);
    } else {
      platform::ShowMessageBox(caption,
                               "Switch to fullscreen mode failed.\nContinuing in windowed mode.",
                               platform::BoxIcon::Warning);
      // Destroy goes by this flag: left set, it would restore a display mode that was never
      // switched.
      window->fullscreen = false;
    }
  }

  int left = window->x, top = window->y;
  int right = window->x + width, bottom = window->y + height;
  if (!window->fullscreen) {
    // Keep the whole frame on screen: a frame that grew past the top-left corner moves in.
    host.AdjustWindowRect(left, top, right, bottom);
    if (left < 0) {
      right -= left;
      left = 0;
    }
    if (top < 0) {
      bottom -= top;
      top = 0;
    }
  }

  platform::WindowRequest request;
  request.className = className;
  request.caption = caption;
  request.x = left;
  request.y = top;
  request.width = right - left;
  request.height = bottom - top;
  request.fullscreen = window->fullscreen;
  request.resizable = true;
  // A window asked for below the usual minimum takes its own size as the minimum.
  request.minWidth = std::min(width, MinimumWidth);
  request.minHeight = std::min(height, MinimumHeight);
  request.multisamples = multisamples;
  // The probe runs first because it uses this object's own handles, which must be free again
  // before the real window opens.
  if (multisamples > 0 && keepSamples && !window->SamplesKept(request, keepSamples)) {
    window->samplesLeftOut = true;
    request.multisamples = 0;
  }
  // On failure the unique_ptr destroys the window, and with it goes any handle already made and a
  // switched display mode.
  if (!window->OpenContext(request)) return nullptr;

  host.ShowWindow(window->hwnd);
  window->SetupProjection();
  return window;
}

// Stops at the first step that fails and leaves the earlier handles set; CloseContext releases
// them.
bool GLWindow::OpenContext(const platform::WindowRequest& request) {
  platform::Host& host = platform::host();
  hwnd = host.CreateWindow(request);
  if (!hwnd) return false;
  hdc = host.GetSurface(hwnd);
  if (!hdc) return false;
  if (!host.SetPixelFormat(hdc, platform::PixelFormatRequest{colorBits, 16, true})) return false;
  hglrc = host.CreateContext(hdc);
  return hglrc && host.MakeCurrent(hdc, hglrc);
}

bool GLWindow::SamplesKept(const platform::WindowRequest& request,
                           const std::function<bool()>& keepSamples) {
  // A hidden window of one pixel, which no one looking for the game's window takes for it.
  platform::WindowRequest probe = request;
  probe.caption += " (probing the driver)";
  probe.width = probe.height = 1;
  probe.fullscreen = false;
  probe.visible = false;
  // Stays true when the probe cannot open, so the real window is still tried with the samples
  // asked for.
  bool kept = true;
  if (OpenContext(probe)) {
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    // keepSamples is asked only when the context really has sample buffers, and while that context
    // is current, so it can make GL calls.
    kept = sampleBuffers == 0 || keepSamples();
  }
  CloseContext();
  return kept;
}

GLWindow::~GLWindow() { Destroy(); }

// May run twice, as an explicit call and again from the destructor: cleared handles and flags make
// the second run do nothing.
void GLWindow::Destroy() {
  CloseContext();
  if (fullscreen) {
    platform::host().RestoreDisplayMode();
    platform::host().ShowCursor(true);
    fullscreen = false;
  }
  if (desktopFullscreen) {
    platform::host().ShowCursor(true);
    desktopFullscreen = false;
  }
}

void GLWindow::CloseContext() {
  platform::Host& host = platform::host();
  if (hwnd) {
    if (hdc) {
      // The context is released from use before it is deleted, and the surface goes before the
      // window it belongs to.
      host.MakeCurrent(nullptr, nullptr);
      if (hglrc) {
        host.DeleteContext(hglrc);
        hglrc = nullptr;
      }
      host.ReleaseSurface(hwnd, hdc);
      hdc = nullptr;
    }
    host.DestroyWindow(hwnd);
    hwnd = nullptr;
  }
}

void GLWindow::Resize(int32_t newWidth, int32_t newHeight) {
  // A window shrunk to nothing (some window systems report 0 while minimised) keeps a
  // projection that can be computed.
  width = std::max(newWidth, int32_t{1});
  // A height of 0 would also make SetupProjection divide by zero.
  height = std::max(newHeight, int32_t{1});
  // Full-screen sizes are not remembered, so ToggleFullscreen can return to the last windowed
  // size.
  if (!IsFullscreen()) windowedSize = WindowSize{width, height};
  SetupProjection();
}

bool GLWindow::ToggleFullscreen() {
  platform::Host& host = platform::host();
  if (!hwnd) return false;
  if (!IsFullscreen()) {
    if (!host.SetDesktopFullscreen(hwnd, true)) return false;
    desktopFullscreen = true;
    host.ShowCursor(false);
    return true;
  }
  // Leaving full screen of either kind: the window system gives the window back its own
  // frame; the size is asked for again, as one without a window manager keeps the full one.
  if (!host.SetDesktopFullscreen(hwnd, false)) return false;
  // Only a switched display mode needs restoring; clearing both flags then keeps Destroy from
  // undoing full screen a second time.
  if (fullscreen) host.RestoreDisplayMode();
  fullscreen = false;
  desktopFullscreen = false;
  host.SetWindowSize(hwnd, windowedSize.width, windowedSize.height);
  host.ShowCursor(true);
  return true;
}

// Needs the context to be current. It leaves the modelview matrix selected and reset to identity.
void GLWindow::SetupProjection() {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(fieldOfView, static_cast<double>(width) / static_cast<double>(height), nearPlane,
                 farPlane);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void GLWindow::SetIcon(const std::string& picturePath) {
  IconPicture icon;
  if (!hwnd || !ReadIconPicture(picturePath, icon)) return;
  platform::host().SetWindowIcon(hwnd, icon.width, icon.height, icon.rgba.data());
}
