#include "app/DataFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

// A working folder and an installed tree (prefix/bin beside prefix/share/guppex), each with or
// without its game.config.
TEST(DataFolderChoice, TheWorkingFolderWinsWhenItHoldsAConfigurationElseTheInstalledOne) {
  struct Case {
    bool workingHasConfig;
    bool installedHasConfig;
    const char* expected;  // "working" or "installed"
  };
  const Case cases[] = {
      {true, true, "working"},
      {true, false, "working"},
      {false, true, "installed"},
      // Nowhere to go: the working folder's missing game.config is reported as usual.
      {false, false, "working"},
  };
  for (const Case& c : cases) {
    testsupport::TempDir root;
    const fs::path working = root.path() / "somewhere";
    const fs::path bin = root.path() / "prefix" / "bin";
    const fs::path installed = root.path() / "prefix" / "share" / "guppex";
    fs::create_directories(working);
    fs::create_directories(bin);
    fs::create_directories(installed);
    if (c.workingHasConfig) root.Write("somewhere/game.config", "<guppex/>");
    if (c.installedHasConfig) root.Write("prefix/share/guppex/game.config", "<guppex/>");

    const fs::path chosen = ChooseDataFolder(working, bin, "../share/guppex");
    const fs::path expected = std::string(c.expected) == "working" ? working : installed;
    EXPECT_TRUE(fs::equivalent(chosen, expected))
        << "working folder " << (c.workingHasConfig ? "with" : "without") << ", installed "
        << (c.installedHasConfig ? "with" : "without") << ": chose " << chosen;
  }
}

TEST(DataFolderChoice, AFolderNamedGameConfigIsNoConfiguration) {
  testsupport::TempDir root;
  fs::create_directories(root.path() / "game.config");
  fs::create_directories(root.path() / "bin");
  root.Write("data/game.config", "<guppex/>");
  EXPECT_TRUE(fs::equivalent(ChooseDataFolder(root.path(), root.path() / "bin", "../data"),
                             root.path() / "data"));
}

TEST(DataFolderChoice, WithoutTheProgramsFolderTheWorkingFolderStays) {
  testsupport::TempDir root;
  EXPECT_EQ(ChooseDataFolder(root.path(), fs::path(), "../share/guppex"), root.path());
}

// Started in a folder deleted since (mkdir d; cd d; rmdir ../d): the working folder cannot be
// read, and the search goes on to the installed one.
TEST(DataFolderChoice, AWorkingFolderThatCannotBeReadGivesWayToTheInstalledOne) {
  testsupport::TempDir root;
  fs::create_directories(root.path() / "prefix" / "bin");
  const fs::path bin = root.path() / "prefix" / "bin";
  EXPECT_EQ(ChooseDataFolder(fs::path(), bin, "../share/guppex"), fs::path())
      << "nowhere to go";
  root.Write("prefix/share/guppex/game.config", "<guppex/>");
  EXPECT_TRUE(fs::equivalent(ChooseDataFolder(fs::path(), bin, "../share/guppex"),
                             root.path() / "prefix" / "share" / "guppex"));
}
