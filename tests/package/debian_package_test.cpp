// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The Debian packages as scripts/build-packages.sh builds them from a clean copy of the tree (the
// test DebianPackagesBuild, which runs before these, builds them and runs lintian): what each
// package holds and where, the hardened and stripped program, and the installed game, unpacked
// into a private root, showing its start screen and ending with 0 at Escape.
#include "support/DiskAudio.h"
#include "support/GameWindow.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using testsupport::ChildProcess;
using testsupport::CommandOutput;

namespace {

namespace fs = std::filesystem;

// Inspects the built packages by running dpkg-deb, dpkg and readelf and searching the text they
// print. PackageFile finds each .deb by name in the folder given at compile time, and the fixture
// stops a test at once when the folder or one of the two main packages is absent. Tests that need
// real files extract them with dpkg -x into a temporary root, which neither installs anything nor
// touches the system's package database. The last test then runs the extracted program on the X
// display.
const fs::path kPackages = GUPPEX_PACKAGE_DIR;

// The one file in the package folder whose name starts with prefix and ends with suffix.
fs::path PackageFile(const std::string& prefix, const std::string& suffix) {
  // Stays empty when nothing matches, which callers test for. With several matches the last one
  // visited wins, in no particular order, so the folder should hold a single build.
  fs::path found;
  for (const fs::directory_entry& entry : fs::directory_iterator(kPackages)) {
    const std::string name = entry.path().filename().string();
    // The length test comes before the subtraction, which is unsigned and would wrap round for a
    // name shorter than the suffix.
    if (name.rfind(prefix, 0) == 0 && name.size() >= suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      found = entry.path();
  }
  return found;
}

// The underscore ends the package name, so "guppex_" matches neither guppex-data_ nor
// guppex-dbgsym_.
fs::path ProgramPackage() { return PackageFile("guppex_", ".deb"); }
fs::path DataPackage() { return PackageFile("guppex-data_", "_all.deb"); }

class DebianPackages : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT in SetUp keeps the test body from running, so the tests can use both paths
    // without checking them again.
    ASSERT_TRUE(fs::is_directory(kPackages)) << "DebianPackagesBuild made no " << kPackages;
    ASSERT_FALSE(ProgramPackage().empty()) << "no guppex .deb in " << kPackages;
    ASSERT_FALSE(DataPackage().empty()) << "no guppex-data .deb in " << kPackages;
  }
};

TEST_F(DebianPackages, EachHoldsItsFilesWhereDebiansGamesKeepThem) {
  struct Case {
    fs::path (*package)();
    std::vector<const char*> paths;
  };
  const Case cases[] = {
      {ProgramPackage,
       {"./usr/games/guppex", "./usr/games/guppex-import", "./usr/games/guppex-skin",
        "./usr/share/man/man6/guppex-import.6.gz", "./usr/share/man/man6/guppex-skin.6.gz",
        "./usr/share/applications/guppex.desktop",
        "./usr/share/metainfo/org.guppex.guppex.metainfo.xml", "./usr/share/man/man6/guppex.6.gz",
        "./usr/share/icons/hicolor/48x48/apps/guppex.png",
        "./usr/share/icons/hicolor/256x256/apps/guppex.png", "./usr/share/doc/guppex/copyright",
        "./usr/share/doc/guppex/changelog.gz"}},
      {DataPackage,
       {"./usr/share/games/guppex/game.config", "./usr/share/games/guppex/Models/guppy.xml",
        "./usr/share/games/guppex/Audio/music1.ogg",
        "./usr/share/games/guppex/Shaders/PerPixelLighting_f.glsl",
        "./usr/share/doc/guppex-data/copyright"}},
  };
  for (const Case& c : cases) {
    const std::string deb = c.package().string();
    const std::string files = CommandOutput("dpkg-deb -c " + deb);
    // The leading space and the newline pin the whole path in the listing: "./usr/games/guppex" is
    // not satisfied by the line for guppex-import.
    for (const char* path : c.paths)
      EXPECT_NE(files.find(std::string(" ") + path + "\n"), std::string::npos) << path << " in " << deb;
  }
  // The program holds no data, the data package no program.
  EXPECT_EQ(CommandOutput("dpkg-deb -c " + ProgramPackage().string()).find("/games/guppex/"),
            std::string::npos);
  // The slash after "usr" matters: the data package's own /usr/share/games/ does not contain
  // "/usr/games/". Likewise the trailing slash in the check above spares the program file
  // /usr/games/guppex.
  EXPECT_EQ(CommandOutput("dpkg-deb -c " + DataPackage().string()).find("/usr/games/"),
            std::string::npos);
  EXPECT_EQ(CommandOutput("dpkg-deb -f " + DataPackage().string() + " Architecture"), "all\n");

  // The manual page names the files where the packages put them.
  const std::string manual = CommandOutput("dpkg-deb --fsys-tarfile " + ProgramPackage().string() +
                                           " | tar -xOf - ./usr/share/man/man6/guppex.6.gz | zcat");
  EXPECT_NE(manual.find(".I /usr/games/guppex\n"), std::string::npos) << manual.substr(0, 300);
  EXPECT_NE(manual.find(".I /usr/share/games/guppex/game.config\n"), std::string::npos);

  const std::string depends = CommandOutput("dpkg-deb -f " + ProgramPackage().string() + " Depends");
  // The data package is tied to exactly this version, pasted in from a macro, while entries ending
  // in "(>=" accept whatever minimum the build worked out.
  for (const char* wanted : {"guppex-data (= " GUPPEX_VERSION_TEXT ")", "libsdl2-2.0-0 (>=",
                             "libsdl2-mixer-2.0-0 (>=", "libpugixml1v5 (>=", "libepoxy0 (>=",
                             "libc6 (>=", "libgl1", "fonts-dejavu-core"})
    EXPECT_NE(depends.find(wanted), std::string::npos) << wanted << " in " << depends;
}

TEST_F(DebianPackages, TheProgramIsHardenedAndItsDebugSymbolsAreInAPackageOfTheirOwn) {
  testsupport::TempDir root;
  // The echoed exit status becomes part of the output, and error messages are merged in, so a bare
  // "0" means that dpkg succeeded and printed nothing.
  ASSERT_EQ(CommandOutput("dpkg -x " + ProgramPackage().string() + " " + root.path().string() +
                          " 2>&1; echo $?"),
            "0\n");
  const std::string program = (root.path() / "usr/games/guppex").string();
  const std::string dynamic = CommandOutput("readelf -d " + program);
  EXPECT_NE(dynamic.find("BIND_NOW"), std::string::npos) << "bind-now";
  EXPECT_NE(dynamic.find("PIE"), std::string::npos) << "position-independent";
  EXPECT_NE(CommandOutput("readelf -l " + program).find("GNU_RELRO"), std::string::npos) << "relro";
  const std::string symbols = CommandOutput("readelf --dyn-syms -W " + program);
  EXPECT_NE(symbols.find("__stack_chk_fail"), std::string::npos) << "stack protector";
  // Matches fortified C library functions such as __printf_chk@GLIBC. The stack protector's
  // __stack_chk_fail cannot satisfy it, since its "_chk" is not followed by "@".
  EXPECT_NE(symbols.find("_chk@"), std::string::npos) << "fortified functions";
  EXPECT_EQ(CommandOutput("readelf -S -W " + program).find(".debug_info"), std::string::npos)
      << "stripped";
  EXPECT_FALSE(PackageFile("guppex-dbgsym_", ".deb").empty()) << "the debug symbols' package";
}

TEST_F(DebianPackages, TheInstalledGameShowsItsStartScreenAndEscapeEndsItWithZero) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "this test needs an X display";
  testsupport::TempDir root;
  // Both packages go into the same root, so the program and its data lie relative to each other as
  // they would once installed.
  for (const fs::path& deb : {ProgramPackage(), DataPackage()})
    ASSERT_EQ(CommandOutput("dpkg -x " + deb.string() + " " + root.path().string() + " 2>&1; echo $?"),
              "0\n")
        << deb;
  const std::string program = (root.path() / "usr/games/guppex").string();
  EXPECT_NE(CommandOutput(program + " --help").find("/usr/share/games/guppex"), std::string::npos)
      << "the help names the installed data folder";
  // An empty working folder, so the game cannot pick up data from the directory the tests were
  // started in.
  testsupport::TempDir elsewhere;
  // Must be in place before the child starts, because a process inherits its environment at
  // launch.
  const testsupport::ScopedEnvironment audio("SDL_AUDIODRIVER", "dummy");
  ChildProcess game(program, {}, elsewhere.path().string());
  const std::string window =
      testsupport::WaitForWindow("Guppex", 800, 600, testsupport::kPatienceMs, game.pid());
  ASSERT_FALSE(window.empty()) << "no 800 x 600 window called Guppex appeared";

  std::string seen;
  EXPECT_TRUE(testsupport::WaitForStartScreen(window, &seen)) << "the start screen: " << seen;

  // Sent only after the wait for the start screen, so that the key does not arrive while the game
  // is still loading.
  testsupport::PressKey(window, "Escape", game.pid());
  EXPECT_EQ(game.Wait(testsupport::kPatienceMs), 0);
}

}  // namespace
