// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Swap control of the window system behind the current OpenGL context.

#include <string>

namespace platform {

// The window system's extension string for the current context (GLX or EGL); empty when
// neither is current.
std::string WindowSystemExtensions();

// The extension name under which the current window system offers swap control; empty when
// swap control is built into it (EGL).
std::string SwapControlExtensionName();

// Of GLX's swap-control extensions, the first that the extension list names, in the order SDL
// tries them; the first of them when the list names none (a check of the list then fails).
std::string GlxSwapControlName(const std::string& glxExtensions);

// Sets how many vertical retraces a buffer swap waits for; true when the window system took it.
bool SetGlSwapInterval(int interval);

}  // namespace platform
