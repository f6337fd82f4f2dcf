// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The demo's player: it looks at the game as it stands and sets the keys a player would hold.
// On the start and next-level screens it presses Enter after a moment; in play it steers toward
// the nearest fish it can eat and turns away from fish that could eat it; a while after the
// victory or game-over screen it starts a new game. It works only through the game's key table
// (the arrow keys) and OnKeyDown (Enter), so the game it plays is the one a player plays.

#include <cstdint>
#include <vector>

class Guppex;
class ModelInstance;

// The keys the pilot wants for one update.
struct PilotKeys {
  bool left = false;
  bool right = false;
  bool up = false;    // nose down
  bool down = false;  // nose up
  bool enter = false;
  bool newGame = false;  // the end screen has been shown long enough: start over
};

class DemoPilot {
 public:
  // How long the pilot lets each screen stand before it acts, in milliseconds of game time.
  static constexpr uint32_t StartScreenMs = 1500;
  static constexpr uint32_t NextLevelScreenMs = 2500;  // once the screen is fully in
  static constexpr uint32_t EndScreenMs = 8000;

  // What the pilot wants this update, from the game's state and the time since the last one;
  // keeps its own timers and its current target.
  PilotKeys Decide(const Guppex& game, uint32_t elapsedMs);

  // Decides, then holds or lets go of the four arrow keys in the game's key table, presses
  // Enter through OnKeyDown and starts a new game when the end screen has stood long enough.
  void Drive(Guppex& game, uint32_t elapsedMs);

  // Lets go of every key the pilot holds.
  static void Release(Guppex& game);

 private:
  PilotKeys Steer(const Guppex& game, uint32_t elapsedMs);

  uint32_t screenMs_ = 0;  // how long the screen now shown has been waited on
  const void* screen_ = nullptr;
  // The fish chased now, how long it has been chased, and fish given up on for a while, by
  // their serial numbers (0: none): a fish eaten or replaced meanwhile is gone for good, even
  // when a new one is made at its address.
  uint64_t target_ = 0;
  uint32_t targetMs_ = 0;
  struct GivenUp {
    uint64_t fish;
    uint32_t msLeft;
  };
  std::vector<GivenUp> givenUp_;
};
