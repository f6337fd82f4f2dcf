// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "render/SwapControl.h"

#include "platform/SwapInterval.h"
#include "platform/GLExtensions.h"

bool SetSwapInterval() {
  const std::string name = platform::SwapControlExtensionName();
  // An empty name: the window system has swap control built in.
  if (!name.empty() && !HasExtension(name)) return false;
  return platform::SetGlSwapInterval(0);
}
