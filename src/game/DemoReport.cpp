// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "game/DemoReport.h"

#include "assets/ModelInstance.h"
#include "game/FishPopulation.h"
#include "game/GameProgress.h"
#include "game/Guppex.h"
#include "render/Renderer.h"

#include <algorithm>

namespace {

// Measure is called after each update and carries one level at a time from opening to its printed
// line. The first update in play opens a fresh record, later ones in play add time-weighted sums,
// and the first that finds an end screen or no lives left closes it. LevelLine then divides the
// sums by time to get means. InPlay keeps waiting on screens, and the update that completes the
// level, out of the timed figures.
bool InPlay(const Guppex& game) {
  const GameProgress& progress = gameProgress();
  return progress.lives >= 1 && progress.player && !game.startScreen && !game.nextLevelScreen &&
         !game.victoryScreen && !game.gameOverScreen && progress.levelFood < progress.levelTarget;
}

std::string Number(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

DemoReport::DemoReport(std::FILE* out) : out_(out) {}

std::string DemoReport::LevelLine(const Level& level) {
  const double ms = level.seconds * 1000.0;
  // A level with no measured time gives 0, since 0/0 would print as nan, which JSON does not
  // allow.
  const double meanInSight = ms > 0.0 ? level.inSightTime / ms : 0.0;
  // Time not yet covered by a share measure is left out of the divisor: with 1000 ms played and 40
  // ms still due, the sum is divided by 960.
  const double sharedMs = ms - level.shareDueMs;
  const double meanShare = sharedMs > 0.0 ? level.shareTime / sharedMs : 0.0;
  return "{\"level\":" + std::to_string(level.number) +
         ",\"seconds\":" + Number(level.seconds, 1) +
         ",\"fishEaten\":" + std::to_string(level.fishEaten) +
         ",\"livesLost\":" + std::to_string(level.livesLost) +
         ",\"meanInSight\":" + Number(meanInSight, 2) +
         ",\"leastInSight\":" + std::to_string(std::max(level.leastInSight, 0)) +
         ",\"longestSparseSeconds\":" + Number(level.longestSparseMs / 1000.0, 1) +
         ",\"meanPlayerShare\":" + Number(meanShare, 4) +
         ",\"cleared\":" + (level.cleared ? "true" : "false") + "}";
}

void DemoReport::Write(const std::string& line) {
  std::fprintf(out_, "%s\n", line.c_str());
  std::fflush(out_);
}

void DemoReport::Measure(const Guppex& game, uint32_t elapsedMs) {
  const GameProgress& progress = gameProgress();
  const bool inPlay = InPlay(game);
  if (!open_ && inPlay) {
    open_ = true;
    gameEnded_ = false;
    level_ = Level{};
    level_.number = progress.levelNumber;
  }
  if (open_) {
    // Copied outside play too, so the fish or the hurt that ends the level is in its line.
    level_.fishEaten = progress.fishEaten;
    level_.livesLost = progress.timesHurt;
  }
  if (open_ && inPlay && game.renderer && elapsedMs > 0) {
    const Transform world = game.WorldView();
    int inSight = 0;
    for (const std::unique_ptr<ModelInstance>& fish : fishPopulation().fish)
      inSight += game.renderer->camera().InSight(*fish, world, SightVisibility);
    const double ms = elapsedMs;
    level_.seconds += ms / 1000.0;
    // Four fish for 100 ms, then two for 300 ms, sum to 1000; over 400 ms the mean is 2.5.
    level_.inSightTime += inSight * ms;
    // The initial -1 means no count yet, so a real 0 is kept as the least.
    level_.leastInSight = level_.leastInSight < 0 ? inSight : std::min(level_.leastInSight, inSight);
    level_.sparseMs = inSight < SparseInSight ? level_.sparseMs + ms : 0.0;
    level_.longestSparseMs = std::max(level_.longestSparseMs, level_.sparseMs);
    level_.shareDueMs += ms;
    // A zero sum forces a measure at once, so even a very short level gets one. With 40 ms updates
    // and a nonzero share, measures fall at 40 ms and then 160 ms.
    if (level_.shareDueMs >= ShareIntervalMs || level_.shareTime == 0.0) {
      level_.shareTime += game.renderer->camera().ScreenShare(*progress.player, world) * level_.shareDueMs;
      level_.shareDueMs = 0.0;
    }
  }
  const bool ended = game.nextLevelScreen || game.victoryScreen || game.gameOverScreen ||
                     progress.lives < 1;
  if (open_ && ended) {
    open_ = false;
    level_.cleared = progress.lives >= 1;
    Write(LevelLine(level_));
  }
  // An end screen stands for many updates; the flag limits it to one line until another level
  // opens.
  if (!gameEnded_ && (game.victoryScreen || game.gameOverScreen)) {
    gameEnded_ = true;
    Write(std::string("{\"game\":\"") + (game.victoryScreen ? "victory" : "over") +
          "\",\"levels\":" + std::to_string(progress.levelNumber) +
          ",\"lives\":" + std::to_string(std::max(progress.lives, 0)) +
          ",\"score\":" + std::to_string(static_cast<int64_t>(progress.totalScore)) + "}");
  }
}

void DemoReport::HandOver(const Guppex&) {
  Write("{\"demo\":\"handed over\",\"level\":" + std::to_string(gameProgress().levelNumber) + "}");
}
