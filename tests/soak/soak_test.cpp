// Thirty minutes of game time through the real game object on the generated data, with a fake
// clock and a real OpenGL context: six rounds of five minutes, each a fresh game played level by
// level by a chase-and-flee pilot (a level not cleared in time is cleared with the L, E, V
// keys), drawn every tenth update. No frame may leave an OpenGL error, no box may show, and the
// heap in use at the end of the last round must match the end of the first within 1 %.
#include "game/Guppex.h"

#include "app/GLWindow.h"
#include "config/GameSettings.h"
#include "game/GameProgress.h"
#include "game/Screens.h"
#include "platform/Random.h"
#include "platform/VirtualKeys.h"
#include "support/ChaseSteering.h"
#include "support/DiskAudio.h"
#include "support/GameState.h"
#include "support/GlContext.h"
#include "support/MessageBoxRecorder.h"
#include "support/PlayFolder.h"

#include <IL/il.h>
#include <malloc.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of bytes allocated and not yet freed (GCC ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr uint32_t kStepMs = 40;                 // one update, 25 per second
constexpr uint32_t kRoundMs = 5 * 60 * 1000;     // one game from its start screen on
constexpr uint32_t kRounds = 6;                  // 30 minutes in all
constexpr uint32_t kLevelMs = 55 * 1000;         // a level still in play this long is cleared
constexpr int kDrawEvery = 10;
// Small, since the software driver's cost grows with the pixels and the soak draws thousands of
// frames.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Bytes the program has allocated and not freed: the sanitizer's own count under ASan, else
// the C library's.
size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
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
  }

  void TearDown() override {
    game_.reset();
    ilInit();
    testsupport::ResetGameState();
    std::filesystem::current_path(previous_);
    GlTest::TearDown();
  }

  // A new game, as the program starts one, with the fish placed from a fixed seed so that every
  // round plays alike.
  void StartGame() {
    game_ = std::make_unique<Guppex>();
    game_->window = std::make_unique<GLWindow>();
    game_->window->width = kWidth;
    game_->window->height = kHeight;
    game_->window->hdc = &surface_;
    game_->window->SetupProjection();
    ASSERT_TRUE(game_->Init());
    platform::Srand(20261218);
    game_->OnKeyDown(vk::Return);
  }

  // The end of a game and of its process: the settings' kinds point into the caches that
  // Shutdown empties, so the next game starts from a clean slate as a new process would.
  void EndGame() {
    game_->Shutdown();
    game_.reset();
    ilInit();
    testsupport::ResetGameState();
  }

  // One update with the pilot at the keys; the level is cleared at once when it has been in
  // play for kLevelMs.
  void Step(uint32_t& levelMs, int& levelNumber) {
    GameProgress& progress = gameProgress();
    if (progress.levelNumber != levelNumber) levelNumber = progress.levelNumber, levelMs = 0;
    testsupport::SteerChaseAndFlee(*game_);
    const bool clear = levelMs >= kLevelMs && !game_->nextLevelScreen;
    for (uint32_t key : Guppex::LevelClearKeys) game_->keys[key] = clear ? 1 : 0;
    if (game_->nextLevelScreen) game_->OnKeyDown(vk::Return);
    game_->Update(kStepMs);
    levelMs += kStepMs;
  }

  testsupport::PlayFolder folder_;
  std::filesystem::path previous_;
  const testsupport::ScopedEnvironment driver_{"SDL_AUDIODRIVER", "dummy"};
  testsupport::MessageBoxRecorder boxes_;
  int surface_ = 0;
  std::unique_ptr<Guppex> game_;
};

TEST_F(Soak, ThirtyMinutesOfPlayLeaveNoGlErrorAndNoGrowingHeap) {
  const auto started = std::chrono::steady_clock::now();
  testsupport::OffscreenTarget target(kWidth, kHeight);
  std::vector<size_t> roundEnds;
  int levelsReached = 0, victories = 0, gamesOver = 0;
  for (uint32_t round = 0; round < kRounds; ++round) {
    StartGame();
    ASSERT_NE(game_, nullptr);
    uint32_t levelMs = 0;
    int levelNumber = 0;
    for (uint32_t t = 0; t < kRoundMs; t += kStepMs) {
      Step(levelMs, levelNumber);
      if (t / kStepMs % kDrawEvery == 0) game_->Draw();
      const GLenum error = glGetError();
      ASSERT_EQ(error, static_cast<GLenum>(GL_NO_ERROR))
          << "round " << round << " at " << t << " ms, level " << gameProgress().levelNumber;
      ASSERT_TRUE(boxes_.boxes().empty()) << boxes_.boxes().front().text;
    }
    levelsReached += gameProgress().levelNumber;
    victories += game_->victoryScreen != nullptr;
    gamesOver += game_->gameOverScreen != nullptr;
    roundEnds.push_back(HeapInUse());
    std::printf("soak: minute %u, level %d, %zu bytes in use, %.0f s\n", (round + 1) * 5,
                gameProgress().levelNumber, roundEnds.back(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    std::fflush(stdout);
    EndGame();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("soak: %u rounds, %d levels reached, %d victories, %d games over, %.0f s\n", kRounds,
              levelsReached, victories, gamesOver, seconds);
  // Every level was played, not only the first.
  EXPECT_GT(levelsReached, static_cast<int>(kRounds));
  const double first = static_cast<double>(roundEnds.front());
  const double last = static_cast<double>(roundEnds.back());
  EXPECT_LE(std::fabs(last - first), 0.01 * first)
      << "minute 5: " << roundEnds.front() << " bytes, minute 30: " << roundEnds.back();
}

}  // namespace
