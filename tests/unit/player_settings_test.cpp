// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The player's settings file: what a broken file gives, that every setting comes back as
// written, and that the store keeps a broken file aside and writes the new settings safely.
#include "config/PlayerSettings.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileText;

// Puts `inside` into the root element as it stands, without escaping, so a caller passes finished
// XML. The version is a parameter so that one row of the table can ask for "2", which the game
// does not read.
std::string Settings(const std::string& inside, const std::string& version = "1") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings version=\"" + version + "\">\n" +
         inside + "</settings>\n";
}

struct SettingsFile {
  const char* what;
  std::string bytes;
  const char* problem;  // a part of the problem reported; "" when the file is usable
};

TEST(SettingsFile, ABrokenFileIsReportedAndGivesTheDefaults) {
  // A file that is valid as a whole, so that only the cut can spoil it. The last 20 bytes are the
  // 12 of the closing tag and its line break and 8 of the sound element, so the cut text ends
  // right after `muted=`.
  const std::string whole = Settings("<sound music=\"40\" effects=\"30\" muted=\"yes\"/>\n");
  const SettingsFile files[] = {
      {"empty", "", "is not a settings file: No document element found"},
      {"cut", whole.substr(0, whole.size() - 20), "is not a settings file"},
      {"not XML", "music=40\nmuted=yes\n", "is not a settings file"},
      {"another root", "<scores version=\"1\"/>", "its root element is <scores>"},
      {"wrong version", Settings("", "2"), "format version '2'; this game reads version 1"},
      {"no version", "<settings/>", "format version ''"},
      {"a volume above 100", Settings("<sound music=\"130\"/>"),
       "<sound> music '130' is not a whole number from 0 to 100"},
      {"a negative volume", Settings("<sound effects=\"-10\"/>"), "<sound> effects '-10'"},
      {"a volume that is no number", Settings("<sound music=\"loud\"/>"), "music 'loud'"},
      {"a flag neither yes nor no", Settings("<sound muted=\"true\"/>"),
       "<sound> muted 'true' is neither yes nor no"},
      {"a window of no width", Settings("<window width=\"0\" height=\"600\"/>"),
       "<window> width '0' is not a whole number from 1 to 16384"},
      {"a window without a height", Settings("<window width=\"800\"/>"),
       "has a width or a height but not both"},
      {"a render option without a state", Settings("<renderOption key=\"F3\"/>"),
       "<renderOption> needs both a key and a state"},
  };
  for (const SettingsFile& file : files) {
    SCOPED_TRACE(file.what);
    const SettingsFileRead read = ParsePlayerSettings(file.bytes);
    // A row holds only a part of the message, so the words around it may change; the full message
    // is printed when the part is not found.
    EXPECT_NE(read.problem.find(file.problem), std::string::npos) << read.problem;
    // The whole object is compared, so values read before the fault must not survive: the cut row
    // has music 40 and effects 30 ahead of its break.
    EXPECT_EQ(read.settings, PlayerSettings()) << "the defaults apply";
  }
}

// Elements and attributes the game does not know are ignored; a render option of a key it lacks
// is kept, so a newer game's option survives a run of this one.
TEST(SettingsFile, UnknownKeysAreIgnoredAndUnknownRenderOptionsKept) {
  const SettingsFileRead read = ParsePlayerSettings(
      Settings("<sound music=\"40\" balance=\"left\"/>\n<joystick deadZone=\"3\"/>\n"
               "<renderOption key=\"F10\" state=\"on\"/>\n"));
  // The unknown `balance` attribute and `joystick` element must not count as problems, or the
  // music volume beside them would be given up for the defaults.
  EXPECT_EQ(read.problem, "");
  EXPECT_EQ(read.settings.musicVolume, 40);
  // `at` throws when the key is missing, which fails the test, so a dropped option cannot pass for
  // an empty one.
  EXPECT_EQ(read.settings.renderOptions.at("F10"), "on");
  const std::string written = PlayerSettingsXml(read.settings);
  EXPECT_NE(written.find("key=\"F10\" state=\"on\""), std::string::npos) << written;
  // Only render options are carried over: an unknown element is gone once the settings are written
  // again.
  EXPECT_EQ(written.find("joystick"), std::string::npos) << written;
}

TEST(SettingsFile, EverySettingComesBackAsWritten) {
  PlayerSettings settings;
  settings.fullscreen = true;
  settings.width = 1024;
  settings.height = 768;
  // Zero is the lowest volume allowed and must come back as a set value, not be taken for a
  // missing one.
  settings.musicVolume = 0;
  settings.effectVolume = 70;
  settings.muted = true;
  settings.pitchInverted = true;
  // The name has the characters XML must escape (angle brackets, ampersand, quotes) and UTF-8
  // letters of two and three bytes.
  settings.playerName = "<Zo\xC3\xAB & \"\xE6\x9D\x8E\">";
  settings.renderOptions = {{"F3", "enabled"}, {"F12", "4"}, {"F6", "Vertex Arrays"}};
  const SettingsFileRead read = ParsePlayerSettings(PlayerSettingsXml(settings));
  EXPECT_EQ(read.problem, "");
  EXPECT_EQ(read.settings, settings);
  // An empty file of defaults leaves the window to game.config.
  const SettingsFileRead defaults = ParsePlayerSettings(PlayerSettingsXml(PlayerSettings()));
  EXPECT_EQ(defaults.problem, "");
  EXPECT_FALSE(defaults.settings.fullscreen.has_value());
  // An unset optional must stay unset through the file; a writer that put down a number here would
  // fix the window's size.
  EXPECT_FALSE(defaults.settings.width.has_value());
  EXPECT_EQ(defaults.settings, PlayerSettings());
}

TEST(SettingsStore, ABrokenFileIsMovedAsideAndTheDefaultsWritten) {
  testsupport::TempDir home;
  const SettingsStore store(platform::KeptFile(home.path().string(), "settings.xml"));
  const std::string broken = Settings("<sound music=\"130\"/>");
  home.Write("guppex/settings.xml", broken);
  std::string problem;
  EXPECT_EQ(store.Load(&problem), PlayerSettings());
  // Load reports what is still wrong when it returns. The broken file was moved and a good one
  // written, so the text is empty although the file was bad.
  EXPECT_EQ(problem, "") << "moved aside, it is no problem left";
  int aside = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(home.path() / "guppex")) {
    // `rfind` with position 0 tests for a prefix. The rest of the name is left open, and the newly
    // written settings.xml in the same folder is passed over.
    if (entry.path().filename().string().rfind("settings.xml.bad-", 0) != 0) continue;
    ++aside;
    EXPECT_EQ(ReadFileText(entry.path()), broken);
  }
  // None would mean that the player's file was lost, two that it was put aside twice.
  EXPECT_EQ(aside, 1);
  EXPECT_EQ(ParsePlayerSettings(ReadFileText(store.file().path())).problem, "");
  // Read again, it is the defaults without a word.
  EXPECT_EQ(store.Load(&problem), PlayerSettings());
  EXPECT_EQ(problem, "");
}

TEST(SettingsStore, SavedSettingsAreLoadedAgainAndNoFileIsTheDefaults) {
  testsupport::TempDir home;
  const SettingsStore store(platform::KeptFile(home.path().string(), "settings.xml"));
  // Filled beforehand, so the check below proves that Load clears the text and does not merely
  // leave it alone.
  std::string problem = "untouched";
  EXPECT_EQ(store.Load(&problem), PlayerSettings());
  EXPECT_EQ(problem, "");
  EXPECT_FALSE(fs::exists(store.file().path())) << "reading writes nothing";
  PlayerSettings settings;
  settings.muted = true;
  settings.renderOptions["F3"] = "enabled";
  // Stops here if nothing was written, as the load below would then have no saved file to show.
  ASSERT_TRUE(store.Save(settings).written);
  EXPECT_EQ(store.Load(&problem), settings);
  EXPECT_EQ(problem, "");
}

}  // namespace
