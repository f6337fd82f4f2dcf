// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "platform/KeyMap.h"

#include "platform/VirtualKeys.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <array>
#include <iterator>

namespace platform {
namespace {

// Turns an SDL key code into a virtual-key code in two stages. Runs of consecutive codes (letters,
// digits, function keys) are converted by their distance from the start of the run. What falls
// outside them is looked up in a constant table of pairs, searched from the front. Nothing is
// stored between calls, so the result depends on the key code alone.
struct KeyPair {
  int32_t sdl;
  uint32_t virtualKey;
};

// Keys whose SDL code is not a letter, a digit or a function key.
constexpr KeyPair kNamedKeys[] = {
    {SDLK_BACKSPACE, vk::Back},     {SDLK_TAB, vk::Tab},
    {SDLK_RETURN, vk::Return},      {SDLK_RETURN2, vk::Return},
    {SDLK_KP_ENTER, vk::Return},    {SDLK_ESCAPE, vk::Escape},
    {SDLK_SPACE, vk::Space},        {SDLK_PAUSE, vk::Pause},
    {SDLK_CAPSLOCK, vk::Capital},   {SDLK_PAGEUP, vk::Prior},
    {SDLK_PAGEDOWN, vk::Next},      {SDLK_END, vk::End},
    {SDLK_HOME, vk::Home},          {SDLK_LEFT, vk::Left},
    {SDLK_UP, vk::Up},              {SDLK_RIGHT, vk::Right},
    {SDLK_DOWN, vk::Down},          {SDLK_PRINTSCREEN, vk::Snapshot},
    {SDLK_INSERT, vk::Insert},      {SDLK_DELETE, vk::Delete},
    {SDLK_LGUI, vk::LWin},          {SDLK_RGUI, vk::RWin},
    {SDLK_APPLICATION, vk::Apps},   {SDLK_KP_MULTIPLY, vk::Multiply},
    {SDLK_KP_PLUS, vk::Add},        {SDLK_KP_MINUS, vk::Subtract},
    {SDLK_KP_PERIOD, vk::Decimal},  {SDLK_KP_DIVIDE, vk::Divide},
    {SDLK_NUMLOCKCLEAR, vk::NumLock}, {SDLK_SCROLLLOCK, vk::ScrollLock},
    // The game's held-key array knows Shift, Control and Alt without their side.
    {SDLK_LSHIFT, vk::Shift},       {SDLK_RSHIFT, vk::Shift},
    {SDLK_LCTRL, vk::Control},      {SDLK_RCTRL, vk::Control},
    {SDLK_LALT, vk::Menu},          {SDLK_RALT, vk::Menu},
    {SDLK_SEMICOLON, vk::Oem1},     {SDLK_EQUALS, vk::OemPlus},
    {SDLK_COMMA, vk::OemComma},     {SDLK_MINUS, vk::OemMinus},
    {SDLK_PERIOD, vk::OemPeriod},   {SDLK_SLASH, vk::Oem2},
    {SDLK_BACKQUOTE, vk::Oem3},     {SDLK_LEFTBRACKET, vk::Oem4},
    {SDLK_BACKSLASH, vk::Oem5},     {SDLK_RIGHTBRACKET, vk::Oem6},
    {SDLK_QUOTE, vk::Oem7},         {SDLK_LESS, vk::Oem102},
    {SDLK_KP_0, vk::Numpad0 + 0},   {SDLK_KP_1, vk::Numpad0 + 1},
    {SDLK_KP_2, vk::Numpad0 + 2},   {SDLK_KP_3, vk::Numpad0 + 3},
    {SDLK_KP_4, vk::Numpad0 + 4},   {SDLK_KP_5, vk::Numpad0 + 5},
    {SDLK_KP_6, vk::Numpad0 + 6},   {SDLK_KP_7, vk::Numpad0 + 7},
    {SDLK_KP_8, vk::Numpad0 + 8},   {SDLK_KP_9, vk::Numpad0 + 9},
};

}  // namespace

// The mapping cannot be run backwards: Return, the second Return and keypad Enter all give
// vk::Return, and left and right Shift both give vk::Shift.
uint32_t VirtualKeyFromSdl(int32_t key) {
  // SDL names letter keys by their lower-case character, so SDLK_c is 2 past SDLK_a and gives
  // vk::KeyA + 2. An upper-case 'A' (65) matches no range and no pair, and gives 0.
  if (key >= SDLK_a && key <= SDLK_z) return vk::KeyA + static_cast<uint32_t>(key - SDLK_a);
  // Only the main row: keypad digits have SDL codes of their own and reach vk::Numpad0 and up
  // through the table.
  if (key >= SDLK_0 && key <= SDLK_9) return vk::Key0 + static_cast<uint32_t>(key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return vk::F1 + static_cast<uint32_t>(key - SDLK_F1);
  // A separate range, because SDL's codes do not run on from F12 to F13: Print Screen, Insert and
  // the arrows, among others, lie between them and must reach the table.
  if (key >= SDLK_F13 && key <= SDLK_F24) return vk::Function(13) + static_cast<uint32_t>(key - SDLK_F13);
  const auto* found = std::find_if(std::begin(kNamedKeys), std::end(kNamedKeys),
                                   [key](const KeyPair& pair) { return pair.sdl == key; });
  // The end pointer is one past the last pair, so it must be ruled out before virtualKey is read.
  return found == std::end(kNamedKeys) ? 0 : found->virtualKey;
}

}  // namespace platform
