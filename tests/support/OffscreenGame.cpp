// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "support/OffscreenGame.h"

#include "support/GameState.h"


namespace testsupport {

// Builds a game around a window whose fields are filled in by hand, and takes it down again
// together with the process-wide state.
std::unique_ptr<Guppex> MakeOffscreenGame(int width, int height) {
  static int surface = 0;
  auto game = std::make_unique<Guppex>();
  game->window = std::make_unique<GLWindow>();
  game->window->width = width;
  game->window->height = height;
  // Being static, the variable outlives every game that holds its address.
  game->window->hdc = &surface;
  game->window->SetupProjection();
  return game;
}

void EndOffscreenGame(std::unique_ptr<Guppex>& game) {
  if (game) game->Shutdown();
  game.reset();
  ResetGameState();
}

}  // namespace testsupport
