// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// A working directory for running the real game on the generated data: the data folder's
// Models, Textures, Audio and Shaders linked into a temporary directory beside a copy of its
// game.config that a test may change.

#include "support/TempDir.h"

#include <string>

namespace testsupport {

class PlayFolder {
 public:
  // Links the data folder's contents and copies its game.config.
  PlayFolder();

  // Sets the text of the first `element` in game.config (the first level's, for level
  // values) and writes the file again; fails the test when game.config has no such element.
  void SetFirstValue(const std::string& element, const std::string& value);

  // Replaces the first `what` in game.config with `with` and writes the file again; fails the
  // test when game.config has no `what`.
  void ReplaceInConfig(const std::string& what, const std::string& with);

  // The game.config as it stands.
  const std::string& config() const { return config_; }

  std::string path() const { return dir_.path().string(); }

 private:
  TempDir dir_;
  std::string config_;
};

}  // namespace testsupport
