// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "support/EmptyLevelGame.h"

#include "support/GameWindow.h"

namespace testsupport {

// Returns true so that a member initialiser can run it before process_ is built.
bool EmptyLevelGame::EmptyFirstLevel(PlayFolder& folder) {
  folder.SetFirstValue("maxVisisbleFishes", "0");
  return true;
}

// Matching the child's pid keeps another game's window from being taken.
EmptyLevelGame::EmptyLevelGame()
    : process_(GUPPEX_BINARY_DIR "/guppex", {}, folder_.path()),
      window_(WaitForWindow("Guppex", 800, 600, kPatienceMs, process_.pid())) {}

}  // namespace testsupport
