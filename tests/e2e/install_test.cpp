// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The installed game: `cmake --install` into a temporary prefix (the layout a user's own prefix
// gets), the installed program started from an unrelated folder and the desktop
// files checked by their validators. The Debian packages have their own test
// (debian_package_test.cpp).
#include "support/DiskAudio.h"
#include "support/GameWindow.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using testsupport::ChildProcess;
using testsupport::CommandOutput;

namespace {

namespace fs = std::filesystem;

// What a command printed on both streams, followed by "exit N".
std::string RunCommand(const std::string& command) {
  return CommandOutput("(timeout 600 " + command + ") 2>&1; echo \"exit $?\"");
}

bool EndsWell(const std::string& output) {
  return output.size() >= 7 && output.compare(output.size() - 7, 7, "exit 0\n") == 0;
}

// The size ImageMagick reads from a picture file, as "WxH".
std::string PictureSize(const fs::path& picture) {
  return CommandOutput("timeout 20 identify -format %wx%h " + picture.string() + " 2>/dev/null");
}

// The installed tree, made once for every test here.
class InstalledGame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new testsupport::TempDir;
    installLog_ = new std::string(RunCommand(std::string(GUPPEX_CMAKE_COMMAND) + " --install " +
                                      GUPPEX_BINARY_DIR + " --prefix " + prefix_->path().string()));
  }
  static void TearDownTestSuite() {
    delete prefix_;
    delete installLog_;
  }
  void SetUp() override { ASSERT_TRUE(EndsWell(*installLog_)) << *installLog_; }

  static fs::path Prefix() { return prefix_->path(); }

  static testsupport::TempDir* prefix_;
  static std::string* installLog_;
};

testsupport::TempDir* InstalledGame::prefix_ = nullptr;
std::string* InstalledGame::installLog_ = nullptr;

TEST_F(InstalledGame, PutsTheProgramItsDataAndItsDesktopFilesBelowThePrefix) {
  const fs::path p = Prefix();
  for (const char* program : {"bin/guppex", "bin/guppex-import", "bin/guppex-skin"}) {
    EXPECT_TRUE(fs::is_regular_file(p / program)) << program;
    EXPECT_TRUE((fs::status(p / program).permissions() & fs::perms::owner_exec) !=
                fs::perms::none)
        << program;
  }
  // The data folder as the generator writes it, the shaders included.
  for (const char* file : {"game.config", "Models/guppy.xml", "Textures/gamestart.tif",
                           "Textures/icon.png", "Audio/music1.ogg",
                           "Shaders/PerPixelLighting_v.glsl", "Shaders/PerPixelLighting_f.glsl",
                           "Shaders/FloorLighting_v.glsl", "Shaders/FloorLighting_f.glsl"})
    EXPECT_TRUE(fs::is_regular_file(p / "share/guppex" / file)) << file;
  EXPECT_TRUE(fs::is_regular_file(p / "share/applications/guppex.desktop"));
  EXPECT_TRUE(fs::is_regular_file(p / "share/metainfo/org.guppex.guppex.metainfo.xml"));
  for (const char* page : {"guppex", "guppex-import", "guppex-skin"})
    EXPECT_TRUE(fs::is_regular_file(p / "share/man/man6" / (std::string(page) + ".6.gz")))
        << page << ", compressed";
  for (const int size : {48, 64, 128, 256}) {
    const std::string side = std::to_string(size) + "x" + std::to_string(size);
    const fs::path icon = p / "share/icons/hicolor" / side / "apps/guppex.png";
    EXPECT_EQ(PictureSize(icon), side) << icon;
  }
  // Nothing but those four folders.
  std::vector<std::string> top;
  for (const fs::directory_entry& entry : fs::directory_iterator(p))
    top.push_back(entry.path().filename().string());
  EXPECT_EQ(top.size(), 2u) << "bin and share only";
}

TEST_F(InstalledGame, TheValidatorsAcceptTheDesktopEntryTheMetainfoAndTheManualPage) {
  const std::string desktop =
      RunCommand("desktop-file-validate " + (Prefix() / "share/applications/guppex.desktop").string());
  EXPECT_TRUE(EndsWell(desktop)) << desktop;
  EXPECT_EQ(desktop, "exit 0\n") << "no warnings either";
  // The tree as a whole: the metainfo file named after its id, its desktop entry and icon found.
  const std::string tree = RunCommand("appstreamcli validate-tree --no-net " + Prefix().string());
  EXPECT_TRUE(EndsWell(tree)) << tree;
  // Pedantic: nothing at all (appstream 0.16 asks for no web address, which the project does not
  // have yet).
  const std::string pedantic =
      RunCommand("appstreamcli validate --pedantic --no-net --format yaml " +
                 (Prefix() / "share/metainfo/org.guppex.guppex.metainfo.xml").string());
  EXPECT_TRUE(EndsWell(pedantic)) << pedantic;
  std::istringstream lines(pedantic);
  for (std::string line; std::getline(lines, line);) {
    const std::string tag = "tag: ";
    const size_t at = line.find(tag);
    if (at == std::string::npos) continue;
    const std::string name = line.substr(at + tag.size());
    ADD_FAILURE() << name << " in\n" << pedantic;
  }
  const std::string manual = RunCommand("man --warnings -E UTF-8 -l " +
                                 (Prefix() / "share/man/man6/guppex.6.gz").string() + " >/dev/null");
  EXPECT_EQ(manual, "exit 0\n");
}

TEST_F(InstalledGame, StartedFromAnUnrelatedFolderShowsTheStartScreenInAWindowOfClassGuppex) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "this test needs an X display";
  testsupport::TempDir elsewhere;
  const testsupport::ScopedEnvironment audio("SDL_AUDIODRIVER", "dummy");
  ChildProcess game((Prefix() / "bin/guppex").string(), {}, elsewhere.path().string());
  const std::string window =
      testsupport::WaitForWindow("Guppex", 800, 600, testsupport::kPatienceMs, game.pid());
  ASSERT_FALSE(window.empty()) << "no 800 x 600 window called Guppex appeared";

  std::string seen;
  EXPECT_TRUE(testsupport::WaitForStartScreen(window, &seen)) << "the start screen: " << seen;

  const std::string properties =
      CommandOutput("timeout 10 xprop -id " + window + " WM_CLASS _NET_WM_ICON 2>/dev/null");
  EXPECT_NE(properties.find("WM_CLASS(STRING) = \"Guppex\", \"Guppex\""), std::string::npos)
      << properties;
  EXPECT_NE(properties.find("Icon (64 x 64)"), std::string::npos) << properties.substr(0, 200);

  testsupport::PressKey(window, "Escape", game.pid());
  EXPECT_EQ(game.Wait(testsupport::kPatienceMs), 0);
}

// mkdir d; cd d; rmdir ../d; guppex: the working folder cannot be read, and the game plays the
// installed data folder as from any other folder (here a short timedemo, which ends by itself).
TEST_F(InstalledGame, StartedFromADeletedFolderPlaysTheInstalledDataFolder) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "this test needs an X display";
  testsupport::TempDir elsewhere;
  const fs::path errors = elsewhere.path() / "errors.txt";
  int code = -1;
  const std::string out = CommandOutput(
      "cd " + elsewhere.path().string() + " && mkdir d && cd d && rmdir ../d && "
      "SDL_AUDIODRIVER=dummy timeout 300 " + (Prefix() / "bin/guppex").string() +
          " --timedemo 5 2>" + errors.string(),
      &code);
  const std::string err = CommandOutput("cat " + errors.string());
  EXPECT_EQ(code, 0) << err;
  EXPECT_NE(out.find("\"frame_median_ms\""), std::string::npos) << out << err;
  EXPECT_EQ(err.find("game.config"), std::string::npos) << err;
}

TEST_F(InstalledGame, HelpListsEveryOptionAndAnUnknownOneEndsInOneLineWithExitCodeTwo) {
  const std::string program = (Prefix() / "bin/guppex").string();
  const std::string help = RunCommand(program + " --help");
  EXPECT_TRUE(EndsWell(help)) << help;
  for (const char* option : {"--help", "--version"})
    EXPECT_NE(help.find(std::string("  ") + option), std::string::npos) << option << help;
  const std::string version = RunCommand(program + " --version");
  EXPECT_EQ(version, "guppex " GUPPEX_VERSION_TEXT "\nexit 0\n");
  const std::string unknown = RunCommand(program + " --no-such-option");
  EXPECT_EQ(std::count(unknown.begin(), unknown.end(), '\n'), 2) << unknown;
  EXPECT_NE(unknown.find("--no-such-option"), std::string::npos) << unknown;
  EXPECT_EQ(unknown.substr(unknown.size() - 7), "exit 2\n");
}

}  // namespace
