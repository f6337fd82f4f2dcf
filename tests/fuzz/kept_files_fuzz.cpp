// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The files the game keeps in the player's folders: the same bytes read as a settings file and
// as a score table, without touching any file.
#include "FuzzSupport.h"

#include "config/PlayerSettings.h"
#include "config/ScoreTable.h"

#include <string>

// Runs both parsers on the same bytes and tests each by a round trip: what was read is written as
// XML, parsed again and compared with the first reading. Settings take that path only when they
// were read without a problem, and must equal the defaults otherwise. The score table takes it in
// either case, so the entries kept from a damaged file must survive writing too. The two halves
// share nothing but the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  const SettingsFileRead settings = ParsePlayerSettings(bytes);
  if (settings.problem.empty()) {
    const SettingsFileRead again = ParsePlayerSettings(PlayerSettingsXml(settings.settings));
    REQUIRE(again.problem.empty(), "written settings that cannot be read back");
    REQUIRE(again.settings == settings.settings, "settings changed by writing them");
    const PlayerSettings& s = settings.settings;
    REQUIRE(s.musicVolume >= 0 && s.musicVolume <= LargestVolume &&
                s.effectVolume >= 0 && s.effectVolume <= LargestVolume,
            "a volume outside 0 to 100");
    // Both sides are set or neither is.
    REQUIRE(s.width.has_value() == s.height.has_value(), "a window side without the other");
  } else {
    REQUIRE(settings.settings == PlayerSettings(), "an unusable file gave more than defaults");
  }

  const ScoreFileRead scores = ParseScoreTable(bytes);
  REQUIRE(scores.table.entries.size() <= static_cast<size_t>(ScoreTableSize),
          "more games than the table keeps");
  const ScoreFileRead again = ParseScoreTable(ScoreTableXml(scores.table));
  REQUIRE(again.problem.empty(), "a written table that cannot be read back");
  REQUIRE(again.table.entries.size() == scores.table.entries.size(), "games lost by writing");
  // The sizes were found equal above, so one index serves both tables; entries are compared in
  // place, which means a changed order fails as well.
  for (size_t i = 0; i < scores.table.entries.size(); ++i) {
    const ScoreEntry& a = scores.table.entries[i];
    const ScoreEntry& b = again.table.entries[i];
    REQUIRE(a.score == b.score && a.level == b.level && a.cleared == b.cleared &&
                a.date == b.date && a.name == b.name,
            "a game changed by writing it");
  }
  return 0;
}
