// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "render/SwapControl.h"

#include "platform/SwapInterval.h"
#include "platform/GLExtensions.h"

namespace {

bool SwapControlOffered() {
  const std::string name = platform::SwapControlExtensionName();
  // An empty name: the window system has swap control built in.
  return name.empty() || HasExtension(name);
}

// Adaptive sync is interval -1, which drivers without it refuse.
constexpr int AdaptiveInterval = -1;

}  // namespace

bool SetSwapInterval() { return SetVerticalSync(false); }

bool SetVerticalSync(bool on, SwapIntervalSetter set) {
  if (!SwapControlOffered()) return false;
  if (!on) return set(0);
  return set(AdaptiveInterval) || set(1);
}
