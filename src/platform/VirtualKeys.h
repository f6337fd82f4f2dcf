// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Windows virtual-key codes: the game's key numbers everywhere (held keys, steering, commands).

#include <cstdint>

namespace vk {

constexpr uint32_t Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11,
                   Menu = 0x12, Pause = 0x13, Capital = 0x14, Escape = 0x1B, Space = 0x20,
                   Prior = 0x21, Next = 0x22, End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26,
                   Right = 0x27, Down = 0x28, Snapshot = 0x2C, Insert = 0x2D, Delete = 0x2E;
constexpr uint32_t Key0 = 0x30;  // digits 0x30-0x39
constexpr uint32_t KeyA = 0x41;  // letters 0x41-0x5A
constexpr uint32_t LWin = 0x5B, RWin = 0x5C, Apps = 0x5D;
constexpr uint32_t Numpad0 = 0x60;  // 0x60-0x69
constexpr uint32_t Multiply = 0x6A, Add = 0x6B, Subtract = 0x6D, Decimal = 0x6E, Divide = 0x6F;
constexpr uint32_t F1 = 0x70;  // F1-F24 0x70-0x87
constexpr uint32_t NumLock = 0x90, ScrollLock = 0x91;
constexpr uint32_t LShift = 0xA0, RShift = 0xA1, LControl = 0xA2, RControl = 0xA3, LMenu = 0xA4,
                   RMenu = 0xA5;
constexpr uint32_t Oem1 = 0xBA, OemPlus = 0xBB, OemComma = 0xBC, OemMinus = 0xBD,
                   OemPeriod = 0xBE, Oem2 = 0xBF, Oem3 = 0xC0, Oem4 = 0xDB, Oem5 = 0xDC,
                   Oem6 = 0xDD, Oem7 = 0xDE, Oem102 = 0xE2;

constexpr uint32_t Letter(char upper) { return KeyA + static_cast<uint32_t>(upper - 'A'); }
constexpr uint32_t Function(int n) { return F1 + static_cast<uint32_t>(n - 1); }

}  // namespace vk
