// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "pictures/LevelArt.h"

#include "platform/FileSystem.h"

#include <pugixml.hpp>

namespace datagen {

namespace {

constexpr int kDefaultLevels = 5;

std::vector<LevelArt> DefaultLevels() {
  std::vector<LevelArt> levels;
  for (int number = 1; number <= kDefaultLevels; ++number) {
    const std::string intro =
        number == 1 ? std::string() : "Textures\\intro" + std::to_string(number) + ".tif";
    levels.push_back({number, intro, ""});
  }
  return levels;
}

std::string KindName(std::string file) {
  const std::string suffix = ".xml";
  if (file.size() > suffix.size() &&
      file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0) {
    file.resize(file.size() - suffix.size());
  }
  return file;
}

}  // namespace

std::vector<LevelArt> ReadLevelArt(const std::string& dataDir) {
  pugi::xml_document document;
  if (!document.load_file(platform::NativePath(dataDir + "/game.config").c_str())) {
    return DefaultLevels();
  }
  std::vector<LevelArt> levels;
  for (const pugi::xml_node level : document.child("guppex").child("levels").children("level")) {
    levels.push_back({static_cast<int>(levels.size()) + 1,
                      level.child("introTexture").child_value(),
                      KindName(level.child("player").child_value())});
  }
  return levels.empty() ? DefaultLevels() : levels;
}

}  // namespace datagen
