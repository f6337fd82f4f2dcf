// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The modder's way in, with the real programs: a model from Open Asset Import Library's test
// models imported with guppex-import, its own picture made a skin with guppex-skin, the kind
// added to level 1 of a copy of the data folder, and the game started there: the kind swims in
// the frames it draws. guppex-inspect takes every file the kit made.
#include "assets/PictureFile.h"
#include "support/GameWindow.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using testsupport::ChildProcess;
using testsupport::CommandOutput;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The HUD's panel covers the rows above this one; its yellow would count as the duck's.
constexpr int kBelowHud = 120;
// Duck-yellow pixels a frame shows with a few ducks near (thousands with a dozen); level 1 of our
// own data shows about ten, on the guppy's lit flank.
constexpr int kDuckPixels = 1000;

const char* const kTools = GUPPEX_BINARY_DIR "/tools";

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Runs a command in the folder; its output, with the exit code expected to be 0.
std::string RunIn(const fs::path& folder, const std::string& command) {
  int exitCode = -1;
  const std::string out =
      CommandOutput("cd " + Quoted(folder.string()) + " && " + command + " 2>&1", &exitCode);
  EXPECT_EQ(exitCode, 0) << command << "\n" << out;
  return out;
}

// The copy of the data folder a modder plays: the generated files linked, Models and its Skins
// real folders the kit writes into, game.config a copy.
void CopyDataFolder(const fs::path& to) {
  const fs::path data = GUPPEX_DATA_DIR;
  for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
    const std::string name = entry.path().filename().string();
    if (name == "Models" || name == "game.config") continue;
    fs::create_symlink(entry.path(), to / name);
  }
  fs::create_directories(to / "Models/Skins");
  for (const fs::directory_entry& entry : fs::directory_iterator(data / "Models")) {
    if (entry.path().filename() == "Skins") continue;
    fs::create_symlink(entry.path(), to / "Models" / entry.path().filename());
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(data / "Models/Skins")) {
    fs::create_symlink(entry.path(), to / "Models/Skins" / entry.path().filename());
  }
  fs::copy_file(data / "game.config", to / "game.config");
}

// The kind joins level 1's fish, first in its list (as the README's sed does).
void PutIntoLevelOne(const fs::path& config, const std::string& fishFile) {
  std::string text = testsupport::ReadFileText(config);
  const size_t at = text.find("<fishes>");
  ASSERT_NE(at, std::string::npos);
  text.insert(at + std::strlen("<fishes>"), "<fish>" + fishFile + "</fish>");
  std::ofstream(config, std::ios::binary | std::ios::trunc) << text;
}

// The pixels of the screenshot below the HUD in the duck's lit and fogged yellow-green.
int DuckPixels(const std::string& screenshot) {
  DecodedPicture picture;
  std::string why;
  if (!ReadPictureFile(screenshot, &picture, &why) || picture.bytesPerPixel < 3) return 0;
  int count = 0;
  for (int y = kBelowHud; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* p = &picture.pixels[(size_t(y) * picture.width + x) * picture.bytesPerPixel];
      count += p[1] > 130 && p[0] > 100 && p[2] < 80 && p[1] - p[2] > 80;
    }
  }
  return count;
}

TEST(BringYourOwnFish, AnImportedModelWithASkinFromAPictureSwimsInLevelOne) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "this test needs an X display";
  const std::string models = GUPPEX_ASSIMP_MODELS_DIR;
  ASSERT_TRUE(fs::exists(models + "/Collada/duck.dae")) << "Debian package assimp-testmodels";
  testsupport::TempDir folder;
  const fs::path play = folder.path();
  CopyDataFolder(play);

  // The duck's picture is a TGA, which a paint program saves as a PNG; ImageMagick does here.
  RunIn(play, "convert " + Quoted(models + "/Collada/duckCM.tga") + " duck.png");
  const std::string skin = std::string(kTools) + "/skin/guppex-skin";
  EXPECT_EQ(RunIn(play, skin + " duck.png Models/Skins/duck.dds"),
            "Models/Skins/duck.dds: DXT1, 512 x 512, 10 levels\n");
  RunIn(play, skin + " duck.png Models/Skins/duck_detail.dds --kind detail");
  RunIn(play, skin + " duck.png Models/Skins/duck_normal.dds --kind normal --from-height");
  const std::string imported =
      RunIn(play, std::string(kTools) + "/import/guppex-import " +
                    Quoted(models + "/Collada/duck.dae") +
                    " Models/duck.gpx --forward +x --size 0.6 --fish duck");
  EXPECT_NE(imported.find("16 frames of the swimming cycle"), std::string::npos) << imported;
  PutIntoLevelOne(play / "game.config", "duck.xml");

  const std::string inspect = std::string(kTools) + "/inspect/guppex-inspect ";
  for (const char* file : {"Models/duck.gpx", "Models/Skins/duck.dds", "Models/Skins/duck_detail.dds",
                           "Models/Skins/duck_normal.dds", "Models/duck.xml"}) {
    EXPECT_NE(RunIn(play, inspect + file).find("accepted: yes"), std::string::npos) << file;
  }

  const std::string errors = (play / "stderr.txt").string();
  ChildProcess game(GUPPEX_BINARY_DIR "/guppex", {"--demo"}, play.string(), errors);
  const std::string window = testsupport::WaitForWindow("Guppex", kWidth, kHeight,
                                                        testsupport::kPatienceMs, game.pid());
  ASSERT_FALSE(window.empty()) << testsupport::ReadFileText(errors);
  const std::string shot = (play / "frame.png").string();
  int most = 0;
  testsupport::WaitUntil([&] {
    if (!game.Running()) return true;
    if (testsupport::SaveScreenshot(window, shot)) most = std::max(most, DuckPixels(shot));
    return most >= kDuckPixels;
  });
  EXPECT_GE(most, kDuckPixels) << "the ducks were not seen; the game said:\n"
                               << testsupport::ReadFileText(errors);
  EXPECT_TRUE(game.Running()) << testsupport::ReadFileText(errors);
  testsupport::PressKey(window, "Escape", game.pid());
  EXPECT_EQ(game.Wait(20000), 0);
  // Every file of the kind loaded: nothing is said about a skin or a fish file.
  EXPECT_EQ(testsupport::ReadFileText(errors).find("duck"), std::string::npos)
      << testsupport::ReadFileText(errors);
}

}  // namespace
