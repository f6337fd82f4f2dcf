// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Which of SDL's video drivers the game runs on, for the platform code that depends on it.

namespace platform {

// True on X11 or Wayland. Without a display SDL falls back to drivers that show nothing
// ("offscreen", "dummy"); false there, and before SDL's video part has started.
bool OnRealWindowSystem();

}  // namespace platform
