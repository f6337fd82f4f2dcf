// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "config/GameSettings.h"
#include "support/NumberWalk.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using testsupport::kNumberWalk;
using testsupport::kNumberWalkLength;
using testsupport::NumberWalk;
using testsupport::TempDir;

namespace {

// Writes small game.config files and checks what the loader makes of them. A case joins sound
// pieces of XML, spoils or replaces one, writes the file and loads it through loadGameSettings,
// which reads the file at every call, or gameSettings, which keeps what it loaded. Failures come
// back in two ways: a missing node raises XmlError, while an unreadable file, a file without
// levels or a number out of range gives null and a sentence in gameSettingsFailure. The kept
// settings live outside the fixture, so they must be reset between cases and before a changed file
// is read through gameSettings.
const char* const kConfig =
    "<config><resolution width='800' height='600'/><fullscreen>0</fullscreen></config>";

// The elements of one level element, each overridable by a test.
struct LevelText {
  // Present but empty, which loads as no texture at all.
  std::string introTexture = "<introTexture></introTexture>";
  std::string player = "<player>guppy.xml</player>";
  std::string fishes = "<fishes><fish>minnow.xml</fish><fish>pike.xml</fish></fishes>";
  // The loader looks up maxVisisbleFishes in exactly this spelling. With the usual spelling the
  // level counts as incomplete and loading raises the missing-node error.
  std::string values =
      "<oceanHeight>300</oceanHeight><maxFeed>2000</maxFeed><scaleFactor>1.5</scaleFactor>"
      "<maxVisisbleFishes>10</maxVisisbleFishes><foodRatio>0.6</foodRatio>"
      "<backgroundmusic>Audio\\music1.ogg</backgroundmusic>";

  // The parts are joined as they are, without escaping, so a test can leave an element out, repeat
  // it or add further ones by changing the strings.
  std::string Xml() const { return "<level>" + introTexture + player + fishes + values + "</level>"; }
};

// Both arguments are whole elements and may be empty: an empty config gives a game element without
// config, which the missing-value tests use.
std::string GameConfig(const std::string& config, const std::string& levels) {
  return "<?xml version='1.0'?>\n<game>" + config + levels + "</game>\n";
}

std::string OneLevel(const LevelText& level = {}) { return "<levels>" + level.Xml() + "</levels>"; }

// Every case starts in an empty working directory with no settings held.
class GameSettingsTest : public ::testing::Test {
 protected:
  // Settings left by an earlier test would be handed out again without a look at this test's file.
  // The member dir_ is built before this body runs.
  GameSettingsTest() { resetGameSettings(); }
  // The destructor body runs before dir_ is destroyed, so the settings are dropped while the
  // directory still exists.
  ~GameSettingsTest() override { resetGameSettings(); }

  // May be called several times in one test; a later text replaces the earlier file.
  void WriteConfig(const std::string& text) { dir_.Write("game.config", text); }

  // FailureOf writes game.config by its bare name, so it depends on this directory being the
  // working directory.
  TempDir dir_{true};
};

// The text of the E_POINTER error that loading raises; empty when it raises nothing.
std::string MissingNodeError() {
  try {
    // The result is dropped, so a file refused with a null result also ends in the empty string.
    // Callers therefore compare the returned text with a message and not just with empty.
    loadGameSettings();
  } catch (const XmlError& e) {
    // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns a string.
    EXPECT_EQ(e.code(), E_POINTER);
    return e.what();
  }
  return {};
}

}  // namespace

TEST_F(GameSettingsTest, MinimalFileGivesOneLevelWithEveryValue) {
  WriteConfig(GameConfig(kConfig, OneLevel()));
  const GameSettings* settings = gameSettings();
  // Stops here on null, since the lines below dereference the pointer; the failure text then tells
  // why the load was refused.
  ASSERT_NE(settings, nullptr) << gameSettingsFailure();
  EXPECT_EQ(settings->width, 800);
  EXPECT_EQ(settings->height, 600);
  EXPECT_FALSE(settings->fullscreen);
  ASSERT_EQ(settings->levels.size(), 1u);
  const LevelDesc& level = *settings->levels[0];
  EXPECT_FALSE(level.introTexture.has_value());
  EXPECT_EQ(level.player, "guppy.xml");
  EXPECT_EQ(level.fishes, (std::vector<std::string>{"minnow.xml", "pike.xml"}));
  // 300, 2000 and 1.5 are exact as floats but 0.6 is not, so the float fields are compared within
  // a few units in the last place.
  EXPECT_FLOAT_EQ(level.oceanHeight, 300.0f);
  EXPECT_FLOAT_EQ(level.maxFeed, 2000.0f);
  EXPECT_FLOAT_EQ(level.scaleFactor, 1.5f);
  EXPECT_EQ(level.maxVisisbleFishes, 10);
  EXPECT_FLOAT_EQ(level.foodRatio, 0.6f);
  EXPECT_EQ(level.backgroundmusic, "Audio\\music1.ogg");
  // Loading fills in what the file says and no more: the picture, the player kind and the fish
  // kinds are still unset afterwards.
  EXPECT_EQ(level.introPicture.get(), nullptr);
  EXPECT_EQ(level.playerKind, nullptr);
  EXPECT_FALSE(level.fishKinds.has_value());
  EXPECT_EQ(gameSettingsFailure(), "");
}

TEST_F(GameSettingsTest, FullscreenIsTrueOnlyAboveZero) {
  struct Case {
    const char* text;
    bool fullscreen;
  };
  // The number is read as an integer and compared with zero, so 2 is true and -1 false. Empty text
  // and "yes" have no leading digits, read as 0 and give false without an error.
  const Case cases[] = {{"1", true}, {"2", true}, {"0", false}, {"-1", false}, {"", false}, {"yes", false}};
  for (const Case& c : cases) {
    WriteConfig(GameConfig(std::string("<config><resolution width='1' height='2'/><fullscreen>") +
                               c.text + "</fullscreen></config>",
                           OneLevel()));
    // loadGameSettings reads the file anew in every round; gameSettings would keep returning the
    // settings of the first row.
    const auto settings = loadGameSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->fullscreen, c.fullscreen) << '"' << c.text << '"';
  }
}

TEST_F(GameSettingsTest, OnlyTheFirstFullscreenElementCounts) {
  // The first element says 1 and both later ones, a sibling and one in a second config, say 0. A
  // loader that took the last one in either place would give false.
  WriteConfig(GameConfig(
      "<config><resolution width='1' height='2'/><fullscreen>1</fullscreen>"
      "<fullscreen>0</fullscreen></config><config><fullscreen>0</fullscreen></config>",
      OneLevel()));
  const auto settings = loadGameSettings();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->fullscreen);
}

TEST_F(GameSettingsTest, IntroTextureIsNoneWhenEmptyElseItsText) {
  struct Case {
    const char* element;
    std::optional<std::string> introTexture;
  };
  // Blank text counts as empty, just as the two spellings of an empty element do. Other text is
  // kept as written, backslash included.
  const Case cases[] = {
      {"<introTexture></introTexture>", std::nullopt},
      {"<introTexture/>", std::nullopt},
      {"<introTexture>  </introTexture>", std::nullopt},
      {"<introTexture>Pictures\\level1.png</introTexture>", "Pictures\\level1.png"},
  };
  for (const Case& c : cases) {
    LevelText level;
    level.introTexture = c.element;
    WriteConfig(GameConfig(kConfig, OneLevel(level)));
    const auto settings = loadGameSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->levels[0]->introTexture, c.introTexture) << c.element;
  }
}

TEST_F(GameSettingsTest, SceneryAndFogColourAreOptional) {
  struct Case {
    const char* elements;
    std::optional<std::string> scenery;
    std::optional<std::array<float, 3>> fog;
    const char* failure;  // empty: taken
  };
  // The accepted colour uses 0, 0.5 and 1, which are exact as floats, so the arrays can be
  // compared with plain equality. It also covers both ends of the range.
  const Case cases[] = {
      {"", std::nullopt, std::nullopt, ""},
      {"<scenery></scenery>", std::nullopt, std::nullopt, ""},
      {"<scenery>Scenery\\coral.xml</scenery>", "Scenery\\coral.xml", std::nullopt, ""},
      {"<fogColour red='0' green='0.5' blue='1'/>", std::nullopt,
       std::array<float, 3>{0.0f, 0.5f, 1.0f}, ""},
      {"<fogColour red='0.2' green='1.5' blue='0'/>", std::nullopt, std::nullopt,
       "game.config, level 1: fogColour green is 1.5, but it must be from 0 to 1."},
      {"<fogColour red='-0.1' green='0' blue='0'/>", std::nullopt, std::nullopt,
       "game.config, level 1: fogColour red is -0.1, but it must be from 0 to 1."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elements);
    LevelText level;
    // Appended to the sound values, so the level stays complete and the added element alone
    // decides the outcome.
    level.values += c.elements;
    WriteConfig(GameConfig(kConfig, OneLevel(level)));
    const auto settings = loadGameSettings();
    EXPECT_EQ(gameSettingsFailure(), c.failure);
    // A refused row has no settings to look at; its failure text was the whole check.
    if (*c.failure) continue;
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->levels[0]->scenery, c.scenery);
    EXPECT_EQ(settings->levels[0]->fogColour, c.fog);
  }
  // A colour without all three channels is a missing value, as any other.
  LevelText level;
  // Red and green are in range, so the error can come from the absent blue alone. It is raised as
  // a missing node, not reported as a range failure.
  level.values += "<fogColour red='0' green='0'/>";
  WriteConfig(GameConfig(kConfig, OneLevel(level)));
  EXPECT_NE(MissingNodeError().find("fogColour/@blue"), std::string::npos);
}

TEST_F(GameSettingsTest, LevelWithoutFishStillLoads) {
  // No fishes element and one without children both mean an empty list, not a missing value.
  for (const char* fishes : {"", "<fishes></fishes>"}) {
    LevelText level;
    level.fishes = fishes;
    WriteConfig(GameConfig(kConfig, OneLevel(level)));
    const auto settings = loadGameSettings();
    ASSERT_NE(settings, nullptr) << '"' << fishes << '"';
    EXPECT_TRUE(settings->levels[0]->fishes.empty());
  }
}

TEST_F(GameSettingsTest, LevelsKeepDocumentOrderAcrossLevelsElements) {
  // Two levels go into the first levels element and one into the second, so the third must land at
  // index 2: numbering runs on and does not restart per element.
  LevelText first, second, third;
  first.player = "<player>one.xml</player>";
  second.player = "<player>two.xml</player>";
  third.player = "<player>three.xml</player>";
  WriteConfig(GameConfig(kConfig, "<levels>" + first.Xml() + second.Xml() + "</levels><levels>" +
                                      third.Xml() + "</levels>"));
  const auto settings = loadGameSettings();
  ASSERT_NE(settings, nullptr);
  ASSERT_EQ(settings->levels.size(), 3u);
  EXPECT_EQ(settings->levels[0]->player, "one.xml");
  EXPECT_EQ(settings->levels[1]->player, "two.xml");
  EXPECT_EQ(settings->levels[2]->player, "three.xml");
}

TEST_F(GameSettingsTest, LongStringsAreKeptWhole) {
  // 6 + 400 + 4 = 410 characters, so a read through a buffer of 256 would cut the text and fail
  // the comparison.
  const std::string music = "Audio\\" + std::string(400, 'x') + ".ogg";
  LevelText level;
  level.values = "<oceanHeight>1</oceanHeight><maxFeed>1</maxFeed><scaleFactor>1</scaleFactor>"
                 "<maxVisisbleFishes>1</maxVisisbleFishes><foodRatio>1</foodRatio>"
                 "<backgroundmusic>" + music + "</backgroundmusic>";
  WriteConfig(GameConfig(kConfig, OneLevel(level)));
  const auto settings = loadGameSettings();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->levels[0]->backgroundmusic, music);
}

TEST_F(GameSettingsTest, MissingValueRaisesEPointerNamingFileAndPath) {
  // Only the width attribute is absent here; the elements leading to it exist.
  WriteConfig(GameConfig("<config><resolution height='600'/><fullscreen>0</fullscreen></config>",
                         OneLevel()));
  EXPECT_EQ(MissingNodeError(), "game.config: missing ./config/resolution/@width");

  // With no config at all the error still gives the full path of the value wanted, not the first
  // part of it that is absent.
  WriteConfig(GameConfig("", OneLevel()));
  EXPECT_EQ(MissingNodeError(), "game.config: missing ./config/resolution/@width");

  LevelText misspelt;
  misspelt.values = "<oceanHeight>1</oceanHeight><maxFeed>1</maxFeed><scaleFactor>1</scaleFactor>"
                    "<maxVisibleFishes>1</maxVisibleFishes><foodRatio>1</foodRatio>"
                    "<backgroundmusic>m.ogg</backgroundmusic>";
  // The first level is sound, so the 2 in the expected path shows that levels are counted from 1
  // over the whole file.
  WriteConfig(GameConfig(kConfig, "<levels>" + LevelText().Xml() + misspelt.Xml() + "</levels>"));
  EXPECT_EQ(MissingNodeError(), "game.config: missing (./levels/level)[2]/maxVisisbleFishes");
}

TEST_F(GameSettingsTest, RaisedErrorLeavesTheAccessorEmpty) {
  WriteConfig(GameConfig("", OneLevel()));
  // The error passes through gameSettings with nothing kept, so the next call reads the corrected
  // file without a reset in between.
  EXPECT_THROW(gameSettings(), XmlError);
  WriteConfig(GameConfig(kConfig, OneLevel()));
  EXPECT_NE(gameSettings(), nullptr);
}

TEST_F(GameSettingsTest, FileWithoutLevelGivesNoSettings) {
  // The second element is a level directly under game; levels count only inside a levels element,
  // so the file still has none.
  WriteConfig(GameConfig(kConfig, "<levels></levels><level/>"));
  EXPECT_EQ(gameSettings(), nullptr);
  EXPECT_EQ(gameSettingsFailure(), "game.config names no level");
}

TEST_F(GameSettingsTest, MissingFileGivesNoneAndTheAccessorTriesAgain) {
  EXPECT_EQ(gameSettings(), nullptr);
  EXPECT_EQ(gameSettingsFailure(), "game.config could not be opened: file not found");

  // No reset here: a failed load is not remembered, and the next call finds the new file and
  // clears the failure text.
  WriteConfig(GameConfig(kConfig, OneLevel()));
  const GameSettings* settings = gameSettings();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(gameSettingsFailure(), "");

  // Once held, the settings serve the whole run: the file is not read again.
  WriteConfig("not xml");
  // The same pointer, not just equal contents. Reading the file again would have given null, as
  // its text is no longer XML.
  EXPECT_EQ(gameSettings(), settings);
}

namespace {

// A level's values with the text of one element replaced, when they hold it.
std::string WithValue(std::string values, const std::string& element, const std::string& text) {
  const std::string open = "<" + element + ">";
  // The search includes both brackets, so a name matches a whole opening tag. Names without such a
  // tag, like width, leave the values unchanged, and ConfigWith relies on that.
  const size_t start = values.find(open);
  if (start == std::string::npos) return values;
  const size_t from = start + open.size();
  // Replaces everything up to the next tag. In <foodRatio>0.6</foodRatio> the opening tag takes 11
  // characters, and the 3 after it, "0.6", give way to the new text.
  return values.replace(from, values.find('<', from) - from, text);
}

bool InResolution(const std::string& element) { return element == "width" || element == "height"; }

// game.config with one element's text replaced: an attribute of resolution, fullscreen, or a
// value of the second of two levels (so that the level is named), the rest sound.
std::string ConfigWith(const std::string& element, const std::string& text) {
  std::string width = "800", height = "600", fullscreen = "0";
  if (element == "width") width = text;
  if (element == "height") height = text;
  if (element == "fullscreen") fullscreen = text;
  LevelText second;
  // Does nothing when element is width, height or fullscreen, so one place in the file changes per
  // call. The first level stays at its defaults.
  second.values = WithValue(second.values, element, text);
  return GameConfig("<config><resolution width='" + width + "' height='" + height +
                        "'/><fullscreen>" + fullscreen + "</fullscreen></config>",
                    "<levels>" + LevelText{}.Xml() + second.Xml() + "</levels>");
}

// Loads game.config as text gives it: the failure, empty when the settings came.
std::string FailureOf(const std::string& config) {
  // Needed before every load, because gameSettings would otherwise return the settings kept from
  // the previous text.
  resetGameSettings();
  // The stream is a temporary that closes at the end of this statement, so the text is in the file
  // before gameSettings reads it.
  std::ofstream("game.config") << config;
  const GameSettings* settings = gameSettings();
  // Null settings and a failure text must come together: neither a silent null nor a text beside
  // valid settings passes.
  EXPECT_EQ(settings == nullptr, !gameSettingsFailure().empty());
  return gameSettingsFailure();
}

}  // namespace

TEST_F(GameSettingsTest, EveryNumberIsWalkedThroughTheTextsThatCanOnlyBeMistakes) {
  // Integers are read up to the first character that is no digit (nan is 0, 1e308 is 1) and
  // saturate; floats are read whole and narrowed (1e308 is inf, 1e-45 the smallest float).
  const NumberWalk walks[] = {
      {"width", "from 1 to 16384", {"0", "0", "-1", "0", "0", "0", nullptr, nullptr, "2147483647"}},
      {"height", "from 1 to 16384", {"0", "0", "-1", "0", "0", "0", nullptr, nullptr, "2147483647"}},
      {"fullscreen", "", {}},
      {"oceanHeight", "from 0 to 100000",
       {nullptr, nullptr, "-1", "nan", "inf", "-inf", nullptr, "inf", "99999997952"}},
      {"maxFeed", "from 0 to 100000000",
       {nullptr, nullptr, "-1", "nan", "inf", "-inf", nullptr, "inf", "99999997952"}},
      {"scaleFactor", "from 0.001 to 1000",
       {"0", "-0", "-1", "nan", "inf", "-inf", "1.4013e-45", "inf", "99999997952"}},
      {"maxVisisbleFishes", "from 0 to 100000",
       {nullptr, nullptr, "-1", nullptr, nullptr, nullptr, nullptr, nullptr, "2147483647"}},
      {"foodRatio", "from 0 to 1",
       {nullptr, nullptr, "-1", "nan", "inf", "-inf", nullptr, "inf", "99999997952"}},
  };
  for (const NumberWalk& walk : walks) {
    const std::string where = InResolution(walk.element) ? "resolution" : "level 2";
    for (size_t i = 0; i < kNumberWalkLength; ++i) {
      SCOPED_TRACE(std::string(walk.element) + " " + kNumberWalk[i]);
      // For foodRatio read as inf this gives "game.config, level 2: foodRatio is inf, but it must
      // be from 0 to 1."
      const std::string expected =
          walk.read[i] ? "game.config, " + where + ": " + walk.element + " is " + walk.read[i] +
                             ", but it must be " + walk.range + "."
                       : "";
      EXPECT_EQ(FailureOf(ConfigWith(walk.element, kNumberWalk[i])), expected);
    }
  }
}

TEST_F(GameSettingsTest, EachRangeTakesItsEndsAndRefusesJustBeyond) {
  struct Case {
    const char* element;
    const char* text;
    const char* failure;  // empty: taken
  };
  // Integers go one past the end, but maxFeed jumps to 1.5e8: near 1e8 floats lie 8 apart, so
  // 100000001 would narrow to 100000000 and be accepted. The word "big" reads as 0 and is refused
  // by the range, not as bad text.
  const Case cases[] = {
      {"width", "16384", ""},
      {"height", "1", ""},
      {"width", "16385",
       "game.config, resolution: width is 16385, but it must be from 1 to 16384."},
      {"height", "-5", "game.config, resolution: height is -5, but it must be from 1 to 16384."},
      {"oceanHeight", "100000", ""},
      {"oceanHeight", "100001",
       "game.config, level 2: oceanHeight is 100001, but it must be from 0 to 100000."},
      {"maxFeed", "1e8", ""},
      {"maxFeed", "1.5e8",
       "game.config, level 2: maxFeed is 150000000, but it must be from 0 to 100000000."},
      {"scaleFactor", "0.001", ""},
      {"scaleFactor", "1000", ""},
      {"scaleFactor", "0.0009",
       "game.config, level 2: scaleFactor is 0.0009, but it must be from 0.001 to 1000."},
      {"scaleFactor", "1000.5",
       "game.config, level 2: scaleFactor is 1000.5, but it must be from 0.001 to 1000."},
      {"scaleFactor", "-0.5",
       "game.config, level 2: scaleFactor is -0.5, but it must be from 0.001 to 1000."},
      {"scaleFactor", "big",
       "game.config, level 2: scaleFactor is 0, but it must be from 0.001 to 1000."},
      {"maxVisisbleFishes", "100000", ""},
      {"maxVisisbleFishes", "100001",
       "game.config, level 2: maxVisisbleFishes is 100001, but it must be from 0 to 100000."},
      {"foodRatio", "1", ""},
      {"foodRatio", "1.01",
       "game.config, level 2: foodRatio is 1.01, but it must be from 0 to 1."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.element) + " " + c.text);
    EXPECT_EQ(FailureOf(ConfigWith(c.element, c.text)), c.failure);
  }
}

TEST_F(GameSettingsTest, TheFirstMistakeIsNamedResolutionFirstThenLevelByLevelInReadingOrder) {
  LevelText first, second;
  // Level 1 has two mistakes. scaleFactor stands before foodRatio in the reading order, so it is
  // the one named, and the bad oceanHeight of level 2 stays unmentioned.
  first.values = WithValue(WithValue(first.values, "foodRatio", "2"), "scaleFactor", "0");
  second.values = WithValue(second.values, "oceanHeight", "-1");
  const std::string levels = "<levels>" + first.Xml() + second.Xml() + "</levels>";
  EXPECT_EQ(FailureOf(GameConfig(kConfig, levels)),
            "game.config, level 1: scaleFactor is 0, but it must be from 0.001 to 1000.");
  // The levels are still wrong, yet the resolution is checked before them, and width before
  // height.
  EXPECT_EQ(FailureOf(GameConfig("<config><resolution width='0' height='0'/><fullscreen>0"
                                 "</fullscreen></config>",
                                 levels)),
            "game.config, resolution: width is 0, but it must be from 1 to 16384.");
}

TEST_F(GameSettingsTest, MalformedFileGivesNoneWithTheParserReason) {
  // The resolution element is left open, so the closing config tag does not match it.
  WriteConfig("<game><config><resolution width='800' height='600'></config></game>");
  EXPECT_EQ(gameSettings(), nullptr);
  const std::string& failure = gameSettingsFailure();
  // rfind from position 0 can match only at the very start, so this is a test for the prefix. The
  // parser's own reason follows it and is not compared.
  EXPECT_EQ(failure.rfind("game.config is not well-formed XML: ", 0), 0u) << failure;
  EXPECT_NE(failure.find(" at offset "), std::string::npos) << failure;
}
