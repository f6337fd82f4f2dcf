// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "config/ScoreTable.h"

#include "config/KeptXml.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// Turns the bytes of a score file into a ranked table and back, and prints that table as plain
// text or JSON. Reading checks each game strictly but keeps the valid ones beside a description of
// what was wrong, so a damaged file still yields its good games. One ordering, Better, serves both
// the sort after parsing and the search that places a new game, so AddScore relies on a table that
// is already ranked. ScoreStore joins these steps to the kept file: adding a game parses, inserts
// and writes inside one Change callback.
constexpr int64_t kMaxScore = 999999999999999;  // 15 digits
constexpr int32_t kMaxLevel = 9999;

// The whole text as a decimal number from 0 to limit; none for anything else.
std::optional<int64_t> Whole(const char* text, int64_t limit) {
  int64_t value = 0;
  size_t digits = 0;
  for (const char* c = text; *c; ++c, ++digits) {
    // The cap of 15 digits is tested before the multiplication, so value cannot overflow. Leading
    // zeros count towards it, and signs, spaces and decimal points are refused.
    if (*c < '0' || *c > '9' || digits >= 15) return std::nullopt;
    value = value * 10 + (*c - '0');
  }
  // An empty text runs no loop and would otherwise pass as 0.
  if (digits == 0 || value > limit) return std::nullopt;
  return value;
}

// One <game> element as an entry, or why it cannot be one.
std::optional<ScoreEntry> ReadGame(const pugi::xml_node& game, std::string& why) {
  const auto attribute = [&](const char* name) -> const char* {
    const pugi::xml_attribute found = game.attribute(name);
    // A later missing attribute overwrites why, so when several are absent the last one looked up
    // is named.
    if (!found) why = std::string("has no ") + name;
    return found ? found.value() : nullptr;
  };
  ScoreEntry entry;
  const char* score = attribute("score");
  const char* level = attribute("level");
  const char* cleared = attribute("cleared");
  const char* date = attribute("date");
  const char* name = attribute("name");
  if (!score || !level || !cleared || !date || !name) return std::nullopt;
  const std::optional<int64_t> scoreValue = Whole(score, kMaxScore);
  if (!scoreValue) {
    why = std::string("score '") + score + "' is not a whole number from 0 to " +
          std::to_string(kMaxScore);
    return std::nullopt;
  }
  const std::optional<int64_t> levelValue = Whole(level, kMaxLevel);
  // Whole accepts 0, which is no level, so the lower bound is tested here. The upper bound of 9999
  // makes the later cast to int32_t lossless.
  if (!levelValue || *levelValue < 1) {
    why = std::string("level '") + level + "' is not a number from 1 to " +
          std::to_string(kMaxLevel);
    return std::nullopt;
  }
  const std::string clearedText = cleared;
  if (clearedText != "yes" && clearedText != "no") {
    why = "cleared '" + clearedText + "' is neither yes nor no";
    return std::nullopt;
  }
  const std::optional<int64_t> dateValue = ParseIsoDate(date);
  if (!dateValue) {
    why = std::string("date '") + date + "' is not of the form 2024-05-01T18:04:09Z";
    return std::nullopt;
  }
  entry.score = *scoreValue;
  entry.level = static_cast<int32_t>(*levelValue);
  entry.cleared = clearedText == "yes";
  entry.date = *dateValue;
  entry.name = name;
  return entry;
}

// A strict ordering, as std::stable_sort and std::upper_bound require: with equal score and date
// neither game is better, so their existing order decides.
bool Better(const ScoreEntry& a, const ScoreEntry& b) {
  if (a.score != b.score) return a.score > b.score;
  return a.date < b.date;
}

// The number of bytes of the UTF-8 sequence that starts text[at], 0 when none starts there.
size_t SequenceLength(const std::string& text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  size_t length = 0;
  uint32_t code = 0;
  // The leads 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
  // The mask keeps the payload bits of the lead: for C3 A9, 0x03 is kept, then shifted by six and
  // joined with 0x29 to give U+00E9.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (byte(at + i) & 0x3Fu);
  }
  // Indexed by length: the smallest code that needs that many bytes. E0 80 80 decodes to 0, below
  // 0x800, and is refused as overlong; surrogates and codes above U+10FFFF are refused too.
  const uint32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// text as the inside of a JSON string: quotes, backslashes and control characters escaped,
// bytes that are not UTF-8 replaced by U+FFFD.
std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (size_t at = 0; at < text.size();) {
    const size_t length = SequenceLength(text, at);
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (length == 0) {
      out += "\\ufffd";
      // Only one byte is skipped, so a valid character directly after a broken one is still found.
      ++at;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      // Six characters and the terminating null fit in the eight bytes.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out.append(text, at, length);
    }
    at += length;
  }
  return out + "\"";
}

}  // namespace

// Always UTC, whatever the local time zone. ParseIsoDate compares its input with this text, so the
// two formats must change together.
std::string IsoDate(int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&time, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::optional<int64_t> ParseIsoDate(const std::string& text) {
  int year, month, day, hour, minute, second;
  char zone = 0;
  int used = 0;
  // %n stores how many characters were consumed and is not counted in the seven conversions. It
  // stays 0 if scanning stops early, so used must reach 20 for the whole text to have matched.
  if (text.size() != 20 ||
      std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%n", &year, &month, &day, &hour,
                  &minute, &second, &zone, &used) != 7 ||
      used != 20 || zone != 'Z' || year < 1970 || month < 1 || month > 12 || day < 1 ||
      day > 31 || hour > 23 || minute > 59 || second > 60)
    return std::nullopt;
  std::tm utc{};
  // std::tm counts years from 1900 and months from 0.
  utc.tm_year = year - 1900;
  utc.tm_mon = month - 1;
  utc.tm_mday = day;
  utc.tm_hour = hour;
  utc.tm_min = minute;
  utc.tm_sec = second;
  // timegm reads the fields as UTC, where mktime would apply the local zone. It also carries
  // excess days over: 2024-02-31 becomes 2024-03-02, which no longer matches the text.
  const int64_t seconds = static_cast<int64_t>(timegm(&utc));
  // 31 February and the like come back as another day: not a date.
  if (IsoDate(seconds) != text && second != 60) return std::nullopt;
  return seconds;
}

// A problem does not empty the table: the caller gets the games that could be read as well as the
// reason to keep the file aside.
ScoreFileRead ParseScoreTable(const std::string& bytes) {
  ScoreFileRead read;
  // Owns the nodes that root and game merely refer to, so it must outlive them.
  pugi::xml_document document;
  const pugi::xml_node root =
      KeptXmlRoot(document, bytes, "scores", "a score table", ScoreFormatVersion, read.problem);
  if (!root) return read;
  std::vector<std::string> problems;
  int index = 0;
  for (const pugi::xml_node game : root.children("game")) {
    // Refused games are counted too, so the number in a message is the element's position in the
    // file.
    ++index;
    std::string why;
    if (std::optional<ScoreEntry> entry = ReadGame(game, why)) {
      read.table.entries.push_back(std::move(*entry));
    } else {
      problems.push_back("game " + std::to_string(index) + " " + why);
    }
  }
  // Ranking comes before the cut below, so the games dropped are the lowest ranked and not the
  // last in the file.
  std::stable_sort(read.table.entries.begin(), read.table.entries.end(), Better);
  if (read.table.entries.size() > static_cast<size_t>(ScoreTableSize)) {
    problems.push_back("holds " + std::to_string(read.table.entries.size()) +
                       " games, more than the best " + std::to_string(ScoreTableSize) +
                       " the table keeps");
    read.table.entries.resize(ScoreTableSize);
  }
  if (!problems.empty()) {
    // Only the first problem is spelled out; with three, the text ends in "(and 2 more problems)".
    read.problem = problems.front();
    if (problems.size() > 1)
      read.problem += " (and " + std::to_string(problems.size() - 1) + " more problems)";
  }
  return read;
}

// Writes the entries in the order they stand, without ranking or trimming them.
std::string ScoreTableXml(const ScoreTable& table) {
  pugi::xml_document document;
  pugi::xml_node root = NewKeptXml(document, "scores", ScoreFormatVersion);
  for (const ScoreEntry& entry : table.entries) {
    pugi::xml_node game = root.append_child("game");
    game.append_attribute("score") = std::to_string(entry.score).c_str();
    game.append_attribute("level") = entry.level;
    game.append_attribute("cleared") = entry.cleared ? "yes" : "no";
    game.append_attribute("date") = IsoDate(entry.date).c_str();
    game.append_attribute("name") = entry.name.c_str();
  }
  return KeptXmlText(document);
}

int AddScore(ScoreTable& table, const ScoreEntry& entry) {
  std::vector<ScoreEntry>& entries = table.entries;
  // Finds the first game that entry beats. With scores 500, 300 and 300, a later game of 300 gets
  // index 3 and so rank 4. A table that is not sorted by Better would give a meaningless place.
  const auto at = std::upper_bound(entries.begin(), entries.end(), entry, Better);
  const size_t rank = static_cast<size_t>(at - entries.begin());
  // In a full table, index 10 means that all ten games rank at least as high, so nothing is
  // inserted.
  if (rank >= static_cast<size_t>(ScoreTableSize)) return 0;
  entries.insert(at, entry);
  if (entries.size() > static_cast<size_t>(ScoreTableSize)) entries.resize(ScoreTableSize);
  return static_cast<int>(rank) + 1;
}

std::string PrintableName(const std::string& name, bool asciiOnly, size_t maxLetters) {
  std::string out;
  size_t letters = 0;
  // Letters are counted as whole UTF-8 sequences, not bytes, so the limit never splits a
  // character. Each invalid byte counts as one letter.
  for (size_t at = 0; at < name.size() && letters < maxLetters; ++letters) {
    const size_t length = SequenceLength(name, at);
    const unsigned char c = static_cast<unsigned char>(name[at]);
    if (length == 0 || (length > 1 && asciiOnly)) {
      out += '?';
    } else if (c < 0x20 || c == 0x7F) {
      out += ' ';
    } else {
      out.append(name, at, length);
    }
    at += length == 0 ? 1 : length;
  }
  return out;
}

std::string ScoresText(const ScoreTable& table, const std::string& path) {
  std::string text = "Best games (" + path + "):\n";
  if (table.entries.empty()) return text + "  none kept yet\n";
  int rank = 0;
  for (const ScoreEntry& entry : table.entries) {
    char line[128];
    // %.10s keeps only the date part of the ISO text. The name is appended outside the buffer, so
    // its length cannot cut the line short.
    std::snprintf(line, sizeof line, "%3d. %9lld  level %d %-8s  %.10s  ", ++rank,
                  static_cast<long long>(entry.score), entry.level,
                  entry.cleared ? "cleared" : "", IsoDate(entry.date).c_str());
    text += line + PrintableName(entry.name, false, 64) + "\n";
  }
  return text;
}

std::string ScoresJson(const ScoreTable& table, const std::string& path) {
  std::string json = "{\"file\":" + JsonString(path) + ",\"scores\":[";
  int rank = 0;
  for (const ScoreEntry& entry : table.entries) {
    // rank is still the number of games already written here, so the comma precedes every game but
    // the first.
    if (rank > 0) json += ",";
    json += "{\"rank\":" + std::to_string(++rank) + ",\"score\":" + std::to_string(entry.score) +
            ",\"level\":" + std::to_string(entry.level) +
            ",\"cleared\":" + (entry.cleared ? "true" : "false") +
            ",\"date\":" + JsonString(IsoDate(entry.date)) + ",\"name\":" + JsonString(entry.name) +
            "}";
  }
  return json + "]}\n";
}

ScoreStore ScoreStore::InDataFolder() {
  return ScoreStore(
      platform::KeptFile(platform::XdgBaseFolder(platform::XdgFolder::Data), "scores.xml"));
}

ScoreTable ScoreStore::Read(std::string* problem) const {
  std::string unreadable;
  const std::optional<std::string> bytes = file_.Read(&unreadable);
  // Assigned even when empty, which clears a message left over from an earlier call.
  if (problem) *problem = unreadable;
  if (!bytes) return ScoreTable();
  ScoreFileRead read = ParseScoreTable(*bytes);
  if (problem && !read.problem.empty()) *problem = file_.path() + " " + read.problem;
  // The move is needed to avoid a copy, since a member of a local is not moved implicitly on
  // return.
  return std::move(read.table);
}

ScoreStore::Added ScoreStore::Add(const ScoreEntry& entry) const {
  Added added;
  bool read = false;
  const platform::KeptFileResult result =
      file_.Change([&](const std::optional<std::string>& current) {
        // Records that the callback ran; the ScoreFileRead below hides this flag under the same
        // name.
        read = true;
        platform::KeptFileChange change;
        // Starts from an empty table, so nothing from an earlier run of the callback can remain.
        added.table = ScoreTable();
        if (current) {
          ScoreFileRead read = ParseScoreTable(*current);
          added.table = std::move(read.table);
          // A file with any problem is set aside before the new content replaces it, while its
          // readable games carry over into the new table.
          change.moveAsideFirst = !read.problem.empty();
          change.why = read.problem;
        }
        added.rank = AddScore(added.table, entry);
        change.content = ScoreTableXml(added.table);
        return change;
      });
  added.kept = result.written;
  added.problem = result.problem;
  if (!read) {
    // The lock could not be had: the game still learns where it stands, as far as can be read.
    added.table = Read(nullptr);
    // This rank is for the caller only: nothing is written here, and kept and problem still
    // describe the failed change.
    added.rank = AddScore(added.table, entry);
  }
  return added;
}
