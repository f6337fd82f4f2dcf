// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The high-score table: the best ten games, kept in scores.xml in the player's data folder.
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <scores version="1">
//     <game score="41250" level="5" cleared="yes" date="2024-05-01T18:04:09Z" name="Ann Lee"/>
//   </scores>
//
// Best first: the higher score, and of two equal scores the earlier game. Reading is strict: a
// file that is not such a table, or that holds a game the table cannot keep, is reported, so
// that the store keeps the file aside before it writes a new one and nothing is lost.

#include "platform/KeptFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

constexpr int ScoreTableSize = 10;
constexpr int ScoreFormatVersion = 1;

struct ScoreEntry {
  int64_t score = 0;
  int32_t level = 1;     // the level reached
  bool cleared = false;  // the last level was cleared: a victory
  int64_t date = 0;      // seconds since 1970-01-01 UTC
  std::string name;      // UTF-8, as the player wrote it
};

struct ScoreTable {
  std::vector<ScoreEntry> entries;  // best first, at most ScoreTableSize
};

// What reading a score file gave.
struct ScoreFileRead {
  ScoreTable table;     // the games that could be read, ranked, at most ScoreTableSize
  std::string problem;  // empty when the file was read whole; else why it must be kept aside
};

ScoreFileRead ParseScoreTable(const std::string& bytes);
std::string ScoreTableXml(const ScoreTable& table);

// Puts entry in its place; the 1-based rank it takes, or 0 when it is not among the best ten
// (the table is then unchanged). A tie goes below the games already there.
int AddScore(ScoreTable& table, const ScoreEntry& entry);

// "2024-05-01T18:04:09Z" for the seconds, and back; none for any other text.
std::string IsoDate(int64_t seconds);
std::optional<int64_t> ParseIsoDate(const std::string& text);

// The name as one line of text: control characters become spaces, bytes that are not UTF-8
// become '?', and with asciiOnly every letter outside ASCII becomes '?' too (the screen's
// font has ASCII only); at most maxLetters letters.
std::string PrintableName(const std::string& name, bool asciiOnly, size_t maxLetters);

// The table as `guppex --scores` prints it: a heading naming the file, one line per game.
std::string ScoresText(const ScoreTable& table, const std::string& path);
// The same as one JSON line: {"file":...,"scores":[{"rank":1,"score":...,...}]}.
std::string ScoresJson(const ScoreTable& table, const std::string& path);

// The table in its file.
class ScoreStore {
 public:
  explicit ScoreStore(platform::KeptFile file) : file_(std::move(file)) {}
  // scores.xml in the XDG data folder.
  static ScoreStore InDataFolder();

  // The table as kept; a file that cannot be read or parsed gives what could be read, and
  // problem (when given) says why, naming the file. Changes nothing.
  ScoreTable Read(std::string* problem) const;

  struct Added {
    ScoreTable table;      // the table with the game in it (as far as it could be read)
    int rank = 0;          // the game's place, 0 when it is not among the best ten
    bool kept = false;     // the file holds the new table
    std::string problem;   // why not
  };
  // Read, merge and write under the file's lock: two games ending at once both get in.
  Added Add(const ScoreEntry& entry) const;

  const platform::KeptFile& file() const { return file_; }

 private:
  platform::KeptFile file_;
};
