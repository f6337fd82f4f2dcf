// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Game controllers as keys: the left stick and the D-pad are the arrow keys, A is Enter, Start
// is Pause and Back is Escape, so the game reads a pad exactly as it reads the keyboard. Each
// key is held while any pad input that maps to it is held, so a pad's D-pad and stick, or two
// pads, can press the same arrow without releasing it for each other.

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

union SDL_Event;

namespace platform {

struct KeyChange {
  bool down;            // pressed, or released
  uint32_t virtualKey;  // Windows virtual-key code
  bool operator==(const KeyChange& other) const {
    return down == other.down && virtualKey == other.virtualKey;
  }
};

// What the open pads hold right now, as the input layer knows it: the SDL host's pads in play,
// a fake in tests.
class PadState {
 public:
  virtual ~PadState() = default;
  // The instance ids of the open pads.
  virtual std::vector<int32_t> Pads() const = 0;
  // Whether the pad's button (an SDL_GameControllerButton) is held down.
  virtual bool ButtonHeld(int32_t pad, int button) const = 0;
  // The position of the pad's axis (an SDL_GameControllerAxis), -32768..32767.
  virtual int AxisPosition(int32_t pad, int axis) const = 0;
};

class GamepadMap {
 public:
  // Stick positions (of SDL's -32768..32767) beyond this press an arrow; back inside
  // kReleaseZone they let it go again, so a stick resting near the edge does not flicker.
  static constexpr int kDeadZone = 8000;
  static constexpr int kReleaseZone = 6000;

  // The key presses and releases one SDL controller event makes, in order; none for other
  // events. A pad taken away (SDL_CONTROLLERDEVICEREMOVED) lets go of everything it held.
  std::vector<KeyChange> Translate(const SDL_Event& event);

  // For the moment the window is active again and the shell has let go of every key: forgets
  // what the pads held and presses each key that an input of the pads holds now, as state reads
  // them, so a stick held through the focus loss steers on at once. Presses only.
  std::vector<KeyChange> PressHeld(const PadState& state);

 private:
  // An input of one pad: the pad's instance id and a button number, or an axis direction.
  using Source = std::pair<int32_t, int32_t>;

  void Press(const Source& source, uint32_t virtualKey, std::vector<KeyChange>& changes);
  void Release(const Source& source, std::vector<KeyChange>& changes);
  void Axis(int32_t pad, int axis, int value, std::vector<KeyChange>& changes);
  // How many pressed inputs hold virtualKey: a handful at most, so counting beats keeping count.
  size_t Holders(uint32_t virtualKey) const;

  std::map<Source, uint32_t> held_;  // every pressed input and its key
};

}  // namespace platform
