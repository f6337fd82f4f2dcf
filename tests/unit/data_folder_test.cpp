// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "app/DataFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

// A working folder, an installed tree beside the program (prefix/bin beside
// prefix/share/guppex) and the folder the build installs the data in (Debian's
// /usr/share/games/guppex), each with or without its game.config.
TEST(DataFolderChoice, TheWorkingFolderWinsThenTheOneBesideTheProgramThenTheInstalledOne) {
  struct Case {
    bool workingHasConfig;
    bool besideHasConfig;
    bool installedHasConfig;
    const char* expected;  // "working", "beside" or "installed"
  };
  const Case cases[] = {
      {true, true, true, "working"},
      {true, false, false, "working"},
      {false, true, true, "beside"},
      {false, true, false, "beside"},
      // A program whose tree was moved, or Debian's /usr/games beside /usr/share/games.
      {false, false, true, "installed"},
      // Nowhere to go: the working folder's missing game.config is reported as usual.
      {false, false, false, "working"},
  };
  for (const Case& c : cases) {
    testsupport::TempDir root;
    const fs::path working = root.path() / "somewhere";
    const fs::path bin = root.path() / "prefix" / "bin";
    const fs::path beside = root.path() / "prefix" / "share" / "guppex";
    const fs::path installed = root.path() / "usr" / "share" / "games" / "guppex";
    for (const fs::path& folder : {working, bin, beside, installed}) fs::create_directories(folder);
    if (c.workingHasConfig) root.Write("somewhere/game.config", "<guppex/>");
    if (c.besideHasConfig) root.Write("prefix/share/guppex/game.config", "<guppex/>");
    if (c.installedHasConfig) root.Write("usr/share/games/guppex/game.config", "<guppex/>");

    const fs::path chosen = ChooseDataFolder(working, bin, "../share/guppex", installed);
    const std::string expected = c.expected;
    const fs::path want = expected == "working" ? working : expected == "beside" ? beside : installed;
    EXPECT_TRUE(fs::equivalent(chosen, want))
        << "working folder " << (c.workingHasConfig ? "with" : "without") << ", beside the program "
        << (c.besideHasConfig ? "with" : "without") << ", installed "
        << (c.installedHasConfig ? "with" : "without") << ": chose " << chosen;
  }
}

TEST(DataFolderChoice, AFolderNamedGameConfigIsNoConfiguration) {
  testsupport::TempDir root;
  fs::create_directories(root.path() / "game.config");
  fs::create_directories(root.path() / "bin");
  root.Write("data/game.config", "<guppex/>");
  EXPECT_TRUE(fs::equivalent(
      ChooseDataFolder(root.path(), root.path() / "bin", "../data", fs::path()), root.path() / "data"));
}

TEST(DataFolderChoice, WithoutTheProgramsFolderOrTheInstalledOneTheWorkingFolderStays) {
  testsupport::TempDir root;
  EXPECT_EQ(ChooseDataFolder(root.path(), fs::path(), "../share/guppex", fs::path()), root.path());
}

// Started in a folder deleted since (mkdir d; cd d; rmdir ../d): the working folder cannot be
// read, and the search goes on to the installed one.
TEST(DataFolderChoice, AWorkingFolderThatCannotBeReadGivesWayToTheInstalledOne) {
  testsupport::TempDir root;
  fs::create_directories(root.path() / "prefix" / "bin");
  const fs::path bin = root.path() / "prefix" / "bin";
  EXPECT_EQ(ChooseDataFolder(fs::path(), bin, "../share/guppex", fs::path()), fs::path())
      << "nowhere to go";
  root.Write("prefix/share/guppex/game.config", "<guppex/>");
  EXPECT_TRUE(fs::equivalent(ChooseDataFolder(fs::path(), bin, "../share/guppex", fs::path()),
                             root.path() / "prefix" / "share" / "guppex"));
}
