// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// guppex-playtest [--seed N] [--games N] [--step-ms N]: in the data folder it starts in, lets
// the demo's pilot play N whole games (1 by default) on a window of the configured size,
// stepping the game by 1/60 s of game time per update (or N ms, to see how the pilot does at a
// low frame rate; an update covers 250 ms of them at most, as in play) as fast as the machine
// allows and drawing nothing. Prints
// the demo report's JSON lines: one per level and one at the end of each game. The fish of the
// first game are placed from seed N (1 by default), those of the next from N + 1 and so on, so
// a run repeats exactly, every game of it is a different one, and `--seed 3 --games 1` plays
// the third game of `--seed 1 --games 3`.
#include "app/GLWindow.h"
#include "config/GameSettings.h"
#include "game/DemoPilot.h"
#include "game/GameProgress.h"
#include "game/Guppex.h"
#include "game/Screens.h"
#include "platform/CalendarTime.h"
#include "platform/Host.h"
#include "render/OceanFloor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// No game of five levels should take an hour; a pilot that gets stuck ends the run.
constexpr uint64_t GameLimitMs = 60ull * 60ull * 1000ull;

bool ReadCount(const char* text, uint32_t& value) {
  char* end = nullptr;
  const unsigned long parsed = std::strtoul(text, &end, 10);
  if (!*text || *end || parsed > 0xFFFFFFFFul) return false;
  value = static_cast<uint32_t>(parsed);
  return true;
}

// One whole game played by the pilot in a game object of its own, its levels seeded with
// seed: every game starts as the first game of a fresh run does (the pilot, the clock's 17, 17
// and 16 ms, the loaded data), so game k of a run is the game seed + k - 1 gives alone. The
// window is lent to the game and handed back. False when the game took longer than an hour.
bool PlayOneGame(std::unique_ptr<GLWindow>& window, uint32_t seed, uint32_t stepMs) {
  // Every level seeds its fish with the calendar time at its start: fixed, the game repeats.
  platform::FixCalendarSeconds(seed);
  Guppex game;
  game.window = std::move(window);
  game.Init();
  game.StartDemo(true, stdout);
  bool ended = false;
  uint64_t gameMs = 0;
  for (uint64_t step = 0; !ended; ++step) {
    // 1/60 s as 17, 17 and 16 milliseconds.
    const uint32_t ms = stepMs ? stepMs : step % 3 == 2 ? 16 : 17;
    game.Update(ms);
    gameMs += ms;
    ended = game.victoryScreen || game.gameOverScreen;
    if (!ended && gameMs > GameLimitMs) {
      std::fprintf(stderr, "a game took longer than an hour: stopped\n");
      break;
    }
  }
  std::fflush(stdout);
  game.Shutdown();
  window = std::move(game.window);
  // The levels hold the kinds they loaded, which Shutdown freed with the caches, and the floor
  // kept its last depth and every level's widening: the next game reads game.config again and
  // makes its floor afresh, as a fresh run does.
  resetGameSettings();
  resetGameProgress();
  DestroyOceanFloor();
  if (!gameSettings()) return false;
  return ended;
}

}  // namespace

int main(int argc, char** argv) {
  uint32_t seed = 1, games = 1, stepMs = 0;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--seed") == 0 && hasValue && ReadCount(argv[i + 1], seed)) {
      ++i;
    } else if (std::strcmp(argv[i], "--games") == 0 && hasValue && ReadCount(argv[i + 1], games) &&
               games > 0) {
      ++i;
    } else if (std::strcmp(argv[i], "--step-ms") == 0 && hasValue &&
               ReadCount(argv[i + 1], stepMs) && stepMs > 0) {
      ++i;
    } else {
      std::fprintf(stderr, "usage: guppex-playtest [--seed N] [--games N] [--step-ms N]\n");
      return 2;
    }
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!gameSettings()) {
    std::fprintf(stderr, "%s\n", gameSettingsFailure().c_str());
    return 1;
  }
  platform::Host& host = platform::host();
  const std::string className = Guppex().name;
  if (!host.RegisterWindowClass(className)) return 1;
  // Hidden: nothing is drawn, and the display's other windows stay as they are.
  auto window = std::make_unique<GLWindow>();
  window->width = gameSettings()->width;
  window->height = gameSettings()->height;
  platform::WindowRequest request;
  request.className = className;
  request.caption = "guppex-playtest";
  request.width = window->width;
  request.height = window->height;
  request.visible = false;
  window->hwnd = host.CreateWindow(request);
  if (window->hwnd) window->hdc = host.GetSurface(window->hwnd);
  if (window->hdc && host.SetPixelFormat(window->hdc, platform::PixelFormatRequest{}))
    window->hglrc = host.CreateContext(window->hdc);
  if (!window->hglrc || !host.MakeCurrent(window->hdc, window->hglrc)) {
    std::fprintf(stderr, "guppex-playtest: no OpenGL context\n");
    return 1;
  }
  window->SetupProjection();
  uint32_t played = 0;
  for (; played < games; ++played) {
    if (!PlayOneGame(window, seed + played, stepMs)) break;
  }
  window->Destroy();
  host.UnregisterWindowClass(className);
  return played == games ? 0 : 1;
}
