// The installed game: `cmake --install` into a temporary prefix, the installed program started
// from an unrelated folder, the desktop files checked by their validators, and the .deb's
// contents.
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
  EXPECT_TRUE(fs::is_regular_file(p / "bin/guppex"));
  EXPECT_TRUE(fs::status(p / "bin/guppex").permissions() != fs::perms::none &&
              (fs::status(p / "bin/guppex").permissions() & fs::perms::owner_exec) !=
                  fs::perms::none);
  // The data folder as the generator writes it, the shaders included.
  for (const char* file : {"game.config", "Models/guppy.xml", "Textures/gamestart.tif",
                           "Textures/icon.png", "Audio/music1.ogg",
                           "Shaders/PerPixelLighting_v.glsl", "Shaders/PerPixelLighting_f.glsl"})
    EXPECT_TRUE(fs::is_regular_file(p / "share/guppex" / file)) << file;
  EXPECT_TRUE(fs::is_regular_file(p / "share/applications/guppex.desktop"));
  EXPECT_TRUE(fs::is_regular_file(p / "share/metainfo/guppex.metainfo.xml"));
  EXPECT_TRUE(fs::is_regular_file(p / "share/man/man6/guppex.6"));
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

TEST_F(InstalledGame, TheValidatorsAcceptTheDesktopEntryAndTheMetainfo) {
  const std::string desktop =
      RunCommand("desktop-file-validate " + (Prefix() / "share/applications/guppex.desktop").string());
  EXPECT_TRUE(EndsWell(desktop)) << desktop;
  EXPECT_EQ(desktop, "exit 0\n") << "no warnings either";
  const std::string metainfo = RunCommand("appstreamcli validate --no-net " +
                                   (Prefix() / "share/metainfo/guppex.metainfo.xml").string());
  EXPECT_TRUE(EndsWell(metainfo)) << metainfo;
  const std::string manual = RunCommand("man --warnings -E UTF-8 -l " +
                                 (Prefix() / "share/man/man6/guppex.6").string() + " >/dev/null");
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

  // The start screen's black veil at 0.8 over the fog colour, beside its picture. The level's
  // fish stand still behind the screen and a distant one may cover any one pixel of the water,
  // so three far apart are read and one of them must show the veil over bare fog.
  const std::vector<std::pair<int, int>> water = {{790, 220}, {20, 200}, {700, 150}};
  std::string pixels;
  const auto veilShows = [&] {
    pixels.clear();
    for (auto [x, y] : water) {
      const std::string pixel = testsupport::WindowPixel(window, x, y);
      if (pixel == "0,19,26" || pixel == "0,20,26") return true;
      pixels += pixel + " ";
    }
    return false;
  };
  EXPECT_TRUE(testsupport::WaitUntil(veilShows)) << "the start screen's veil: " << pixels;
  EXPECT_NE(testsupport::WindowPixel(window, 400, 300), "0,19,26") << "the title picture";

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

TEST(DebianPackage, HoldsTheProgramTheDataFolderTheDesktopEntryAndTheIcons) {
  testsupport::TempDir out;
  const std::string made = RunCommand(std::string(GUPPEX_CPACK_COMMAND) + " -G DEB --config " +
                               GUPPEX_BINARY_DIR "/CPackConfig.cmake -B " + out.path().string());
  ASSERT_TRUE(EndsWell(made)) << made;
  std::string deb;
  for (const fs::directory_entry& entry : fs::directory_iterator(out.path()))
    if (entry.path().extension() == ".deb") deb = entry.path().string();
  ASSERT_FALSE(deb.empty()) << made;

  const std::string files = CommandOutput("dpkg-deb -c " + deb);
  for (const char* path :
       {"./usr/bin/guppex", "./usr/share/guppex/game.config",
        "./usr/share/guppex/Shaders/PerPixelLighting_f.glsl", "./usr/share/guppex/Models/guppy.xml",
        "./usr/share/applications/guppex.desktop", "./usr/share/metainfo/guppex.metainfo.xml",
        "./usr/share/man/man6/guppex.6", "./usr/share/icons/hicolor/48x48/apps/guppex.png",
        "./usr/share/icons/hicolor/64x64/apps/guppex.png",
        "./usr/share/icons/hicolor/128x128/apps/guppex.png",
        "./usr/share/icons/hicolor/256x256/apps/guppex.png"})
    EXPECT_NE(files.find(std::string(" ") + path + "\n"), std::string::npos) << path;

  // The libraries the program links come from the program itself, with version floors where
  // their packages give them; what it opens at run time is named by hand.
  const std::string depends = CommandOutput("dpkg-deb -f " + deb + " Depends");
  for (const char* library : {"libsdl2-2.0-0 (>=", "libsdl2-mixer-2.0-0 (>=", "libpng16-16 (>=",
                              "libtiff6 (>=", "libpugixml1v5 (>=", "libfreetype6 (>=", "libepoxy0 (>=",
                              "libc6 (>=", "libgl1", "fonts-dejavu-core"})
    EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;
  const std::string description = CommandOutput("dpkg-deb -f " + deb + " Description");
  EXPECT_NE(description.find("\n scene, eat every smaller fish"), std::string::npos)
      << description;
}

}  // namespace
