// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The source folders are layers, each using only those below it, so that the renderer, say,
// can be built and tested without the game.
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Bottom first; folders of the same rank use neither each other.
const std::map<std::string, int> kLayerRank = {
    {"platform", 0}, {"geometry", 0}, {"assets", 1}, {"config", 2},
    {"audio", 3},    {"app", 4},      {"render", 5}, {"game", 6},
};
// The files directly in src, the program's entry point, stand above every layer: they put the
// whole game together.
constexpr int kProgramRank = 7;

// The first path part of every #include "folder/..." line.
std::vector<std::string> IncludedFolders(const std::string& content) {
  std::vector<std::string> folders;
  std::istringstream lines(content);
  for (std::string line; std::getline(lines, line);) {
    const std::string directive = "#include \"";
    if (line.rfind(directive, 0) != 0) continue;
    const size_t slash = line.find('/', directive.size());
    if (slash != std::string::npos)
      folders.push_back(line.substr(directive.size(), slash - directive.size()));
  }
  return folders;
}

TEST(Layers, EveryFolderIncludesOnlyFromTheLayersBelowIt) {
  const std::filesystem::path source = std::filesystem::path(GUPPEX_SOURCE_DIR) / "src";
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
    if (!entry.is_regular_file()) continue;
    const std::filesystem::path relative = std::filesystem::relative(entry.path(), source);
    const std::string layer = relative.begin()->string();
    int rank = kProgramRank;
    if (relative.has_parent_path()) {
      const auto found = kLayerRank.find(layer);
      ASSERT_NE(found, kLayerRank.end()) << "a folder outside the layers: " << layer;
      rank = found->second;
    }
    ++files;
    const platform::WholeFile file = platform::ReadWholeFile(entry.path().string());
    ASSERT_EQ(file.result, platform::FileRead::Done) << relative;
    for (const std::string& used : IncludedFolders(file.bytes)) {
      const auto usedRank = kLayerRank.find(used);
      if (usedRank == kLayerRank.end() || used == layer) continue;
      EXPECT_LT(usedRank->second, rank) << relative << " includes from " << used;
    }
  }
  EXPECT_GT(files, 50);
}

}  // namespace
