// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Turning off the wait for the vertical retrace, so the frame rate is not tied to the display,
// and on again where the player asks for it.

#include "platform/SwapInterval.h"

// Sets the swap interval to 0 when the window system offers swap control; true when it was set.
bool SetSwapInterval();

// Hands a swap interval to the window system: true when it was taken.
using SwapIntervalSetter = bool (*)(int interval);

// With on, swaps wait for the vertical retrace: adaptively (a frame that missed its retrace is
// shown at once) where the driver offers that, else at every retrace; without, as
// SetSwapInterval. True when the window system took it. Tests hand in their own setter.
bool SetVerticalSync(bool on, SwapIntervalSetter set = platform::SetGlSwapInterval);
