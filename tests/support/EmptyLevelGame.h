// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The real game in a play folder whose first level has no fish, with no sound device, and its
// 800 x 600 window on the test display: open water wherever the HUD and the player are not.

#include "support/DiskAudio.h"
#include "support/PlayFolder.h"
#include "support/Process.h"

#include <string>

namespace testsupport {

class EmptyLevelGame {
 public:
  // Starts the game and waits for its window; window() is empty when none came.
  EmptyLevelGame();

  PlayFolder& folder() { return folder_; }
  ChildProcess& process() { return process_; }
  pid_t pid() const { return process_.pid(); }
  const std::string& window() const { return window_; }

 private:
  // Takes the fish out of the folder's first level; true.
  static bool EmptyFirstLevel(PlayFolder& folder);

  PlayFolder folder_;
  bool emptied_ = EmptyFirstLevel(folder_);  // before the game starts
  // The display has no sound card: the music plays to no device instead of into a box.
  ScopedEnvironment audio_{"SDL_AUDIODRIVER", "dummy"};
  ChildProcess process_;
  std::string window_;
};

}  // namespace testsupport
