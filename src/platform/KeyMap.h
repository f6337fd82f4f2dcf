// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Translation of SDL key codes (SDL_Keycode values) to Windows virtual-key codes.

#include <cstdint>

namespace platform {

// The virtual-key code of an SDL key code, or 0 for a key the table does not know.
uint32_t VirtualKeyFromSdl(int32_t sdlKeycode);

}  // namespace platform
