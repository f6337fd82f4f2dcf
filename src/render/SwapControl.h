// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Turning off the wait for the vertical retrace, so the frame rate is not tied to the display.

// Sets the swap interval to 0 when the window system offers swap control; true when it was set.
bool SetSwapInterval();
