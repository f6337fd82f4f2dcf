// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The numbers of a fish file: each walked through the texts that can only be mistakes, and the
// ends of its range. A kind with a value outside its range is refused before any skin is asked
// for, with a line naming the file, the element and the value read.
#include "assets/ModelCache.h"
#include "config/FishKind.h"
#include "config/XmlAccess.h"
#include "support/ModelFixtures.h"
#include "support/NumberWalk.h"
#include "support/TempDir.h"

#include "FileWriter.h"
#include "ModelWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using testsupport::kNumberWalk;
using testsupport::kNumberWalkLength;
using testsupport::NumberWalk;

namespace {

// A sound fish file but for one element's text.
std::string FishXml(const std::string& element = "", const std::string& text = "") {
  const std::pair<const char*, const char*> values[] = {
      {"size", "1.5"}, {"standardScaleFactor", "2"}, {"playerScaleFactor", "0.5"},
      {"randomScaleRange", "0.25"}, {"fps", "12"}, {"speed", "40"}};
  std::string xml = "<fish><file>fish.gpx</file>";
  for (const auto& [name, value] : values)
    xml += std::string("<") + name + ">" + (element == name ? text : value) + "</" + name + ">";
  return xml +
         "<skins><skin><standardtexture>a.dds</standardtexture><detailtexture>b.dds"
         "</detailtexture><normalmap>c.dds</normalmap></skin></skins></fish>";
}

class FishKindValuesTest : public ::testing::Test {
 protected:
  FishKindValuesTest() {
    writers::WriteBytes((dir_.path() / "Models/fish.gpx").string(),
                        writers::EncodeGpxf(testsupport::SquareMesh()));
  }
  ~FishKindValuesTest() override { ClearModelCache(); }

  // Reads the fish file as text gives it: why it gives no kind, empty when it gives one. No
  // texture is loaded; the skins asked for are counted.
  std::string RefusalOf(const std::string& text) {
    dir_.Write("Models/fish.xml", text);
    asked_ = 0;
    KindRefusal refusal;
    std::string failure;
    const std::unique_ptr<FishType> kind = readXmlFile(
        "Models/fish.xml",
        [&](const XmlNode& root) {
          const SkinTextureLoader count = [&](const std::string&) -> Texture* {
            ++asked_;
            return nullptr;
          };
          return readFishKind(root, count, &refusal);
        },
        &failure);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(kind == nullptr, !refusal.what.empty());
    EXPECT_EQ(refusal.reason, "");
    EXPECT_EQ(asked_, kind ? 3 : 0) << "a refused kind asks for no skin";
    return refusal.what;
  }

  testsupport::TempDir dir_{true};
  int asked_ = 0;
};

}  // namespace

TEST_F(FishKindValuesTest, EveryNumberIsWalkedThroughTheTextsThatCanOnlyBeMistakes) {
  // Read whole and narrowed to float: 1e308 is inf, 1e-45 the smallest float.
  const NumberWalk walks[] = {
      {"size", "from 0.001 to 1000",
       {"0", "-0", "-1", "nan", "inf", "-inf", "1.4013e-45", "inf", "99999997952"}},
      {"standardScaleFactor", "from 0.001 to 1000",
       {"0", "-0", "-1", "nan", "inf", "-inf", "1.4013e-45", "inf", "99999997952"}},
      {"playerScaleFactor", "from 0.001 to 1000",
       {"0", "-0", "-1", "nan", "inf", "-inf", "1.4013e-45", "inf", "99999997952"}},
      {"randomScaleRange", "from 0 to less than standardScaleFactor (2)",
       {nullptr, nullptr, "-1", "nan", "inf", "-inf", nullptr, "inf", "99999997952"}},
      {"fps", "from -1000 to 1000",
       {nullptr, nullptr, nullptr, "nan", "inf", "-inf", nullptr, "inf", "99999997952"}},
      {"speed", "from -10000 to 10000",
       {nullptr, nullptr, nullptr, "nan", "inf", "-inf", nullptr, "inf", "99999997952"}},
  };
  for (const NumberWalk& walk : walks) {
    for (size_t i = 0; i < kNumberWalkLength; ++i) {
      SCOPED_TRACE(std::string(walk.element) + " " + kNumberWalk[i]);
      const std::string expected =
          walk.read[i] ? std::string(walk.element) + " is " + walk.read[i] + ", but it must be " +
                             walk.range
                       : "";
      EXPECT_EQ(RefusalOf(FishXml(walk.element, kNumberWalk[i])), expected);
    }
  }
}

TEST_F(FishKindValuesTest, EachRangeTakesItsEndsAndRefusesJustBeyond) {
  struct Case {
    const char* element;
    const char* text;
    const char* refusal;  // empty: taken
  };
  const Case cases[] = {
      {"size", "0.001", ""},
      {"size", "1000", ""},
      {"size", "1001", "size is 1001, but it must be from 0.001 to 1000"},
      {"playerScaleFactor", "0.0005", "playerScaleFactor is 0.0005, but it must be from 0.001 to 1000"},
      {"randomScaleRange", "1.99", ""},
      {"randomScaleRange", "2",
       "randomScaleRange is 2, but it must be from 0 to less than standardScaleFactor (2)"},
      {"fps", "-1000", ""},
      {"fps", "1000.5", "fps is 1000.5, but it must be from -1000 to 1000"},
      {"speed", "-10000", ""},
      {"speed", "10001", "speed is 10001, but it must be from -10000 to 10000"},
      // Text that is no number reads as 0, as it always has.
      {"speed", "fast", ""},
      {"size", "big", "size is 0, but it must be from 0.001 to 1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.element) + " " + c.text);
    EXPECT_EQ(RefusalOf(FishXml(c.element, c.text)), c.refusal);
  }
}

TEST_F(FishKindValuesTest, TheLoadingLineNamesTheFileTheElementAndTheValue) {
  dir_.Write("Models/fish.xml", FishXml("speed", "nan"));
  std::string failure;
  testing::internal::CaptureStderr();
  EXPECT_EQ(loadFishKind("fish.xml", &failure), nullptr);
  const std::string lines = testing::internal::GetCapturedStderr();
  EXPECT_EQ(failure, "Models\\fish.xml: speed is nan, but it must be from -10000 to 10000");
  EXPECT_EQ(lines, "guppex: " + failure + "\n");
}
