// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// Fish design files as the generator and guppex-fishmaker read them: what a file says arrives
// in the design to the bit, every broken file is named with its line, element and value, and a
// folder of designs gives its kinds in order of size or says what is wrong with it.
#include "support/TempDir.h"

#include "fish/DesignFile.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

using datagen::DesignReading;
using datagen::ParseFishDesign;

// A small design with a line of its own for each part a broken file changes.
const char* const kDesign =
    "<fishDesign version=\"1\" name=\"minnow\" model=\"gpxf\">\n"              // line 1
    "  <kind size=\"0.5\" speed=\"30\"/>\n"                                     // 2
    "  <body halfHeight=\"0.1\" thickestAt=\"0.35\"/>\n"                        // 3
    "  <medianFin cell=\"dorsal\" start=\"0.3\" end=\"0.5\"/>\n"                // 4
    "  <swim frames=\"12\" vertical=\"no\"/>\n"                                 // 5
    "  <skin name=\"minnow\" format=\"dxt1\" iris=\"#c0a040\">\n"               // 6
    "    <body back=\"#304050\" flank=\"#8090a0\" belly=\"#f0f0f0\">\n"         // 7
    "      <blend colour=\"#102030\">\n"                                        // 8
    "        <spots perLength=\"12\" radius=\"0.3\" seed=\"4\"/>\n"             // 9
    "        <rise along=\"s\" from=\"0.2\" to=\"0.3\"/>\n"                     // 10
    "        <amount value=\"0.7\"/>\n"                                         // 11
    "      </blend>\n"                                                          // 12
    "      <grain strength=\"0.1\" scale=\"6\" seed=\"3\"/>\n"                  // 13
    "    </body>\n"                                                             // 14
    "    <tailFin root=\"#404040\" rayCount=\"14\"/>\n"                         // 15
    "  </skin>\n"                                                               // 16
    "</fishDesign>\n";

// The design with the first `from` replaced by `to`.
std::string With(const std::string& from, const std::string& to) {
  // Only the first match is changed. "minnow" stands in the design twice, as the kind's name and
  // as the skin's, so callers include a neighbouring piece such as " model" to hit the right one.
  std::string text = kDesign;
  const size_t at = text.find(from);
  // Text that is not in the design would leave it unbroken and the case would test nothing, so a
  // stale search text is reported by name.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The design without the lines from the first `first` to the end of the first `last` after it.
std::string Without(const std::string& first, const std::string& last) {
  std::string text = kDesign;
  const size_t begin = text.find(first);
  // The search starts at `begin`, so a `last` that occurs earlier is passed over. If `first` was
  // not found, begin is npos and this search fails as well, which lets the one check below cover
  // both.
  const size_t end = text.find(last, begin);
  EXPECT_NE(end, std::string::npos) << first << " ... " << last;
  // The count reaches past `last` itself. Callers start at a line's indentation and end `last`
  // with its newline, so whole lines go and what remains is still well-formed.
  if (end != std::string::npos) text.erase(begin, end + last.size() - begin);
  return text;
}

TEST(FishDesignFile, ValuesArriveAsTheFloatsWrittenAndFactorsInTheirOrder) {
  const DesignReading reading = ParseFishDesign("minnow.xml", kDesign);
  // When the design is refused, the message shows the parser's own problems; going on would read
  // an empty optional.
  ASSERT_TRUE(reading.design.has_value()) << testing::PrintToString(reading.problems);
  const datagen::FishDesign& d = *reading.design;
  EXPECT_EQ(d.name, "minnow");
  // The model attribute arrives as a flag: "gpxf" leaves it false.
  EXPECT_FALSE(d.md2);
  EXPECT_EQ(d.size, 0.5f);
  EXPECT_EQ(d.body.halfHeight, 0.1f);  // rounded once to float, as the literal 0.1f
  EXPECT_EQ(d.body.halfWidth, datagen::BodyShape{}.halfWidth) << "left out: the default";
  // Asserted rather than expected, as the next line indexes the list and would read past its end
  // if it were empty.
  ASSERT_EQ(d.medianFins.size(), 1u);
  EXPECT_EQ(d.medianFins[0].end, 0.5f);
  ASSERT_EQ(d.skins.size(), 1u);
  const datagen::BodyPaint& paint = d.skins[0].body;
  // Naming back, flank and belly instead of one colour is what makes the body a countershade; the
  // back then arrives in `colour`.
  EXPECT_TRUE(paint.countershade);
  EXPECT_EQ(paint.colour, 0x304050u);
  // The blend and the grain both become layers, in the order in which the file has them.
  ASSERT_EQ(paint.layers.size(), 2u);
  const std::vector<datagen::PaintFactor>& weight = paint.layers[0].weight;
  // The factors of a blend keep their order: spots, then rise, then amount. Each element type
  // becomes its own alternative of the variant, and <rise> arrives as a PaintStep.
  ASSERT_EQ(weight.size(), 3u);
  EXPECT_TRUE(std::holds_alternative<datagen::PaintSpots>(weight[0]));
  EXPECT_TRUE(std::holds_alternative<datagen::PaintStep>(weight[1]));
  // Like 0.1, 0.7 has no exact binary form, so the equality holds only if the parser's rounding
  // gives the same float as the compiler's. 0.5 above is exact and could not show that.
  EXPECT_EQ(std::get<datagen::PaintAmount>(weight[2]).value, 0.7f);
  // <grain> has no layer type of its own in the design; it is a layer of kind Shade.
  EXPECT_EQ(paint.layers[1].kind, datagen::PaintLayer::Kind::Shade);
  // The <tailFin> of a skin is found in `caudal`.
  EXPECT_EQ(d.skins[0].caudal.rayCount, 14);
}

struct BrokenDesign {
  // Becomes part of the test's name, so it must be unique among the rows and made of letters and
  // digits.
  const char* name;
  std::string text;
  // Compared as a whole list, so one mistake that draws a second, follow-on message fails the test
  // too.
  std::vector<std::string> problems;  // every line, in order
};

class BrokenFishDesign : public testing::TestWithParam<BrokenDesign> {};

TEST_P(BrokenFishDesign, IsRefusedNamingLineElementAndValue) {
  const DesignReading reading = ParseFishDesign("minnow.xml", GetParam().text);
  // A faulty file yields no design at all, not one with defaults in place of the bad values.
  EXPECT_FALSE(reading.design.has_value());
  EXPECT_EQ(reading.problems, GetParam().problems);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfMistake, BrokenFishDesign,
    testing::Values(
        BrokenDesign{"NotXml",
                     "<fishDesign name=\"a\"><skin",
                     {"minnow.xml:1: not well-formed XML: Error parsing start element tag"}},
        BrokenDesign{"AnotherRoot",
                     "<fish><size>1</size></fish>",
                     {"minnow.xml:1: the root element is <fish>, but a design's is <fishDesign>"}},
        BrokenDesign{"NewerVersion",
                     With("version=\"1\"", "version=\"2\""),
                     {"minnow.xml:1: version is \"2\", but this program reads version 1"}},
        BrokenDesign{"NoName",
                     With(" name=\"minnow\" model", " model"),
                     {"minnow.xml:1: the attribute name is missing"}},
        BrokenDesign{"NameWithAPath",
                     With("name=\"minnow\" model", "name=\"../minnow\" model"),
                     {"minnow.xml:1: name is \"../minnow\", but it must be 1 to 64 letters, "
                      "digits, '_' or '-' (it names files)"}},
        BrokenDesign{"ModelOfNoFormat",
                     With("model=\"gpxf\"", "model=\"obj\""),
                     {"minnow.xml:1: model is \"obj\", but it must be one of gpxf, md2"}},
        BrokenDesign{"NumberOutOfRange",
                     With("halfHeight=\"0.1\"", "halfHeight=\"5\""),
                     {"minnow.xml:3: body: halfHeight is 5, but it must be from 0.001 to 1"}},
        BrokenDesign{"SizeNotANumber",
                     With("size=\"0.5\"", "size=\"nan\""),
                     {"minnow.xml:2: kind: size is nan, but it must be from 0.001 to 1000"}},
        BrokenDesign{"TextForANumber",
                     With("speed=\"30\"", "speed=\"fast\""),
                     {"minnow.xml:2: kind: speed is \"fast\", which is not a number"}},
        BrokenDesign{"NumberWithADecimalComma",
                     With("thickestAt=\"0.35\"", "thickestAt=\"0,35\""),
                     {"minnow.xml:3: body: thickestAt is \"0,35\", which is not a number"}},
        BrokenDesign{"FractionOfFrames",
                     With("frames=\"12\"", "frames=\"2.5\""),
                     {"minnow.xml:5: swim: frames is \"2.5\", which is not a whole number"}},
        BrokenDesign{"NoFrames",
                     With("frames=\"12\"", "frames=\"0\""),
                     {"minnow.xml:5: swim: frames is 0, but it must be from 1 to 256"}},
        BrokenDesign{"FlagOtherThanYesOrNo",
                     With("vertical=\"no\"", "vertical=\"false\""),
                     {"minnow.xml:5: swim: vertical is \"false\", but it must be yes or no"}},
        BrokenDesign{"FinEndingBeforeItStarts",
                     With("end=\"0.5\"", "end=\"0.2\""),
                     {"minnow.xml:4: medianFin 1: end is 0.2, but it must be after start (0.3)"}},
        BrokenDesign{"FinInNoCell",
                     With("cell=\"dorsal\"", "cell=\"side\""),
                     {"minnow.xml:4: medianFin 1: cell is \"side\", but it must be one of tail, "
                      "dorsal, anal, pectoral"}},
        BrokenDesign{"MisspeltAttribute",
                     With("halfHeight=", "halfHieght="),
                     {"minnow.xml:3: body: unknown attribute halfHieght (it takes bellyDepth, "
                      "billRadius, billShare, caudalShare, halfHeight, halfWidth, nose, peduncle, "
                      "squareness, tail, thickestAt)"}},
        BrokenDesign{"UnknownElement",
                     With("  <swim", "  <gill slits=\"5\"/>\n  <swim"),
                     {"minnow.xml:5: unknown element <gill> (it holds kind, body, tailFin, "
                      "medianFin, pairedFin, eye, gills, swim, surface, skin, picture)"}},
        BrokenDesign{"SecondBody",
                     With("  <medianFin", "  <body/>\n  <medianFin"),
                     {"minnow.xml:4: a second <body> (one is taken)"}},
        BrokenDesign{"TextInAnElement",
                     With("</fishDesign>", "fins</fishDesign>"),
                     {"minnow.xml:16: text where none belongs"}},
        BrokenDesign{"ColourNotWrittenAsHex",
                     With("iris=\"#c0a040\"", "iris=\"gold\""),
                     {"minnow.xml:6: skin 1: iris is \"gold\", but it must be a colour written "
                      "#rrggbb"}},
        BrokenDesign{"ColourOfFiveDigits",
                     With("colour=\"#102030\"", "colour=\"#10203\""),
                     {"minnow.xml:8: skin 1, body, blend 1: colour is \"#10203\", but it must be "
                      "a colour written #rrggbb"}},
        BrokenDesign{"CountershadeWithoutBelly",
                     With(" belly=\"#f0f0f0\"", ""),
                     {"minnow.xml:7: skin 1, body: the attribute belly is missing (a "
                      "countershade names back, flank and belly)"}},
        BrokenDesign{"StepWithoutWidth",
                     With("to=\"0.3\"", "to=\"0.2\""),
                     {"minnow.xml:10: skin 1, body, blend 1, rise 1: to is 0.2, but it must "
                      "differ from from"}},
        BrokenDesign{"StepAlongNoAxis",
                     With("along=\"s\"", "along=\"x\""),
                     {"minnow.xml:10: skin 1, body, blend 1, rise 1: along is \"x\", but it "
                      "must be one of s, f"}},
        BrokenDesign{"SpotsOfNoSize",
                     With("radius=\"0.3\"", "radius=\"0\""),
                     {"minnow.xml:9: skin 1, body, blend 1, spots 1: radius is 0, but it must be "
                      "from 0.001 to 10"}},
        BrokenDesign{"SeedBeyond32Bits",
                     With("seed=\"4\"", "seed=\"4294967296\""),
                     {"minnow.xml:9: skin 1, body, blend 1, spots 1: seed is 4294967296, but it "
                      "must be from 0 to 4294967295"}},
        BrokenDesign{"NoSkin",
                     Without("  <skin name", "  </skin>\n"),
                     {"minnow.xml:1: no <skin> (a kind has at least one)"}},
        BrokenDesign{"SkinWithoutBody",
                     Without("    <body back", "    </body>\n"),
                     {"minnow.xml:6: skin 1: no <body> (a skin paints its body)"}},
        BrokenDesign{"TwoSkinsOfOneName",
                     With("  </skin>\n", "  </skin>\n  <skin name=\"minnow\"><body colour=\"#ffffff\"/></skin>\n"),
                     {"minnow.xml:17: skin 2: name is \"minnow\", which an earlier skin has"}},
        BrokenDesign{"SkinNamedAsTheKindsNormalMap",
                     With("<skin name=\"minnow\"", "<skin name=\"minnow_normal\""),
                     {"minnow.xml:1: a skin is named \"minnow_normal\", the name of the kind's "
                      "own texture"}}),
    [](const testing::TestParamInfo<BrokenDesign>& info) { return std::string(info.param.name); });

TEST(FishDesignFolder, GivesItsKindsSmallestFirstAndNamesEveryFaultyFile) {
  testsupport::TempDir folder;
  // The larger kind goes into the file whose name sorts first, so an order by file name would come
  // out wrong and only an order by size passes.
  std::string large = With("size=\"0.5\"", "size=\"2\"");
  // The first "minnow" is the kind's name; the 6 is its length. The skin keeps its name, which is
  // no clash because skin names are compared within one design here and both files are accepted.
  large.replace(large.find("minnow"), 6, "large");
  folder.Write("b-large.xml", large);
  folder.Write("c-small.xml", kDesign);
  // Not an *.xml file, so it must be passed over without a problem being noted.
  folder.Write("notes.txt", "not a design");
  std::vector<std::string> problems;
  std::vector<datagen::FishDesign> designs =
      datagen::ReadFishDesigns(folder.path().string(), problems);
  EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
  // The count is asserted before the two entries are read.
  ASSERT_EQ(designs.size(), 2u);
  EXPECT_EQ(designs[0].name, "minnow");
  EXPECT_EQ(designs[1].name, "large");

  // A second file with the kind name of c-small.xml. Both files are sound by themselves; the clash
  // appears only when the folder is read as a whole.
  const std::string twin = folder.Write("d-twin.xml", kDesign);
  // Write returns the path of the file, which is how the expected messages begin.
  const std::string broken = folder.Write("a-broken.xml", With("frames=\"12\"", "frames=\"0\""));
  // `problems` is still empty from the reading above, so what it holds afterwards comes from this
  // call.
  designs = datagen::ReadFishDesigns(folder.path().string(), problems);
  // Both faults are named in one reading: the broken file does not stop the search before the twin
  // is met. They come in the order of the file names, a-broken.xml before d-twin.xml, and the twin
  // is the one blamed because c-small.xml comes before it.
  EXPECT_EQ(problems, (std::vector<std::string>{
                          broken + ":5: swim: frames is 0, but it must be from 1 to 256",
                          twin + ": the kind minnow is designed in " +
                              (folder.path() / "c-small.xml").string() + " already"}));

  testsupport::TempDir empty;
  // Cleared so that the comparison below sees the messages of the next call alone, without the two
  // from the faulty folder.
  problems.clear();
  // A folder without designs gives an empty list and also a problem, so a caller can tell it from
  // a good reading that simply found little.
  EXPECT_TRUE(datagen::ReadFishDesigns(empty.path().string(), problems).empty());
  EXPECT_EQ(problems, (std::vector<std::string>{empty.path().string() +
                                                ": the design folder holds no design (*.xml)"}));
}

}  // namespace
