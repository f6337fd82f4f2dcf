// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// Swap control through SDL; the extension strings come from GLX on X11 and from EGL elsewhere
// (Wayland, KMS), whichever the SDL video driver made the context with.
#include "platform/SwapInterval.h"

#include <SDL.h>
#include <epoxy/egl.h>
#include <epoxy/glx.h>

#include <cstring>

namespace platform {
namespace {

// The swap-control extensions of GLX in the order SDL itself tries them.
constexpr const char* kGlxSwapControl[] = {"GLX_EXT_swap_control", "GLX_MESA_swap_control",
                                           "GLX_SGI_swap_control"};

bool OnGlx() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "x11") == 0 && SDL_GL_GetCurrentContext();
}

bool OnEgl() { return !OnGlx() && SDL_GL_GetCurrentContext() && epoxy_has_egl(); }

std::string GlxExtensions() {
  Display* display = glXGetCurrentDisplay();
  GLXContext context = glXGetCurrentContext();
  if (!display || !context) return "";
  int screen = 0;
  if (glXQueryContext(display, context, GLX_SCREEN, &screen) != Success) return "";
  const char* extensions = glXQueryExtensionsString(display, screen);
  return extensions ? extensions : "";
}

std::string EglExtensions() {
  EGLDisplay display = eglGetCurrentDisplay();
  if (display == EGL_NO_DISPLAY) return "";
  const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
  return extensions ? extensions : "";
}

bool ListsWord(const std::string& list, const char* word) {
  return epoxy_extension_in_string(list.c_str(), word);
}

}  // namespace

std::string WindowSystemExtensions() {
  if (OnGlx()) return GlxExtensions();
  if (OnEgl()) return EglExtensions();
  return "";
}

std::string SwapControlExtensionName() {
  // EGL has swap control built in (eglSwapInterval) and names no extension for it.
  if (!OnGlx()) return "";
  return GlxSwapControlName(GlxExtensions());
}

std::string GlxSwapControlName(const std::string& glxExtensions) {
  for (const char* name : kGlxSwapControl)
    if (ListsWord(glxExtensions, name)) return name;
  return kGlxSwapControl[0];
}

bool SetGlSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

}  // namespace platform
