// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "config/XmlAccess.h"
#include "support/DiskAudio.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using testsupport::TempDir;

namespace {

// Loads `file` and hands its root to `read`; fails the test when the file does not load.
template <typename Read>
void WithRoot(const std::string& file, Read read) {
  // The reader's result comes back from readXmlFile, and null means that the file did not load.
  // The bool only supplies a non-null pointer; its value is not looked at.
  const bool loaded = readXmlFile(file, [&](const XmlNode& root) {
    read(root);
    return std::make_unique<bool>(true);
  }) != nullptr;
  // A fatal failure returns from this helper only, so the calling test carries on after it.
  ASSERT_TRUE(loaded) << file;
}

std::vector<std::string> Texts(const std::vector<XmlNode>& nodes) {
  std::vector<std::string> texts;
  for (const XmlNode& node : nodes)
    texts.push_back(node.text());
  return texts;
}

}  // namespace

TEST(XmlAccess, AttributePathYieldsTheFirstAttributeInDocumentOrder) {
  TempDir dir(true);
  // The root has an arbitrary name because the paths start at the root element itself. Two
  // resolution elements tell the first match from the list of all matches.
  dir.Write("a.xml",
            "<anything><config><resolution width='640' height=' 480'/></config>"
            "<config><resolution width='1024'/></config></anything>");
  WithRoot("a.xml", [](const XmlNode& root) {
    EXPECT_EQ(root.selectSingleNode("./config/resolution/@width").text(), "640");
    // Attribute text keeps its leading space, unlike element text, which is trimmed.
    EXPECT_EQ(root.selectSingleNode("./config/resolution/@height").text(), " 480");
    EXPECT_EQ(Texts(root.selectNodes("./config/resolution/@width")),
              (std::vector<std::string>{"640", "1024"}));
  });
}

TEST(XmlAccess, SelectNodesKeepsDocumentOrderAcrossParents) {
  TempDir dir(true);
  // Each "no" is a near miss: Level differs in case, and the other level has the wrong parent. The
  // matches come from two separate levels elements and must still read 1, 2, 3.
  dir.Write("a.xml",
            "<r><levels><level>1</level><Level>no</Level><level>2</level></levels>"
            "<other><level>no</level></other><levels><level>3</level></levels></r>");
  WithRoot("a.xml", [](const XmlNode& root) {
    EXPECT_EQ(Texts(root.selectNodes("./levels/level")),
              (std::vector<std::string>{"1", "2", "3"}));
  });
}

TEST(XmlAccess, MissingNodeIsEmptyAndRaisesEPointerNamingFileAndPath) {
  TempDir dir(true);
  dir.Write("a.xml", "<r><config/><levels><level><x>1</x></level></levels></r>");
  WithRoot("a.xml", [](const XmlNode& root) {
    // Selecting a missing node does not raise. It gives an empty node that remembers its file and
    // path, and the error comes only when that node is used.
    const XmlNode width = root.selectSingleNode("./config/resolution/@width");
    EXPECT_TRUE(width.IsEmpty());
    // A list without matches is simply empty, so a loop over it needs no check.
    EXPECT_TRUE(root.selectNodes("./fishes/fish").empty());
    try {
      width.text();
      FAIL() << "reading a missing node did not raise";
    } catch (const XmlError& e) {
      EXPECT_EQ(e.code(), E_POINTER);
      EXPECT_STREQ(e.what(), "a.xml: missing ./config/resolution/@width");
    }
    // Selecting below a missing node is a use of it as well.
    EXPECT_THROW(width.selectSingleNode("./y"), XmlError);
    EXPECT_THROW(width.selectNodes("./y"), XmlError);

    // A node taken from a list is named by its position, counted from 1 as in XPath: at(0) appears
    // as (./levels/level)[1] in the message below, with the child's path joined on without its
    // "./".
    const XmlNode level = root.selectNodes("./levels/level").at(0);
    try {
      readFloat(level.selectSingleNode("./maxFeed"));
      FAIL() << "reading a missing node did not raise";
    } catch (const XmlError& e) {
      EXPECT_EQ(e.code(), E_POINTER);
      EXPECT_STREQ(e.what(), "a.xml: missing (./levels/level)[1]/maxFeed");
    }
  });
}

TEST(XmlAccess, ResultCodesAreTheHresultValues) {
  // The codes are signed 32-bit values with the top bit set, so they are cast to compare with the
  // usual hexadecimal form. The same bit makes them negative, which the last check relies on.
  EXPECT_EQ(static_cast<std::uint32_t>(E_POINTER), 0x80004003u);
  EXPECT_EQ(static_cast<std::uint32_t>(E_OUTOFMEMORY), 0x8007000Eu);
  EXPECT_LT(E_POINTER, 0);
}

TEST(XmlAccess, ElementTextIsDescendantTextConcatenatedAndTrimmed) {
  struct Case {
    const char* element;
    const char* text;
  };
  // Trimming comes after joining and touches only the two ends. In the third case the pieces join
  // to "  a b-d e ", which becomes "a b-d e" with its inner spaces kept. CDATA is trimmed too, but
  // its angle brackets stay plain text.
  const Case cases[] = {
      {"<v>plain</v>", "plain"},
      {"<v>\n\t  padded \r\n</v>", "padded"},
      {"<v>  a <b>b</b>-<c><d>d</d></c> e </v>", "a b-d e"},
      {"<v><![CDATA[ <raw> ]]></v>", "<raw>"},
      {"<v>fish &amp; chips</v>", "fish & chips"},
      {"<v/>", ""},
      {"<v>   </v>", ""},
  };
  for (const Case& c : cases) {
    TempDir dir(true);
    dir.Write("a.xml", std::string("<r>") + c.element + "</r>");
    WithRoot("a.xml", [&](const XmlNode& root) {
      EXPECT_EQ(root.selectSingleNode("./v").text(), c.text) << c.element;
    });
  }
}

TEST(XmlAccess, ConversionsFollowAtoiAndAtofInTheCLocale) {
  struct Case {
    const char* text;
    std::int32_t asInt;
    float asFloat;
    bool asFlag;
  };
  // Reading stops at the first character that does not fit, and text without a leading number
  // gives 0. So "2.5e2" is 2 as an integer, which ends at the point, but 250 as a float. Integers
  // out of range are clamped to the nearest limit instead of wrapping. The flag is true only where
  // the integer is above zero: "0.5" and "-3" are both false.
  const Case cases[] = {
      {"", 0, 0.0f, false},
      {"   ", 0, 0.0f, false},
      {"12abc", 12, 12.0f, true},
      {"  -3", -3, -3.0f, false},
      {"+7", 7, 7.0f, true},
      {"0.5", 0, 0.5f, false},
      {".5", 0, 0.5f, false},
      {"1,5", 1, 1.0f, true},
      {"2.5e2", 2, 250.0f, true},
      {"word", 0, 0.0f, false},
      {"- 4", 0, 0.0f, false},
      {"99999999999", std::numeric_limits<std::int32_t>::max(), 99999999999.0f, true},
      {"-2147483648", std::numeric_limits<std::int32_t>::min(), -2147483648.0f, false},
      {"-99999999999", std::numeric_limits<std::int32_t>::min(), -99999999999.0f, false},
  };
  for (const Case& c : cases) {
    TempDir dir(true);
    dir.Write("a.xml", std::string("<r><v>") + c.text + "</v></r>");
    WithRoot("a.xml", [&](const XmlNode& root) {
      // The element exists even when its text is empty, so "" converts to 0 here, whereas a
      // missing node would raise.
      const XmlNode v = root.selectSingleNode("./v");
      EXPECT_EQ(readInt(v), c.asInt) << '"' << c.text << '"';
      EXPECT_FLOAT_EQ(readFloat(v), c.asFloat) << '"' << c.text << '"';
      EXPECT_EQ(readFlag(v), c.asFlag) << '"' << c.text << '"';
    });
  }
}

TEST(XmlAccess, FloatBeyondSinglePrecisionBecomesInfinity) {
  // 1e300 is a valid double but lies far above the largest float, about 3.4e38. The sign must
  // survive the overflow.
  EXPECT_EQ(readFloat("1e300"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(readFloat("-1e300"), -std::numeric_limits<float>::infinity());
}

TEST(XmlAccess, DecimalCommaLocaleDoesNotChangeTheConversions) {
  struct RestoredLocale {
    // A null locale only asks for the current name. It is copied because a later setlocale call
    // may overwrite the returned string.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // The locale belongs to the whole process. Restoring it in a destructor also covers the early
    // return of a failed ASSERT, so later tests do not inherit the decimal comma.
    ~RestoredLocale() { std::setlocale(LC_ALL, previous.c_str()); }
  } restored;
  {
    // The build makes the locale in its own folder: no machine needs it installed.
    const testsupport::ScopedEnvironment locales("LOCPATH", GUPPEX_TEST_LOCALE_DIR);
    // The locale has to be set while LOCPATH points at the build's folder; it stays in force after
    // this block.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "no de_DE.UTF-8 locale in " GUPPEX_TEST_LOCALE_DIR
        << " (the build makes it with localedef from the locales package)";
  }
  // Proves that the comma is really active; without it the conversions below would pass in any
  // locale and show nothing.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "the locale has no decimal comma";
  // The comma still ends the number, giving 1 and not 1.5.
  EXPECT_FLOAT_EQ(readFloat("1,5"), 1.0f);
  EXPECT_FLOAT_EQ(readFloat("0.5"), 0.5f);
  EXPECT_FLOAT_EQ(readFloat(".5"), 0.5f);
  EXPECT_EQ(readInt("1,5"), 1);
}

TEST(XmlAccess, LongTextIsKeptWhole) {
  TempDir dir(true);
  // 310 characters in all, to show that no fixed-size buffer cuts the text. The backslash is kept
  // as well: readString does not treat the value as a path.
  const std::string longName = "Audio\\" + std::string(300, 'm') + ".ogg";
  dir.Write("a.xml", "<r><music>" + longName + "</music></r>");
  WithRoot("a.xml", [&](const XmlNode& root) {
    EXPECT_EQ(readString(root.selectSingleNode("./music")), longName);
  });
}

TEST(XmlAccess, ReaderGetsTheRootWhateverItsName) {
  TempDir dir(true);
  dir.Write("a.xml", "<?xml version='1.0' encoding='utf-8'?>\n<!-- note -->\n<Whatever><v>9</v></Whatever>\n");
  // A non-empty start value shows that a successful read clears the reason.
  std::string failure = "untouched";
  const std::unique_ptr<int> value = readXmlFile(
      "a.xml", [](const XmlNode& root) { return std::make_unique<int>(readInt(root.selectSingleNode("./v"))); },
      &failure);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(*value, 9);
  EXPECT_EQ(failure, "");
}

TEST(XmlAccess, BackslashesInTheFileNameAreFolderSeparators) {
  TempDir dir(true);
  dir.Write("Models/fish.xml", "<r><v>5</v></r>");
  // Written with a forward slash above and opened with a backslash here, so both must lead to the
  // same file.
  WithRoot("Models\\fish.xml", [](const XmlNode& root) {
    EXPECT_EQ(readInt(root.selectSingleNode("./v")), 5);
  });
}

TEST(XmlAccess, UnreadableOrMalformedFileYieldsNoneWithAReason) {
  struct Case {
    const char* name;
    const char* contents;  // null: no file at all
    const char* reason;
  };
  // Each reason is the start of the expected message. Those that end in ": " leave the parser's
  // own wording open.
  const Case cases[] = {
      {"missing", nullptr, "missing.xml could not be opened: file not found"},
      {"empty", "", "empty.xml is not well-formed XML: No document element found at offset 0"},
      {"unclosed", "<r><v>1</v>", "unclosed.xml is not well-formed XML: "},
      {"mismatched", "<r><v>1</w></r>", "mismatched.xml is not well-formed XML: "},
      {"two roots", "<r/><s/>", "two roots.xml is not well-formed XML: a second root element"},
      {"text only", "hello", "text only.xml is not well-formed XML: "},
  };
  for (const Case& c : cases) {
    TempDir dir(true);
    const std::string file = std::string(c.name) + ".xml";
    // Null and "" are different cases: the first leaves the file out, the second writes one of
    // zero length, and each has its own reason.
    if (c.contents)
      dir.Write(file, c.contents);
    bool readerCalled = false;
    std::string failure;
    const std::unique_ptr<int> value = readXmlFile(
        file,
        [&](const XmlNode&) {
          readerCalled = true;
          return std::make_unique<int>(1);
        },
        &failure);
    EXPECT_EQ(value, nullptr) << c.name;
    // The reader must not see a document that failed to parse, even when its first part was
    // well-formed, as in "unclosed" or "two roots".
    EXPECT_FALSE(readerCalled) << c.name;
    // Searching backwards from position 0 can match only there, which makes this a test for a
    // prefix.
    EXPECT_EQ(failure.rfind(c.reason, 0), 0u) << c.name << ": " << failure;
  }
}

TEST(XmlAccess, MalformedReasonGivesTheOffset) {
  TempDir dir(true);
  dir.Write("a.xml", "<r><v>1</w></r>");
  std::string failure;
  readXmlFile("a.xml", [](const XmlNode&) { return std::make_unique<int>(1); }, &failure);
  EXPECT_NE(failure.find(" at offset "), std::string::npos) << failure;
}

TEST(XmlAccess, ReaderErrorsPassThrough) {
  TempDir dir(true);
  dir.Write("a.xml", "<r/>");
  // An error raised inside the reader is not a load failure: it leaves readXmlFile as an exception
  // instead of becoming a null result. Here the file is well-formed, and readInt raises because
  // ./v is missing.
  EXPECT_THROW(readXmlFile("a.xml",
                           [](const XmlNode& root) {
                             return std::make_unique<int>(readInt(root.selectSingleNode("./v")));
                           }),
               XmlError);
}
