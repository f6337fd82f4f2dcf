// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// Fish kind files read into FishType records through the model and texture caches.
#include "assets/GpxModel.h"
#include "assets/MD2Model.h"
#include "assets/ModelCache.h"
#include "assets/Texture.h"
#include "assets/TextureCache.h"
#include "config/FishKind.h"
#include "config/GameSettings.h"
#include "config/XmlAccess.h"
#include "support/GlContext.h"
#include "support/ModelFixtures.h"
#include "support/TempDir.h"
#include "support/TextureFixtures.h"

#include "DdsWriter.h"
#include "FileWriter.h"
#include "ModelWriter.h"

#include <string>
#include <vector>

namespace {

using testsupport::SquareMesh;

// Writes fish kind files, models and skins into a temporary play folder and checks the records
// that loadFishKind, getFishKinds and getPlayerKind make from them. A test starts from a complete
// description, changes or omits what it is about, writes it below Models and loads it by its name
// in that folder. Each load makes a record of its own, while models and textures come from
// process-wide caches keyed by path. The three names here are one skin entry, in the order in
// which they are written.
struct SkinFiles {
  std::string standardtexture, detailtexture, normalmap;
};

// The elements of a fish file, each written only when its text is given.
struct FishFile {
  // The values are kept as text and go into the file unchanged. The numbers all differ, so a
  // reader that mixes up two elements is noticed.
  std::string file = "fish.gpx";
  std::string size = "1.5";
  std::string standardScaleFactor = "2";
  std::string playerScaleFactor = "0.5";
  std::string randomScaleRange = "0.25";
  std::string fps = "12";
  std::string speed = "40";
  std::vector<SkinFiles> skins = {{"a.dds", "b.dds", "c.dds"}};
  std::string omit;  // the name of one element to leave out

  // The text is inserted without escaping, so it must not hold XML special characters. An omitted
  // name disappears wherever it occurs, in every skin as well.
  std::string Element(const std::string& name, const std::string& text) const {
    if (name == omit) return "";
    return "  <" + name + ">" + text + "</" + name + ">\n";
  }

  // The enclosing fish, skins and skin elements are written directly, so omit has no effect on
  // them; without skins an empty skins element remains.
  std::string Xml() const {
    std::string xml = "<?xml version=\"1.0\"?>\n<fish>\n" + Element("file", file) +
                      Element("size", size) + Element("standardScaleFactor", standardScaleFactor) +
                      Element("playerScaleFactor", playerScaleFactor) +
                      Element("randomScaleRange", randomScaleRange) + Element("fps", fps) +
                      Element("speed", speed) + "  <skins>\n";
    for (const SkinFiles& skin : skins) {
      xml += "   <skin>\n" + Element("standardtexture", skin.standardtexture) +
             Element("detailtexture", skin.detailtexture) + Element("normalmap", skin.normalmap) +
             "   </skin>\n";
    }
    return xml + "  </skins>\n</fish>\n";
  }
};

class FishKindTest : public testsupport::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // Runs after the base class has set up the context, since clearing textures needs one, and
    // drops whatever an earlier test in the same process left behind.
    Clean();
    WriteFile("Models/fish.gpx", writers::EncodeGpxf(SquareMesh()));
    // Six names are enough for two skins without a shared file. The pictures are identical, but
    // each path gets its own cache entry.
    for (const char* skin : {"a.dds", "b.dds", "c.dds", "d.dds", "e.dds", "f.dds"}) {
      WriteFile(std::string("Models/") + skin,
                writers::EncodeDdsWithMips(testsupport::PatternImage(8, 8),
                                           writers::DdsFormat::Dxt1));
    }
  }

  void TearDown() override {
    // Must come before the base class's teardown, while the textures can still be deleted.
    Clean();
    GlTest::TearDown();
  }

  static void Clean() {
    ClearModelCache();
    ClearTextureCache();
    resetGameSettings();
  }

  // A failed ASSERT only leaves this helper; the calling test is marked as failed but carries on.
  void WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(writers::WriteBytes((dir.path() / relative).string(), bytes));
  }

  void WriteFish(const std::string& name, const FishFile& fish) {
    dir.Write("Models/" + name, fish.Xml());
  }

  // The loaders are given paths relative to the working folder, so the tests depend on that being
  // this folder.
  testsupport::TempDir dir{true};
};

TEST_F(FishKindTest, TwoSkinsGiveTwoRecordsWithAllTexturesLoaded) {
  FishFile fish;
  fish.skins = {{"a.dds", "b.dds", "c.dds"}, {"d.dds", "e.dds", "f.dds"}};
  WriteFish("fish.xml", fish);

  const std::unique_ptr<FishType> kind = loadFishKind("fish.xml");
  ASSERT_NE(kind, nullptr);
  ASSERT_EQ(kind->skinCount(), 2u);
  // One row per skin, in the same order as the textures array in the loop.
  const char* expected[2][3] = {{"a", "b", "c"}, {"d", "e", "f"}};
  for (size_t i = 0; i < 2; ++i) {
    const Skin& skin = kind->skins[i];
    const Texture* textures[3] = {skin.standardtexture, skin.detailtexture, skin.normalmap};
    for (int t = 0; t < 3; ++t) {
      ASSERT_NE(textures[t], nullptr) << "skin " << i << " texture " << t;
      EXPECT_EQ(textures[t]->fileName, std::string("Models\\") + expected[i][t] + ".dds");
      EXPECT_NE(textures[t]->textureId, 0u);
    }
  }
  // Six different files make six entries, so none was loaded twice or left out.
  EXPECT_EQ(textureCache().size(), 6u);
}

TEST_F(FishKindTest, ValuesAndModelPathAreReadAsWritten) {
  WriteFish("fish.xml", FishFile{});
  const std::unique_ptr<FishType> kind = loadFishKind("fish.xml");
  ASSERT_NE(kind, nullptr);
  EXPECT_FLOAT_EQ(kind->size, 1.5f);
  EXPECT_FLOAT_EQ(kind->standardScaleFactor, 2.0f);
  EXPECT_FLOAT_EQ(kind->playerScaleFactor, 0.5f);
  EXPECT_FLOAT_EQ(kind->randomScaleRange, 0.25f);
  EXPECT_FLOAT_EQ(kind->fps, 12.0f);
  EXPECT_FLOAT_EQ(kind->speed, 40.0f);
  ASSERT_NE(kind->model, nullptr);
  // The caches key on the path as the game writes it; only opening the file maps "\" to "/".
  EXPECT_EQ(kind->model->fileName, "Models\\fish.gpx");
  // The key holds the backslash although the file was written with a forward slash.
  EXPECT_EQ(GetModelCache().count("Models\\fish.gpx"), 1u);
}

TEST_F(FishKindTest, OneFileNamedByTwoLevelsGivesTwoRecordsSharingModelAndTextures) {
  WriteFish("prey.xml", FishFile{});
  // The levels own the records, so they must outlive the raw pointers taken below.
  LevelDesc first, second;
  first.fishes = {"prey.xml"};
  second.fishes = {"prey.xml"};

  const FishType* a = getFishKinds(first).at(0).get();
  const FishType* b = getFishKinds(second).at(0).get();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Separate records let one level's copy differ from the other's; only the model and the textures
  // behind them are shared.
  EXPECT_NE(a, b);
  EXPECT_EQ(a->model, b->model);
  EXPECT_EQ(a->skins[0].standardtexture, b->skins[0].standardtexture);
  EXPECT_EQ(a->skins[0].detailtexture, b->skins[0].detailtexture);
  EXPECT_EQ(a->skins[0].normalmap, b->skins[0].normalmap);
  // Two records together need just one model and three textures.
  EXPECT_EQ(GetModelCache().size(), 1u);
  EXPECT_EQ(textureCache().size(), 3u);
}

TEST_F(FishKindTest, FishKindsKeepOneEntryPerNameWithNoneForAMissingFile) {
  WriteFish("prey.xml", FishFile{});
  LevelDesc level;
  // The missing name sits between two good ones, to show that it keeps its place as a null entry
  // and that the kinds stay in step with the names. The repeated name gets a second record.
  level.fishes = {"prey.xml", "missing.xml", "prey.xml"};

  const std::vector<std::unique_ptr<FishType>>& kinds = getFishKinds(level);
  ASSERT_EQ(kinds.size(), 3u);
  ASSERT_NE(kinds[0], nullptr);
  EXPECT_EQ(kinds[1], nullptr);
  ASSERT_NE(kinds[2], nullptr);
  EXPECT_NE(kinds[0], kinds[2]);
  EXPECT_EQ(kinds[0]->model, kinds[2]->model);
}

TEST_F(FishKindTest, MissingPlayerFileGivesNoneAndIsAskedForAgain) {
  LevelDesc level;
  level.player = "player.xml";
  EXPECT_EQ(getPlayerKind(level), nullptr);
  // The failure is not stored in the level, which is why the call after the file appears can
  // succeed.
  EXPECT_EQ(level.playerKind, nullptr);

  WriteFish("player.xml", FishFile{});
  const FishType* kind = getPlayerKind(level);
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind, level.playerKind.get());
  // Once loaded, the level's own record is returned and the file is not read again.
  EXPECT_EQ(getPlayerKind(level), kind);
}

TEST_F(FishKindTest, EmptyFishesListGivesEmptyKindsAndASecondCallLoadsNothing) {
  LevelDesc level;
  // Held by reference so that the second call can be compared by address.
  std::vector<std::unique_ptr<FishType>>& kinds = getFishKinds(level);
  EXPECT_TRUE(kinds.empty());
  // The optional tells kinds that were read and came out empty from kinds not read yet.
  ASSERT_TRUE(level.fishKinds.has_value());

  // A name added afterwards is not loaded: the kinds are read once per level.
  WriteFish("prey.xml", FishFile{});
  level.fishes.push_back("prey.xml");
  EXPECT_EQ(&getFishKinds(level), &kinds);
  EXPECT_TRUE(kinds.empty());
  EXPECT_TRUE(GetModelCache().empty());
  EXPECT_TRUE(textureCache().empty());
}

TEST_F(FishKindTest, TheLoaderThatTakesTheFileDecidesTheClassWhateverTheExtension) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    // The class expected from the content: MD2Model when true, GpxModel when false.
    bool md2;
  };
  // The names mislead on purpose: MD2 bytes behind .txt, GPXF bytes behind .md2.gpx or no
  // extension at all. Each name is different, so no case gets an earlier case's model from the
  // cache.
  const Case cases[] = {
      {"fish.md2", writers::EncodeMd2(SquareMesh(), 64, 64), true},
      {"fish.gpx.txt", writers::EncodeMd2(SquareMesh(), 64, 64), true},
      {"fish.md2.gpx", writers::EncodeGpxf(SquareMesh()), false},
      {"fish", writers::EncodeGpxf(SquareMesh()), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(std::string("Models/") + c.name, c.bytes);
    FishFile fish;
    fish.file = c.name;
    WriteFish("fish.xml", fish);
    const std::unique_ptr<FishType> kind = loadFishKind("fish.xml");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(dynamic_cast<MD2Model*>(kind->model) != nullptr, c.md2);
    EXPECT_EQ(dynamic_cast<GpxModel*>(kind->model) != nullptr, !c.md2);
  }
}

TEST_F(FishKindTest, AModelNeitherLoaderTakesGivesNoneAndNothingFurtherIsRead) {
  // The right magic, but only 8 bytes where the header needs 28.
  WriteFile("Models/broken.gpx", {'G', 'P', 'X', 'F', 2, 0, 0, 0});
  FishFile fish;
  fish.file = "broken.gpx";
  fish.omit = "size";  // not read, so not missed
  WriteFish("fish.xml", fish);
  // Null instead of an XmlError shows that the model is loaded first: the missing size would raise
  // if it were read.
  EXPECT_EQ(loadFishKind("fish.xml"), nullptr);
  EXPECT_TRUE(GetModelCache().empty());
  EXPECT_TRUE(textureCache().empty());
}

TEST_F(FishKindTest, AMissingElementRaisesEPointerNamingFileAndPath) {
  // The last three names are inside a skin, so the check covers nested elements as well as direct
  // children.
  for (const char* element : {"file", "size", "standardScaleFactor", "playerScaleFactor",
                              "randomScaleRange", "fps", "speed", "standardtexture",
                              "detailtexture", "normalmap"}) {
    SCOPED_TRACE(element);
    FishFile fish;
    fish.omit = element;
    WriteFish("fish.xml", fish);
    try {
      loadFishKind("fish.xml");
      // Reached only when the load returns normally.
      ADD_FAILURE() << "no error raised";
    } catch (const XmlError& error) {
      EXPECT_EQ(error.code(), E_POINTER);
      const std::string text = error.what();
      // The message names the file by its path with the backslash, not by the short name passed
      // in.
      EXPECT_NE(text.find("Models\\fish.xml"), std::string::npos) << text;
      EXPECT_NE(text.find(element), std::string::npos) << text;
    }
  }
}

TEST_F(FishKindTest, ASkinTextureThatDoesNotLoadLeavesItsFieldNullAndTheKindLoads) {
  // A model under a .dds name: the file opens, and its content is what gets refused.
  WriteFile("Models/notdds.dds", writers::EncodeGpxf(SquareMesh()));
  FishFile fish;
  fish.skins = {{"a.dds", "missing.dds", "notdds.dds"}};
  WriteFish("fish.xml", fish);

  const std::unique_ptr<FishType> kind = loadFishKind("fish.xml");
  ASSERT_NE(kind, nullptr);
  ASSERT_EQ(kind->skinCount(), 1u);
  EXPECT_NE(kind->skins[0].standardtexture, nullptr);
  EXPECT_EQ(kind->skins[0].detailtexture, nullptr);
  EXPECT_EQ(kind->skins[0].normalmap, nullptr);
  // Only a.dds is cached; neither failed texture leaves an entry.
  EXPECT_EQ(textureCache().size(), 1u);
}

TEST_F(FishKindTest, WhatDidNotLoadIsNamedOnStandardErrorWithTheReason) {
  WriteFile("Models/broken.gpx", {'G', 'P', 'X', 'F', 2, 0, 0, 0});
  WriteFile("Models/notdds.dds", writers::EncodeGpxf(SquareMesh()));
  // The fish element is never closed, so parsing fails before any value is read.
  dir.Write("Models/malformed.xml", "<fish><file>fish.gpx</file>");
  FishFile missingModel;
  missingModel.file = "nowhere.gpx";
  WriteFish("missingmodel.xml", missingModel);
  FishFile brokenModel;
  brokenModel.file = "broken.gpx";
  WriteFish("brokenmodel.xml", brokenModel);
  FishFile badSkins;
  // One bad texture in each skin, at different places, so the messages must give both the skin's
  // number, counted from 1, and the element.
  badSkins.skins = {{"a.dds", "missing.dds", "a.dds"}, {"d.dds", "e.dds", "notdds.dds"}};
  WriteFish("badskins.xml", badSkins);
  struct Case {
    const char* name;
    // Bad skins still give a kind; the other cases give none.
    bool loads;
    std::string failure;  // what the caller is told; the start of it for a parser message
    std::string lines;    // standard error
  };
  const Case cases[] = {
      {"gone.xml", false, "Models\\gone.xml could not be opened: file not found",
       "guppex: Models\\gone.xml could not be opened: file not found\n"},
      {"malformed.xml", false, "Models\\malformed.xml is not well-formed XML: ", ""},
      {"missingmodel.xml", false,
       "Models\\missingmodel.xml: its model Models\\nowhere.gpx could not be opened",
       "guppex: Models\\missingmodel.xml: its model Models\\nowhere.gpx could not be opened\n"},
      {"brokenmodel.xml", false,
       "Models\\brokenmodel.xml: its model Models\\broken.gpx is neither a GPXF nor an MD2 model",
       "guppex: Models\\brokenmodel.xml: its model Models\\broken.gpx is neither a GPXF nor an "
       "MD2 model: truncated header: 8 of 28 bytes\n"},
      {"badskins.xml", true, "",
       "guppex: Models\\badskins.xml: skin 1: detailtexture Models\\missing.dds did not load: "
       "file not found\n"
       "guppex: Models\\badskins.xml: skin 2: normalmap Models\\notdds.dds did not load: DDS "
       "refused: the file starts with \"GPXF\", not \"DDS \"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A load that fails has to replace this text, or the comparison with the expected start fails.
    std::string failure = "unchanged";
    testing::internal::CaptureStderr();
    const std::unique_ptr<FishType> kind = loadFishKind(c.name, &failure);
    const std::string lines = testing::internal::GetCapturedStderr();
    EXPECT_EQ(kind != nullptr, c.loads);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(failure.rfind(c.failure, 0), 0u) << failure;
    // No listed lines marks the malformed file, whose parser wording is not fixed here; the
    // expected output is then built from the reported failure.
    if (c.lines.empty())
      EXPECT_EQ(lines, "guppex: " + failure + "\n");
    else
      EXPECT_EQ(lines, c.lines);
  }
}

TEST_F(FishKindTest, AFileWithoutSkinsLoadsWithNoSkin) {
  FishFile fish;
  fish.skins = {};
  WriteFish("fish.xml", fish);
  const std::unique_ptr<FishType> kind = loadFishKind("fish.xml");
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->skinCount(), 0u);
}

TEST_F(FishKindTest, NamesLongerThanTheOldPathBufferAreKeptWhole) {
  // 300 characters inside the Models folder, in two folder levels so no one name is too long.
  const std::string folder(200, 'd');
  // 200 + 1 + 91 + 4 characters make 296; the fish name below comes to 300 in the same way.
  const std::string model = folder + "/" + std::string(91, 'm') + ".gpx";
  const std::string fishName = folder + "/" + std::string(95, 'f') + ".xml";
  ASSERT_EQ(model.size(), 296u);
  WriteFile("Models/" + model, writers::EncodeGpxf(SquareMesh()));
  FishFile fish;
  fish.file = model;
  WriteFish(fishName, fish);

  const std::unique_ptr<FishType> kind = loadFishKind(fishName);
  ASSERT_NE(kind, nullptr);
  // Only the separator after Models is a backslash; the slash inside the given name is kept as it
  // was written.
  EXPECT_EQ(kind->model->fileName, "Models\\" + model);
}

}  // namespace
