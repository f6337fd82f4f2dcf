// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The score table's file: what a broken file gives, how games are ranked, and the table as
// `--scores` prints it.
#include "config/ScoreTable.h"

#include "support/Json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int64_t kMay2024 = 1714586649;  // 2024-05-01T18:04:09Z

// The values go in as they are, without escaping, so a name with markup must be passed already
// escaped. They are strings so that a case can give a score or level that is not a number.
std::string Game(const std::string& score, const std::string& name = "Ann",
                 const std::string& date = "2024-05-01T18:04:09Z", const std::string& level = "3",
                 const std::string& cleared = "no") {
  return "  <game score=\"" + score + "\" level=\"" + level + "\" cleared=\"" + cleared +
         "\" date=\"" + date + "\" name=\"" + name + "\"/>\n";
}

std::string Table(const std::string& games, const std::string& version = "1") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<scores version=\"" + version + "\">\n" +
         games + "</scores>\n";
}

std::string HundredGames() {
  std::string games;
  // 37 and 100 have no common factor, so each score from 0 to 990 in steps of 10 occurs once, out
  // of order: 0, 370, 740, 110 and so on. The reader has to sort them to find the best ten.
  for (int i = 0; i < 100; ++i) games += Game(std::to_string((i * 37) % 100 * 10));
  return Table(games);
}

struct BrokenFile {
  const char* what;
  std::string bytes;
  const char* problem;               // a part of the problem reported; "" for none
  std::vector<int64_t> scoresKept;   // the games read, best first
};

const std::vector<BrokenFile>& BrokenFiles() {
  // A fault in the file as a whole keeps no games, while a fault in one game drops only that game:
  // "12a" between 500 and 300 leaves both. The cut at 120 bytes falls inside the first game's
  // date, so not even one game is complete.
  static const std::vector<BrokenFile> files = {
      {"empty", "", "is not a score table", {}},
      {"cut", Table(Game("500") + Game("400")).substr(0, 120), "is not a score table", {}},
      {"not XML", "41250 Ann 2024-05-01\n", "is not a score table", {}},
      {"another root", "<settings version=\"1\"/>", "root element is <settings>", {}},
      {"wrong version", Table(Game("500"), "2"), "format version '2'; this game reads version 1",
       {}},
      {"no version", "<scores>" + Game("500") + "</scores>", "format version ''", {}},
      {"a score that is not a number", Table(Game("500") + Game("12a") + Game("300")),
       "game 2 score '12a' is not a whole number", {500, 300}},
      {"a negative score", Table(Game("-5") + Game("300")), "game 1 score '-5'", {300}},
      {"a score beyond 15 digits", Table(Game("1234567890123456")), "game 1 score", {}},
      {"level 0", Table(Game("500", "Ann", "2024-05-01T18:04:09Z", "0")), "level '0'", {}},
      {"a day that does not exist", Table(Game("500", "Ann", "2024-02-31T10:00:00Z")),
       "date '2024-02-31T10:00:00Z'", {}},
      {"no name", Table("<game score=\"5\" level=\"1\" cleared=\"no\" date=\"2024-05-01T18:04:09Z\"/>"),
       "game 1 has no name", {}},
      {"two bad games", Table(Game("x") + Game("y") + Game("7")),
       "game 1 score 'x' is not a whole number from 0 to 999999999999999 (and 1 more problems)",
       {7}},
      {"a hundred games", HundredGames(), "holds 100 games, more than the best 10",
       {990, 980, 970, 960, 950, 940, 930, 920, 910, 900}},
      {"markup and letters outside ASCII in a name",
       Table(Game("500", "&lt;b&gt;Zo\xC3\xAB &amp; &quot;\xE6\x9D\x8E&quot;&lt;/b&gt;")), "", {500}},
  };
  return files;
}

TEST(ScoreFile, BrokenFilesAreReportedWithWhatCouldBeRead) {
  for (const BrokenFile& file : BrokenFiles()) {
    SCOPED_TRACE(file.what);
    const ScoreFileRead read = ParseScoreTable(file.bytes);
    // An empty text is found in every string, so a file without a problem needs a test for
    // equality.
    if (*file.problem == '\0') {
      EXPECT_EQ(read.problem, "");
    } else {
      EXPECT_NE(read.problem.find(file.problem), std::string::npos) << read.problem;
    }
    std::vector<int64_t> scores;
    for (const ScoreEntry& entry : read.table.entries) scores.push_back(entry.score);
    // Compares the order as well as the scores, so the games must come out best first.
    EXPECT_EQ(scores, file.scoresKept);
  }
}

TEST(ScoreFile, EveryFieldComesBackAsWritten) {
  ScoreTable table;
  // Already in ranking order, the two scores of 900 by date, so the reader leaves each game at its
  // index. An empty name is valid, unlike a missing one, and spaces around a name must survive.
  table.entries = {
      {41250, 5, true, kMay2024, "<b>Zo\xC3\xAB & \"\xE6\x9D\x8E\" 'O'</b>"},
      {900, 2, false, kMay2024 + 3600, ""},
      {900, 1, false, kMay2024 + 7200, "  spaced  "},
  };
  const std::string xml = ScoreTableXml(table);
  EXPECT_NE(xml.find("<scores version=\"1\">"), std::string::npos) << xml;
  EXPECT_NE(xml.find("date=\"2024-05-01T18:04:09Z\""), std::string::npos) << xml;
  const ScoreFileRead read = ParseScoreTable(xml);
  EXPECT_EQ(read.problem, "");
  // Must hold before the loop, which indexes both lists up to 3.
  ASSERT_EQ(read.table.entries.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const ScoreEntry& in = table.entries[i];
    const ScoreEntry& out = read.table.entries[i];
    EXPECT_EQ(out.score, in.score);
    EXPECT_EQ(out.level, in.level);
    EXPECT_EQ(out.cleared, in.cleared);
    EXPECT_EQ(out.date, in.date);
    EXPECT_EQ(out.name, in.name);
  }
}

TEST(ScoreFile, DatesAreStrictUtcTimes) {
  EXPECT_EQ(IsoDate(kMay2024), "2024-05-01T18:04:09Z");
  EXPECT_EQ(ParseIsoDate("2024-05-01T18:04:09Z"), kMay2024);
  // The earliest time accepted. One second before it, 1969-12-31T23:59:59Z, is among the refused
  // texts below.
  EXPECT_EQ(ParseIsoDate("1970-01-01T00:00:00Z"), 0);
  // In turn: no time, no zone, an offset in place of the Z, month 13, 29 February in a year that
  // is no leap year, a time before 1970, hour 24, a leading space and a month of one digit.
  for (const char* text : {"2024-05-01", "2024-05-01T18:04:09", "2024-05-01T18:04:09+01",
                           "2024-13-01T18:04:09Z", "2023-02-29T00:00:00Z", "1969-12-31T23:59:59Z",
                           "2024-05-01T24:00:00Z", " 2024-05-01T18:04:09Z", "2024-5-01T18:04:09Z"})
    EXPECT_EQ(ParseIsoDate(text), std::nullopt) << text;
}

// Level and cleared are fixed, as the ranking tests vary only the score, the date and the name.
ScoreEntry Entry(int64_t score, int64_t date = kMay2024, const std::string& name = "new") {
  return {score, 1, false, date, name};
}

std::vector<std::string> Names(const ScoreTable& table) {
  std::vector<std::string> names;
  for (const ScoreEntry& entry : table.entries) names.push_back(entry.name);
  return names;
}

TEST(ScoreRanking, HigherScoresFirstAndATieGoesBelowTheGamesBeforeIt) {
  ScoreTable table;
  // The result is the new game's place, counted from 1. The order grows from a to b, a, then b, a,
  // c; d has the score of a but is 10 seconds older, so it goes in at 2, and e ends up fifth.
  EXPECT_EQ(AddScore(table, Entry(500, kMay2024, "a")), 1);
  EXPECT_EQ(AddScore(table, Entry(700, kMay2024, "b")), 1);
  EXPECT_EQ(AddScore(table, Entry(500, kMay2024, "c")), 3) << "equal score and date: below";
  EXPECT_EQ(AddScore(table, Entry(500, kMay2024 - 10, "d")), 2) << "an earlier game ranks first";
  EXPECT_EQ(AddScore(table, Entry(0, kMay2024, "e")), 5);
  EXPECT_EQ(Names(table), (std::vector<std::string>{"b", "d", "a", "c", "e"}));
}

TEST(ScoreRanking, AFullTableKeepsItsBestTen) {
  ScoreTable table;
  // Each score beats those before it, so each goes in at 1 and the table ends as 1000 down to 100.
  for (int i = 1; i <= 10; ++i) ASSERT_EQ(AddScore(table, Entry(i * 100)), 1);
  // A result of 0 means that the game was not placed.
  EXPECT_EQ(AddScore(table, Entry(100)), 0) << "a tie with the tenth stays out";
  EXPECT_EQ(AddScore(table, Entry(50)), 0);
  ASSERT_EQ(table.entries.size(), 10u);
  EXPECT_EQ(table.entries.back().score, 100);
  // 150 beats only the 100 in tenth place, which drops out.
  EXPECT_EQ(AddScore(table, Entry(150, kMay2024, "in")), 10);
  ASSERT_EQ(table.entries.size(), 10u);
  EXPECT_EQ(table.entries.back().name, "in");
  EXPECT_EQ(AddScore(table, Entry(5000, kMay2024, "top")), 1);
  EXPECT_EQ(table.entries.front().name, "top");
  // The 5000 pushed out the 150 in its turn, so 200 is now the last.
  EXPECT_EQ(table.entries.back().score, 200);
}

TEST(ScoreNames, ShownOnOneLineInTheLettersTheOutputHas) {
  struct Case {
    std::string name;
    bool asciiOnly;
    // Counts characters, not bytes: with 2 allowed, two letters of two bytes each are kept whole.
    size_t most;
    std::string shown;
  } cases[] = {
      {"Ann Lee", true, 24, "Ann Lee"},
      {"Zo\xC3\xAB \xE6\x9D\x8E", false, 24, "Zo\xC3\xAB \xE6\x9D\x8E"},
      {"Zo\xC3\xAB \xE6\x9D\x8E", true, 24, "Zo? ?"},
      {"line\nbreak\ttab", false, 24, "line break tab"},
      {"bad \xFF\xC3 bytes \xED\xA0\x80", false, 24, "bad ?? bytes ???"},
      {"\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB", false, 2, "\xC3\xAB\xC3\xAB"},
      {"abcdefghijklmnopqrstuvwxyz", true, 24, "abcdefghijklmnopqrstuvwx"},
  };
  // With ASCII only, a valid letter becomes one question mark however many bytes it has, so the
  // three-byte one gives a single mark. Bytes that are not valid UTF-8 give one each, so the
  // encoded surrogate ED A0 80 gives three. Line breaks and tabs become spaces.
  for (const Case& test : cases)
    EXPECT_EQ(PrintableName(test.name, test.asciiOnly, test.most), test.shown) << test.name;
}

ScoreTable TwoGames() {
  ScoreTable table;
  // One name with everything the outputs must handle: quotes, a backslash, a line break, a control
  // character, a letter of two bytes and a byte that is not UTF-8.
  table.entries = {{41250, 5, true, kMay2024, "Ann \"the fin\" Lee\\\n\x01 Zo\xC3\xAB \xFF"},
                   {900, 2, false, kMay2024 + 86400, "Bo"}};
  return table;
}

TEST(ScoresOutput, JsonIsOneLineOfValidJsonWithEveryStringEscaped) {
  const std::string json = ScoresJson(TwoGames(), "/home/a \"b\"/scores.xml");
  // The first line break found must be the last byte, so the one inside the name has to be
  // escaped.
  ASSERT_EQ(json.find('\n'), json.size() - 1) << json;
  const std::optional<testsupport::Json> parsed = testsupport::ParseJson(json);
  // Stops here when the text does not parse, since the lines below read through the optional.
  ASSERT_TRUE(parsed) << json;
  EXPECT_EQ((*parsed)["file"].string, "/home/a \"b\"/scores.xml");
  const testsupport::Json& scores = (*parsed)["scores"];
  ASSERT_EQ(scores.items.size(), 2u);
  EXPECT_EQ(scores[0]["rank"].number, 1);
  EXPECT_EQ(scores[0]["score"].number, 41250);
  EXPECT_EQ(scores[0]["level"].number, 5);
  EXPECT_TRUE(scores[0]["cleared"].flag);
  EXPECT_EQ(scores[0]["date"].string, "2024-05-01T18:04:09Z");
  // Escaped characters come back unchanged, but the stray byte FF returns as the replacement
  // character U+FFFD, whose UTF-8 form is EF BF BD.
  EXPECT_EQ(scores[0]["name"].string, "Ann \"the fin\" Lee\\\n\x01 Zo\xC3\xAB \xEF\xBF\xBD");
  EXPECT_EQ(scores[1]["rank"].number, 2);
  EXPECT_FALSE(scores[1]["cleared"].flag);
  // An empty table still gives the same object with an empty list, so a reader of the output needs
  // no special case.
  EXPECT_EQ(ScoresJson(ScoreTable(), "f"), "{\"file\":\"f\",\"scores\":[]}\n");
}

TEST(ScoresOutput, TextHasOneLinePerGame) {
  // The line break and the control character each become a space, which with the space after them
  // makes three before "Zo"; the stray byte becomes a question mark. Only the day of the date is
  // shown, and a game not cleared gets blanks so that the columns line up.
  EXPECT_EQ(ScoresText(TwoGames(), "/x/scores.xml"),
            "Best games (/x/scores.xml):\n"
            "  1.     41250  level 5 cleared   2024-05-01  Ann \"the fin\" Lee\\   Zo\xC3\xAB ?\n"
            "  2.       900  level 2           2024-05-02  Bo\n");
  // Without games the heading stays and a line of words takes the place of the list.
  EXPECT_EQ(ScoresText(ScoreTable(), "/x/scores.xml"),
            "Best games (/x/scores.xml):\n  none kept yet\n");
}

}  // namespace
