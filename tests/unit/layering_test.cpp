// The source folders are layers, each using only those below it, so that the renderer, say,
// can be built and tested without the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace {

// Bottom first; folders of the same rank use neither each other.
const std::map<std::string, int> kLayerRank = {
    {"platform", 0}, {"geometry", 0}, {"assets", 1}, {"config", 2},
    {"audio", 3},    {"app", 4},      {"render", 5}, {"game", 6},
};

TEST(Layers, EveryFolderIncludesOnlyFromTheLayersBelowIt) {
  const std::filesystem::path source = std::filesystem::path(GUPPEX_SOURCE_DIR) / "src";
  const std::regex include(R"re(#include\s+"(\w+)/)re");
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
    if (!entry.is_regular_file()) continue;
    const std::filesystem::path relative = std::filesystem::relative(entry.path(), source);
    const std::string layer = relative.begin()->string();
    // The program's entry point puts the whole game together.
    if (relative == std::filesystem::path("app/main.cpp")) continue;
    const auto rank = kLayerRank.find(layer);
    ASSERT_NE(rank, kLayerRank.end()) << "a folder outside the layers: " << layer;
    ++files;
    std::ifstream file(entry.path());
    std::stringstream text;
    text << file.rdbuf();
    const std::string content = text.str();
    for (std::sregex_iterator it(content.begin(), content.end(), include), end; it != end; ++it) {
      const std::string used = (*it)[1];
      const auto usedRank = kLayerRank.find(used);
      if (usedRank == kLayerRank.end() || used == layer) continue;
      EXPECT_LT(usedRank->second, rank->second) << relative << " includes from " << used;
    }
  }
  EXPECT_GT(files, 50);
}

}  // namespace
