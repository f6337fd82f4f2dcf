// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The figures of a run, level by level, written as one JSON line per level: how long the level
// took, fish eaten, lives lost, how many fish were in sight (mean, least, and the longest spell
// with fewer than SparseInSight) and the mean share of the window the player's fish covered.
// "In sight" is the renderer's own frustum test and fog: inside the frustum and near enough
// for the fog to leave at least SightVisibility of a fish's colour. Figures count only updates
// in play (no screen shown, level not yet cleared) that take time, weighted by their elapsed
// time.

#include <cstdint>
#include <cstdio>
#include <string>

class Guppex;

class DemoReport {
 public:
  static constexpr float SightVisibility = 0.3f;
  static constexpr int SparseInSight = 3;
  // The player's share of the window is measured at most this often, in milliseconds of game
  // time, each measure standing for the time since the one before.
  static constexpr uint32_t ShareIntervalMs = 100;

  // Writes its lines to out (not owned), flushing after each.
  explicit DemoReport(std::FILE* out);

  // Looks at the game after one update of elapsedMs: measures while a level is in play, and
  // writes the level's line when it ends (cleared, or the last life lost) and a line for the
  // end of a game (victory or game over).
  void Measure(const Guppex& game, uint32_t elapsedMs);

  // Writes the line that says the player has taken over from the demo.
  void HandOver(const Guppex& game);

  // The figures of the level being measured (or of the last one, once it has ended).
  struct Level {
    int32_t number = 0;
    double seconds = 0.0;
    int32_t fishEaten = 0;
    int32_t livesLost = 0;
    double inSightTime = 0.0;  // sum of fish in sight x milliseconds
    int32_t leastInSight = -1;
    double sparseMs = 0.0;         // the spell going on now
    double longestSparseMs = 0.0;
    double shareTime = 0.0;  // sum of the player's share x milliseconds
    double shareDueMs = 0.0;  // time in play since the share was last measured
    bool cleared = false;
  };
  const Level& level() const { return level_; }

  // The JSON line of a level's figures, without the newline.
  static std::string LevelLine(const Level& level);

 private:
  void Write(const std::string& line);

  std::FILE* out_;
  Level level_;
  bool open_ = false;       // a level is being measured
  bool gameEnded_ = false;  // the end line of the game shown now has been written
};
