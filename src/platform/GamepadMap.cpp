// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "platform/GamepadMap.h"

#include "platform/VirtualKeys.h"

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <algorithm>

namespace platform {
namespace {

// Returns 0 for a button that has no key; Translate and PressHeld both test for it, so such a
// button never enters held_.
uint32_t ButtonKey(uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return vk::Return;
    case SDL_CONTROLLER_BUTTON_START: return vk::Pause;
    case SDL_CONTROLLER_BUTTON_BACK: return vk::Escape;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return vk::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return vk::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return vk::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return vk::Right;
    default: return 0;
  }
}

// Axis inputs are numbered after every button: two per axis, toward negative and positive.
constexpr int32_t kAxisSources = SDL_CONTROLLER_BUTTON_MAX;
// Keeps axis directions from colliding with button numbers in held_: the left stick's x axis (0)
// takes offsets 0 and 1 past the last button, its y axis (1) takes 2 and 3.
int32_t AxisSource(int axis, bool positive) { return kAxisSources + axis * 2 + (positive ? 1 : 0); }

}  // namespace

std::vector<KeyChange> GamepadMap::Translate(const SDL_Event& event) {
  std::vector<KeyChange> changes;
  switch (event.type) {
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const uint32_t key = ButtonKey(event.cbutton.button);
      if (key == 0) break;
      const Source source{event.cbutton.which, event.cbutton.button};
      if (event.type == SDL_CONTROLLERBUTTONDOWN)
        Press(source, key, changes);
      else
        Release(source, changes);
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
      Axis(event.caxis.which, event.caxis.axis, event.caxis.value, changes);
      break;
    case SDL_CONTROLLERDEVICEREMOVED: {
      const int32_t pad = event.cdevice.which;
      for (auto it = held_.begin(); it != held_.end();) {
        // Steps the iterator on and copies the key before Release erases the entry; erasing from a
        // map leaves iterators to other entries valid.
        const Source source = (it++)->first;
        if (source.first == pad) Release(source, changes);
      }
      break;
    }
    default:
      break;
  }
  return changes;
}

std::vector<KeyChange> GamepadMap::PressHeld(const PadState& state) {
  // Dropped without reporting releases, so the caller must already have let go of the keys, or
  // they stay down.
  held_.clear();
  std::vector<KeyChange> changes;
  for (const int32_t pad : state.Pads()) {
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
      const uint32_t key = ButtonKey(static_cast<uint8_t>(button));
      if (key != 0 && state.ButtonHeld(pad, button)) Press({pad, button}, key, changes);
    }
    // With held_ just emptied, the release half of Axis finds nothing for these sources, so only
    // presses come out.
    for (const int axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY})
      Axis(pad, axis, state.AxisPosition(pad, axis), changes);
  }
  return changes;
}

void GamepadMap::Press(const Source& source, uint32_t virtualKey, std::vector<KeyChange>& changes) {
  // An input already held changes nothing; a stick pushed past the dead zone sends many motion
  // events but presses once.
  if (!held_.emplace(source, virtualKey).second) return;
  // Counted after the insertion, so 1 means no other input held this key before.
  if (Holders(virtualKey) == 1) changes.push_back({true, virtualKey});
}

void GamepadMap::Release(const Source& source, std::vector<KeyChange>& changes) {
  const auto found = held_.find(source);
  // Normal for a stick near its centre, since Axis asks for a release on every motion there.
  if (found == held_.end()) return;
  const uint32_t virtualKey = found->second;
  held_.erase(found);
  if (Holders(virtualKey) == 0) changes.push_back({false, virtualKey});
}

size_t GamepadMap::Holders(uint32_t virtualKey) const {
  return static_cast<size_t>(std::count_if(held_.begin(), held_.end(), [&](const auto& input) {
    return input.second == virtualKey;
  }));
}

// Between the two zones nothing changes: a stick going 0, 7000, 9000, 7000, 5000 presses at 9000,
// holds at the second 7000 and releases at 5000.
void GamepadMap::Axis(int32_t pad, int axis, int value, std::vector<KeyChange>& changes) {
  uint32_t negativeKey = 0, positiveKey = 0;
  if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
    negativeKey = vk::Left;
    positiveKey = vk::Right;
  } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
    // SDL's y axis grows downwards.
    negativeKey = vk::Up;
    positiveKey = vk::Down;
  } else {
    // The right stick and the triggers press nothing.
    return;
  }
  const Source negative{pad, AxisSource(axis, false)};
  const Source positive{pad, AxisSource(axis, true)};
  // Let go first, so a stick flicked from one side to the other releases before it presses.
  if (value > -kReleaseZone) Release(negative, changes);
  if (value < kReleaseZone) Release(positive, changes);
  if (value < -kDeadZone) Press(negative, negativeKey, changes);
  if (value > kDeadZone) Press(positive, positiveKey, changes);
}

}  // namespace platform
