// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "platform/KeyMap.h"
#include "platform/VirtualKeys.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

// Checks the translation of SDL keycodes to Windows virtual-key numbers against a table of pairs,
// then that keys without a counterpart give 0.
TEST(KeyMap, SdlKeysBecomeWindowsVirtualKeys) {
  struct Case {
    int32_t sdl;
    uint32_t virtualKey;
  };
  // Return and keypad Enter share 13, so the mapping cannot be inverted.
  const Case cases[] = {
      {SDLK_a, 65},       {SDLK_z, 90},      {SDLK_w, 87},     {SDLK_0, 48},
      {SDLK_9, 57},       {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 27},
      {SDLK_LEFT, 37},    {SDLK_UP, 38},     {SDLK_RIGHT, 39}, {SDLK_DOWN, 40},
      {SDLK_F1, 112},     {SDLK_F12, 123},   {SDLK_SPACE, 32}, {SDLK_LSHIFT, 16},
      {SDLK_RCTRL, 17},   {SDLK_KP_7, 0x67}, {SDLK_DELETE, 46}, {SDLK_F13, 124},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::VirtualKeyFromSdl(c.sdl), c.virtualKey) << "SDL key " << c.sdl;
}

TEST(KeyMap, UnknownKeysMapToZero) {
  EXPECT_EQ(platform::VirtualKeyFromSdl(SDLK_UNKNOWN), 0u);
  // A real SDL key, so 0 is also the answer for known keys without a mapping.
  EXPECT_EQ(platform::VirtualKeyFromSdl(SDLK_AUDIOPLAY), 0u);
}
