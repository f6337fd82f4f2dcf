// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "support/PlayFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace testsupport {

namespace fs = std::filesystem;

// Keeps the text of game.config in memory as the working copy: edits change that string and write
// it out whole, so successive edits add up. The folder's other entries are only linked.
PlayFolder::PlayFolder() {
  const fs::path data = GUPPEX_DATA_DIR;
  for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
    // This one is copied below, since a write through a link would change the shared original.
    if (entry.path().filename() == "game.config") continue;
    fs::create_symlink(entry.path(), dir_.path() / entry.path().filename());
  }
  std::ifstream file(data / "game.config", std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  config_ = text.str();
  dir_.Write("game.config", config_);
}

void PlayFolder::SetFirstValue(const std::string& element, const std::string& value) {
  const std::string open = "<" + element + ">";
  const size_t start = config_.find(open);
  // When start is npos this search gives npos too, so both results can be checked afterwards.
  const size_t end = config_.find("</" + element + ">", start);
  ASSERT_NE(start, std::string::npos) << "game.config has no " << element;
  ASSERT_NE(end, std::string::npos) << "game.config does not close " << element;
  // Only the text between the tags goes: in "<lives>3</lives>" start is 0, the tag 7 long and end
  // 8, so one character is replaced.
  config_.replace(start + open.size(), end - start - open.size(), value);
  dir_.Write("game.config", config_);
}

void PlayFolder::ReplaceInConfig(const std::string& what, const std::string& with) {
  const size_t at = config_.find(what);
  ASSERT_NE(at, std::string::npos) << "game.config has no " << what;
  config_.replace(at, what.size(), with);
  dir_.Write("game.config", config_);
}

}  // namespace testsupport
