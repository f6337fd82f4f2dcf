// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The scenery file reader and where its pieces go on the floor.
#include "config/Scenery.h"

#include "ModelWriter.h"
#include "assets/ModelCache.h"
#include "assets/ModelInstance.h"
#include "assets/Texture.h"
#include "config/XmlAccess.h"
#include "render/OceanFloor.h"
#include "render/SceneryField.h"
#include "support/ModelFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// One item's elements, each overridable by a case.
struct ItemText {
  // The defaults together make a valid item. Each string holds the whole element with its tags, so
  // a case can spoil the value or, with an empty string, take the element out altogether.
  std::string file = "<file>Scenery\\rock.gpx</file>";
  std::string skin = "<skin>Scenery\\Skins\\rock.dds</skin>";
  std::string density = "<density>0.0001</density>";
  std::string smallest = "<smallestScale>0.5</smallestScale>";
  std::string largest = "<largestScale>2</largestScale>";
  std::string turn = "<turn>90</turn>";
  std::string fps = "<fps>0</fps>";

  std::string Xml() const {
    return "<item>" + file + skin + density + smallest + largest + turn + fps + "</item>";
  }
};

// The seed is text so that a case can pass one out of range, such as "-1". With no items the
// result is still a complete file with a seed.
std::string SceneryXml(const std::vector<ItemText>& items, const std::string& seed = "7") {
  std::string xml = "<?xml version='1.0'?>\n<scenery><seed>" + seed + "</seed>";
  for (const ItemText& item : items) xml += item.Xml();
  return xml + "</scenery>\n";
}

// A skin that is never drawn.
struct UnusedSkin : Texture {
  // Reports success without looking at the path, so no skin file has to exist.
  bool Load(const std::string&) override { return true; }
};

// A working folder with a model and a skin that loads (any name but "missing.dds").
class SceneryFileTest : public ::testing::Test {
 protected:
  // The model is a real GPXF file on disk because reading an item opens its model; only the skins
  // are faked, through the loader.
  SceneryFileTest() {
    const std::vector<uint8_t> model = writers::EncodeGpxf(testsupport::AnimatedSquareMesh(3));
    dir_.Write("Scenery/rock.gpx", std::string(model.begin(), model.end()));
  }
  // Empties the model cache so that a later test does not get a model from this test's folder.
  ~SceneryFileTest() override { ClearModelCache(); }

  // Goes through a real file, so errors carry the file's name. A refused value gives null with the
  // reason in `refusal`; a missing one leaves as an XmlError, which is not caught here.
  std::unique_ptr<Scenery> Read(const std::string& xml, std::string* refusal) {
    dir_.Write("Scenery/test.xml", xml);
    const SceneryTextureLoader loader = [this](const std::string& path, std::string& reason) {
      // Noted before the outcome is decided, so a skin that fails to load is in the list too.
      asked_.push_back(path);
      // Both returns are cast because a lambda without a stated return type needs the same type
      // from each; a bare `&skin_` and `nullptr` would differ.
      if (path.find("missing") == std::string::npos) return static_cast<Texture*>(&skin_);
      reason = "file not found";
      return static_cast<Texture*>(nullptr);
    };
    return readXmlFile("Scenery\\test.xml",
                       [&](const XmlNode& root) { return readScenery(root, loader, refusal); });
  }

  testsupport::TempDir dir_{true};
  UnusedSkin skin_;
  std::vector<std::string> asked_;
};

TEST_F(SceneryFileTest, ReadsEveryItemWithItsModelAndSkin) {
  ItemText kelp;
  // A negative rate is within the allowed -1000 to 1000, and the turn of 360 below is the top of
  // its range, so both must be accepted.
  kelp.fps = "<fps>-6</fps>";
  kelp.turn = "<turn>360</turn>";
  std::string refusal;
  const std::unique_ptr<Scenery> scenery = Read(SceneryXml({ItemText{}, kelp}, "42"), &refusal);
  ASSERT_NE(scenery, nullptr) << refusal;
  EXPECT_EQ(scenery->seed, 42u);
  ASSERT_EQ(scenery->items.size(), 2u);
  const SceneryItem& rock = scenery->items[0];
  EXPECT_NE(rock.model, nullptr);
  EXPECT_EQ(rock.model, scenery->items[1].model);  // one model in the cache
  EXPECT_EQ(rock.texture, static_cast<Texture*>(&skin_));
  EXPECT_FLOAT_EQ(rock.density, 0.0001f);
  EXPECT_FLOAT_EQ(rock.smallestScale, 0.5f);
  EXPECT_FLOAT_EQ(rock.largestScale, 2.0f);
  EXPECT_FLOAT_EQ(rock.turn, 90.0f);
  EXPECT_FLOAT_EQ(scenery->items[1].fps, -6.0f);
  // The loader is asked once for each item, even when two items name the same skin; the model, by
  // contrast, is shared.
  EXPECT_EQ(asked_, (std::vector<std::string>{"Scenery\\Skins\\rock.dds", "Scenery\\Skins\\rock.dds"}));
}

TEST_F(SceneryFileTest, AFileWithoutItemsIsABareFloor) {
  std::string refusal;
  const std::unique_ptr<Scenery> scenery = Read(SceneryXml({}), &refusal);
  // Null means refused, so a file without items must give an object with an empty list instead.
  ASSERT_NE(scenery, nullptr);
  EXPECT_TRUE(scenery->items.empty());
}

struct Refusal {
  const char* name;
  ItemText second;  // the first item is always good
  std::string seed;
  // The complete message, compared for equality, unlike a part to search for.
  std::string why;
};

// GoogleTest finds this by the type of its argument and prints the case's name with it; without it
// a failure would show the raw bytes of the struct.
void PrintTo(const Refusal& c, std::ostream* out) { *out << c.name; }

// Takes a pointer to a member, so a table row can name the one element it replaces and leave the
// others valid.
ItemText With(std::string ItemText::*field, const std::string& text) {
  ItemText item;
  item.*field = text;
  return item;
}

// The file fixture already derives from Test, so only the parameter interface is added; it brings
// `GetParam`.
class SceneryRefusal : public SceneryFileTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SceneryRefusal, SaysWhyAndLoadsNoSkin) {
  const Refusal& c = GetParam();
  std::string refusal;
  // The bad item comes second, so the "item 2" in the messages shows that items are counted from 1
  // and that a good one before it does not hide the fault.
  EXPECT_EQ(Read(SceneryXml({ItemText{}, c.second}, c.seed), &refusal), nullptr);
  EXPECT_EQ(refusal, c.why);
  // A value out of range is found before any skin is asked for.
  if (c.why.find("must be") != std::string::npos) {
    // The first item's skin is good and still was not asked for: the ranges of all items are
    // checked before the first skin is loaded.
    EXPECT_TRUE(asked_.empty());
  }
}

// Text that is no number reads as 0, so "zero" is refused as below 0.001, while "nan" reads as a
// NaN that the range check must catch. The smallest scale stays at 0.5, which makes 0.25 too small
// for the largest. The row for a file that is no model names test.xml, the very file `Read` has
// just written, hence the `<?xm` in its message.
const Refusal kRefusals[] = {
    {"SeedNegative", {}, "-1", "seed is -1, but it must be from 0 to 2147483647"},
    {"DensityNegative", With(&ItemText::density, "<density>-0.1</density>"), "7",
     "item 2: density is -0.1, but it must be from 0 to 0.01"},
    {"DensityACarpet", With(&ItemText::density, "<density>1</density>"), "7",
     "item 2: density is 1, but it must be from 0 to 0.01"},
    {"SmallestScaleZero", With(&ItemText::smallest, "<smallestScale>zero</smallestScale>"), "7",
     "item 2: smallestScale is 0, but it must be from 0.001 to 1000"},
    {"LargestBelowSmallest", With(&ItemText::largest, "<largestScale>0.25</largestScale>"), "7",
     "item 2: largestScale is 0.25, but it must be from smallestScale (0.5) to 1000"},
    {"TurnBeyondAWhole", With(&ItemText::turn, "<turn>720</turn>"), "7",
     "item 2: turn is 720, but it must be from 0 to 360"},
    {"FpsNotANumber", With(&ItemText::fps, "<fps>nan</fps>"), "7",
     "item 2: fps is nan, but it must be from -1000 to 1000"},
    {"ModelMissing", With(&ItemText::file, "<file>Scenery\\none.gpx</file>"), "7",
     "item 2: its model Scenery\\none.gpx could not be opened"},
    {"ModelNotAModel", With(&ItemText::file, "<file>Scenery\\test.xml</file>"), "7",
     "item 2: its model Scenery\\test.xml is neither a GPXF nor an MD2 model: the file starts with "
     "\"<?xm\", not \"GPXF\""},
    {"SkinMissing", With(&ItemText::skin, "<skin>Scenery\\missing.dds</skin>"), "7",
     "item 2: its skin Scenery\\missing.dds did not load: file not found"},
};

// The generator makes the case's name part of the test's name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SceneryRefusal, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return info.param.name; });

TEST_F(SceneryFileTest, AMissingValueRaisesNamingTheFileAndPath) {
  std::string refusal;
  try {
    // The empty string removes the turn element. A missing element raises an error, where a value
    // out of range only gives null and a reason.
    Read(SceneryXml({With(&ItemText::turn, "")}), &refusal);
    // Reached only when nothing was thrown; without it the test would pass silently.
    FAIL() << "no error raised";
  } catch (const XmlError& error) {
    EXPECT_EQ(error.code(), E_POINTER);
    EXPECT_NE(std::string(error.what()).find("Scenery\\test.xml: missing "), std::string::npos)
        << error.what();
    // Only the end of the path is checked, so how the item itself is written in it stays free.
    EXPECT_NE(std::string(error.what()).find("/turn"), std::string::npos) << error.what();
  }
}

TEST_F(SceneryFileTest, LoadingNeverRaisesAndLeavesTheFloorBare) {
  // Both elements are left open. The text is 15 characters long, and the offset 14 in the expected
  // message is its last one.
  dir_.Write("Scenery/broken.xml", "<scenery><item>");
  // Well-formed but empty of values. The seed is missed first, so the message names it and not the
  // item's elements.
  dir_.Write("Scenery/short.xml", "<scenery><item></item></scenery>");
  testing::internal::CaptureStderr();
  EXPECT_EQ(loadScenery("Scenery\\broken.xml"), nullptr);
  EXPECT_EQ(loadScenery("Scenery\\short.xml"), nullptr);
  EXPECT_EQ(loadScenery("Scenery\\none.xml"), nullptr);
  const std::string errors = testing::internal::GetCapturedStderr();
  // Comparing the whole output also proves that each failed load prints exactly one line, in the
  // order of the calls.
  EXPECT_EQ(errors,
            "guppex: Scenery\\broken.xml is not well-formed XML: Start-end tags mismatch at offset 14;"
            " the floor stays bare\n"
            "guppex: Scenery\\short.xml: missing ./seed; the floor stays bare\n"
            "guppex: Scenery\\none.xml could not be opened: file not found; the floor stays bare\n");
}

// Pieces of made-up items: placement reads nothing but the numbers.
Scenery TwoItems(uint32_t seed) {
  Scenery scenery;
  scenery.seed = seed;
  SceneryItem rocks;
  // Pieces per square unit: over a square of side 1000 this gives 0.0001 x 1000000 = 100 rocks,
  // and the shells' 0.00025 gives 250.
  rocks.density = 0.0001f;
  rocks.smallestScale = 0.5f;
  rocks.largestScale = 2.0f;
  rocks.turn = 90.0f;
  SceneryItem shells = rocks;
  shells.density = 0.00025f;
  // Equal limits leave one possible scale, and a turn of 0 one possible direction, so the range
  // checks are exact for the shells.
  shells.smallestScale = shells.largestScale = 1.5f;
  shells.turn = 0.0f;
  scenery.items = {rocks, shells};
  return scenery;
}

bool SamePieces(const std::vector<SceneryPiece>& a, const std::vector<SceneryPiece>& b) {
  // Checked first, so that the loop can index both lists by the length of one.
  if (a.size() != b.size()) return false;
  // The floats are compared exactly: the same seed has to give the same values, not merely close
  // ones.
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].item != b[i].item || a[i].x != b[i].x || a[i].z != b[i].z ||
        a[i].scale != b[i].scale || a[i].turn != b[i].turn || a[i].phase != b[i].phase)
      return false;
  return true;
}

TEST(SceneryScatter, GivesEachItemItsDensityWithinItsRanges) {
  const std::vector<SceneryPiece> pieces = ScatterScenery(TwoItems(3), 1000.0f);
  ASSERT_EQ(pieces.size(), 100u + 250u);  // density x 1000²
  for (size_t i = 0; i < pieces.size(); ++i) {
    const SceneryPiece& piece = pieces[i];
    // Pieces come in the order of their items, the 100 rocks first and then the shells; the count
    // below starts at 100 for that reason.
    EXPECT_EQ(piece.item, i < 100 ? 0u : 1u);
    EXPECT_GE(piece.x, 0.0f);
    EXPECT_LT(piece.x, 1000.0f);
    EXPECT_GE(piece.z, 0.0f);
    // The far edge is left out, as it is the near edge of the next copy of the square.
    EXPECT_LT(piece.z, 1000.0f);
    EXPECT_GE(piece.scale, piece.item == 0 ? 0.5f : 1.5f);
    EXPECT_LE(piece.scale, piece.item == 0 ? 2.0f : 1.5f);
    EXPECT_GE(piece.turn, 0.0f);
    // The item's turn is in degrees and the piece's in radians: 90 degrees is just under 1.5708.
    EXPECT_LE(piece.turn, piece.item == 0 ? 1.5708f : 0.0f);
  }
  // Spread over the square, not heaped: each quarter holds about a quarter of the shells.
  int nearCorner = 0;
  for (size_t i = 100; i < pieces.size(); ++i)
    nearCorner += pieces[i].x < 500.0f && pieces[i].z < 500.0f;
  // A quarter of 250 is 62.5 and the usual spread about 7, so 41 to 84 allows roughly three times
  // that to either side.
  EXPECT_GT(nearCorner, 40);
  EXPECT_LT(nearCorner, 85);
}

TEST(SceneryScatter, TheSameSeedGivesTheSameFloorAndAnotherAnother) {
  const std::vector<SceneryPiece> first = ScatterScenery(TwoItems(3), 800.0f);
  EXPECT_TRUE(SamePieces(first, ScatterScenery(TwoItems(3), 800.0f)));
  EXPECT_FALSE(SamePieces(first, ScatterScenery(TwoItems(4), 800.0f)));
  // An item added after the others moves none of theirs.
  Scenery more = TwoItems(3);
  // The third item is a copy of the rocks, so it differs from the first only in its place in the
  // list.
  more.items.push_back(more.items.front());
  const std::vector<SceneryPiece> grown = ScatterScenery(more, 800.0f);
  // Only the front of the longer list, as long as the first one, has to match; the added item's
  // pieces follow it.
  EXPECT_TRUE(SamePieces(first, std::vector<SceneryPiece>(grown.begin(), grown.begin() + first.size())));
}

TEST(SceneryScatter, NoItemPutsDownMoreThanTheMost) {
  Scenery dense = TwoItems(1);
  dense.items.resize(1);
  // The highest density a file may give. Over a square of side 100000 it would come to 100 million
  // pieces, so the limit has to apply.
  dense.items[0].density = 0.01f;
  EXPECT_EQ(ScatterScenery(dense, 100000.0f).size(), MostPiecesPerItem);
  // Zero is a valid density and puts down nothing; there is no least number of pieces.
  dense.items[0].density = 0.0f;
  EXPECT_TRUE(ScatterScenery(dense, 100000.0f).empty());
}

TEST(SceneryScatter, NearestCopyWrapsIntoTheSquareAroundThePlayer) {
  struct Case {
    // The result lies from minus half the period up to, but not including, plus half. So 50 in 100
    // becomes -50 while -50 stays, -51 becomes 49, and 1234 loses twelve periods to give 34.
    float v, period, expected;
  } const cases[] = {{0, 100, 0},     {49, 100, 49},   {50, 100, -50}, {-50, 100, -50},
                     {-51, 100, 49},  {250, 100, -50}, {1234, 100, 34}, {-1234, 100, -34}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(NearestCopy(c.v, c.period), c.expected) << c.v << " in " << c.period;
}

// A field over a floor whose sand repeats every 75 units, as our level 1's does.
class SceneryFieldTest : public ::testing::Test {
 protected:
  // A floor of size 1500 with 20 repeats gives the 75 units for each; 130 is the depth, which the
  // pieces later show as a height of -130.
  SceneryFieldTest() : floor_(1500.0f, 20.0f, 130.0f) {
    const std::vector<uint8_t> model = writers::EncodeGpxf(testsupport::AnimatedSquareMesh(1));
    dir_.Write("rock.gpx", std::string(model.begin(), model.end()));
    scenery_ = TwoItems(9);
    // Scattering needs only the numbers, but the field holds an instance for each piece, so the
    // items get a model here.
    for (SceneryItem& item : scenery_.items) item.model = GetGpxModel("rock.gpx");
  }
  // The fields are locals of the test bodies, so they and their instances are gone before the
  // cache is emptied.
  ~SceneryFieldTest() override { ClearModelCache(); }

  std::vector<std::pair<float, float>> Spots(const SceneryField& field) const {
    std::vector<std::pair<float, float>> spots;
    // Elements 12, 13 and 14 of the matrix are the translation in x, y and z; the height in 13 is
    // checked by the tests themselves.
    for (size_t i = 0; i < field.count(); ++i)
      spots.emplace_back(field.instances()[i]->transform.matrix[12],
                         field.instances()[i]->transform.matrix[14]);
    return spots;
  }

  testsupport::TempDir dir_{true};
  OceanFloor floor_;
  Scenery scenery_;
};

TEST_F(SceneryFieldTest, ThePeriodIsWholeSandRepeatsBeyondTheFog) {
  const float period = SceneryField::PeriodFor(floor_, 1.0f);
  const float sand = 1500.0f / 20.0f;
  // The quotient must equal its own rounding, that is, be a whole number; otherwise the sand would
  // not line up where the scenery repeats.
  EXPECT_FLOAT_EQ(period / sand, std::round(period / sand));
  EXPECT_GT(period, 1000.0f);  // twice the distance where the fog leaves 1 % of a colour
  // A smaller zoom shows more of the world: the square widens.
  EXPECT_GT(SceneryField::PeriodFor(floor_, 0.5f), 1.9f * period);
}

TEST_F(SceneryFieldTest, PiecesStandOnTheFloorAroundThePlayerAndMoveWithTheSand) {
  // 1050 is 14 sand repeats of 75, a period that fits this floor.
  SceneryField field(scenery_, 1050.0f);
  ASSERT_EQ(field.count(), field.pieces().size());
  field.Arrange(floor_);
  const std::vector<std::pair<float, float>> before = Spots(field);
  for (size_t i = 0; i < field.count(); ++i) {
    EXPECT_FLOAT_EQ(field.instances()[i]->transform.matrix[13], -130.0f);
    // Half the period to either side of the player, with the upper edge left out as in
    // NearestCopy.
    EXPECT_GE(before[i].first, -525.0f);
    EXPECT_LT(before[i].first, 525.0f);
  }
  // The world moves by (30, -40) as the game moves the floor's sand by it.
  floor_.sOffset -= floor_.textureUnitsPerWorldUnit * 30.0f;
  // The two offsets have opposite signs: a move along x lowers s, a move along z raises t. Here z
  // goes by -40, so t falls.
  floor_.tOffset += floor_.textureUnitsPerWorldUnit * -40.0f;
  // The depth changes between the two calls, so Arrange has to take the height from the floor each
  // time.
  floor_.depth = 100.0f;
  field.Arrange(floor_);
  const std::vector<std::pair<float, float>> after = Spots(field);
  for (size_t i = 0; i < field.count(); ++i) {
    // The difference is wrapped because a piece may cross the edge. One at x 510 moves to 540,
    // which is shown as -510; -510 - 510 - 30 is -1050, a whole period, and so counts as 0.
    EXPECT_NEAR(NearestCopy(after[i].first - before[i].first - 30.0f, 1050.0f), 0.0f, 0.01f);
    EXPECT_NEAR(NearestCopy(after[i].second - before[i].second + 40.0f, 1050.0f), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(field.instances()[i]->transform.matrix[13], -100.0f);
  }
}

TEST_F(SceneryFieldTest, AWholePeriodSwumBringsBackTheSameFloor) {
  SceneryField field(scenery_, 1050.0f);
  field.Arrange(floor_);
  const std::vector<std::pair<float, float>> before = Spots(field);
  // 1050 units is 14 repeats of the sand: the sand and the scenery look as they did.
  floor_.sOffset -= floor_.textureUnitsPerWorldUnit * 1050.0f;
  // Two periods along z against one along x: any whole number of them must give the same floor.
  floor_.tOffset += floor_.textureUnitsPerWorldUnit * 2100.0f;
  field.Arrange(floor_);
  const std::vector<std::pair<float, float>> after = Spots(field);
  for (size_t i = 0; i < field.count(); ++i) {
    // Wrapped here too, since rounding may put a piece at the very edge on the other side of the
    // square.
    EXPECT_NEAR(NearestCopy(after[i].first - before[i].first, 1050.0f), 0.0f, 0.01f);
    EXPECT_NEAR(NearestCopy(after[i].second - before[i].second, 1050.0f), 0.0f, 0.01f);
  }
}

}  // namespace
