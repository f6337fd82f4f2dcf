// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// Thirty minutes of game time through one real game object on the generated data, with a fake
// clock and a real OpenGL context: six rounds of five minutes, each a new game from the start
// screen played by the game's own demo pilot, drawn every tenth update. A level the pilot has
// not cleared in kLevelMs is cleared with the L, E, V keys, so every round changes level. The
// calendar moves with the fake clock and starts each round at the same second, so every round
// places the same fish and plays alike: the heap in use at the end of the last round must match
// the end of the first within 1 %. No update or frame may leave an OpenGL error, no box may show;
// the sanitizer build's leak checker looks at what is left when the process ends.
#include "game/Guppex.h"

#include "game/GameProgress.h"
#include "game/Screens.h"
#include "platform/CalendarTime.h"
#include "platform/ManualClockHost.h"
#include "platform/VirtualKeys.h"
#include "support/DiskAudio.h"
#include "support/GameState.h"
#include "support/GlContext.h"
#include "support/MessageBoxRecorder.h"
#include "support/OffscreenGame.h"
#include "support/PlayFolder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The sanitizer runtime's count of bytes allocated and not yet freed, by every thread (GCC ships
// no header for it). The soak is built in the sanitizer build only: the C library's own figures
// leave out the arenas of the audio and driver threads.
extern "C" size_t __sanitizer_get_current_allocated_bytes();

namespace {

constexpr uint32_t kStepMs = 40;              // one update, 25 per second
constexpr uint32_t kRoundMs = 5 * 60 * 1000;  // one game from its start screen on
constexpr uint32_t kRounds = 6;               // 30 minutes in all
constexpr uint32_t kLevelMs = 55 * 1000;      // a level still in play this long is cleared
constexpr uint32_t kDrawEvery = 10;
constexpr int64_t kCalendarStart = 1766000000;  // the calendar second every round starts at
// Small, since the software driver's cost grows with the pixels and the soak draws thousands of
// frames.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class Soak : public testsupport::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    testsupport::ResetGameState();
    // The renderer draws its afterimage at the configured size: keep it as small as the window.
    folder_.ReplaceInConfig("width=\"800\" height=\"600\"",
                            "width=\"" + std::to_string(kWidth) + "\" height=\"" +
                                std::to_string(kHeight) + "\"");
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    clock_ = std::make_unique<platform::ManualClockHost>();
  }

  void TearDown() override {
    testsupport::EndOffscreenGame(game_);
    clock_.reset();
    std::filesystem::current_path(previous_);
    GlTest::TearDown();
  }

  // The game as the program starts it, in a window of the soak's size.
  void StartGame() {
    game_ = testsupport::MakeOffscreenGame(kWidth, kHeight);
    ASSERT_TRUE(game_->Init());
  }

  // A new game on its start screen at the round's first calendar second, the pilot at the keys.
  void StartRound() {
    roundMs_ = 0;
    levelMs_ = 0;
    levelNumber_ = 0;
    platform::FixCalendarSeconds(kCalendarStart);
    game_->StartNewGame();
    game_->StartDemo(false);
  }

  // One update of kStepMs; the level is cleared at once when it has been in play for kLevelMs.
  void Step() {
    const GameProgress& progress = gameProgress();
    if (progress.levelNumber != levelNumber_) levelNumber_ = progress.levelNumber, levelMs_ = 0;
    const bool inPlay = !game_->startScreen && !game_->nextLevelScreen && !game_->victoryScreen &&
                        !game_->gameOverScreen;
    const bool clear = inPlay && levelMs_ >= kLevelMs;
    for (uint32_t key : Guppex::LevelClearKeys) game_->keys[key] = clear ? 1 : 0;
    levelsCleared_ += clear && !clearing_;
    clearing_ = clear;
    clock_->Advance(kStepMs);
    roundMs_ += kStepMs;
    levelMs_ += kStepMs;
    platform::FixCalendarSeconds(kCalendarStart + roundMs_ / 1000);
    game_->Update(kStepMs);
  }

  testsupport::PlayFolder folder_;
  std::filesystem::path previous_;
  const testsupport::ScopedEnvironment driver_{"SDL_AUDIODRIVER", "dummy"};
  testsupport::MessageBoxRecorder boxes_;
  std::unique_ptr<platform::ManualClockHost> clock_;
  std::unique_ptr<Guppex> game_;
  uint32_t roundMs_ = 0, levelMs_ = 0;
  int levelNumber_ = 0;
  bool clearing_ = false;
  int levelsCleared_ = 0;  // by the keys, not by the pilot
};

TEST_F(Soak, HalfAnHourOfDemoPlayLeavesNoGlErrorAndNoGrowingHeap) {
  const auto started = std::chrono::steady_clock::now();
  testsupport::OffscreenTarget target(kWidth, kHeight);
  StartGame();
  ASSERT_NE(game_, nullptr);
  std::vector<size_t> roundEnds;
  for (uint32_t round = 0; round < kRounds; ++round) {
    StartRound();
    int highestLevel = 0, levelStarts = 0;
    for (uint32_t update = 0; roundMs_ < kRoundMs; ++update) {
      const int level = gameProgress().levelNumber;
      Step();
      if (gameProgress().levelNumber != level) ++levelStarts;
      highestLevel = std::max(highestLevel, gameProgress().levelNumber);
      ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR))
          << "update at minute " << round * 5 << " + " << roundMs_ << " ms, level "
          << gameProgress().levelNumber;
      if (update % kDrawEvery == 0) {
        game_->Draw();
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR))
            << "frame at minute " << round * 5 << " + " << roundMs_ << " ms, level "
            << gameProgress().levelNumber;
      }
      ASSERT_TRUE(boxes_.boxes().empty()) << boxes_.boxes().front().text;
    }
    roundEnds.push_back(__sanitizer_get_current_allocated_bytes());
    std::printf("soak: minute %u, %d level starts, up to level %d, %zu bytes in use, %.0f s\n",
                (round + 1) * 5, levelStarts, highestLevel, roundEnds.back(),
                SecondsSince(started));
    std::fflush(stdout);
    // Every round sees levels change, not only the first level played on and on.
    EXPECT_GT(highestLevel, 1) << "round " << round;
  }
  std::printf("soak: %d levels cleared by the keys, %.0f s in all\n", levelsCleared_,
              SecondsSince(started));
  const double first = static_cast<double>(roundEnds.front());
  const double last = static_cast<double>(roundEnds.back());
  EXPECT_LE(std::fabs(last - first), 0.01 * first)
      << "minute 5: " << roundEnds.front() << " bytes, minute 30: " << roundEnds.back();
}

}  // namespace
