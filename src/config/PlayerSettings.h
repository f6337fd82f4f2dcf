// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The player's own settings, kept in settings.xml in the player's config folder and read after
// game.config, so that what the player chose wins over the data's defaults:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <settings version="1">
//     <window fullscreen="no" width="1024" height="768"/>
//     <sound music="80" effects="60" muted="no"/>
//     <steering pitchInverted="no"/>
//     <player name="Ann Lee"/>
//     <renderOption key="F3" state="enabled"/>
//   </settings>
//
// Every element and attribute may be left out: what is missing keeps the game's default (for
// the window, game.config's). A render option is kept by its key and the state its status
// message names, so the file needs nothing of its own for a new key. Options of keys this game
// lacks are kept as they are (a newer game may have written them); other elements and
// attributes it does not know are ignored. Anything it knows but cannot take (a volume of 130,
// a flag that is neither yes nor no, another format version) makes the whole file unusable:
// the store keeps it aside and the defaults apply.

#include "platform/KeptFile.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

constexpr int SettingsFormatVersion = 1;
constexpr int32_t LargestVolume = 100;  // per cent
constexpr int32_t LargestKeptWindowSide = 16384;

struct PlayerSettings {
  std::optional<bool> fullscreen;     // none: game.config's
  std::optional<int32_t> width;       // none: game.config's (both or neither)
  std::optional<int32_t> height;
  int32_t musicVolume = LargestVolume;   // per cent, 0 to 100
  int32_t effectVolume = LargestVolume;  // per cent, 0 to 100
  bool muted = false;
  bool pitchInverted = false;  // Up climbs
  std::string playerName;      // empty: the account's name
  // Key name ("F3") to the state its status message shows ("enabled", "8").
  std::map<std::string, std::string> renderOptions;

  bool operator==(const PlayerSettings& other) const;
  bool operator!=(const PlayerSettings& other) const { return !(*this == other); }
};

struct SettingsFileRead {
  PlayerSettings settings;  // the defaults when the file cannot be used
  std::string problem;      // empty when it can; else why not, in words that follow its name
};

SettingsFileRead ParsePlayerSettings(const std::string& bytes);
std::string PlayerSettingsXml(const PlayerSettings& settings);

// The settings in their file.
class SettingsStore {
 public:
  explicit SettingsStore(platform::KeptFile file) : file_(std::move(file)) {}
  // settings.xml in the XDG config folder.
  static SettingsStore InConfigFolder();

  // The settings as kept: the defaults when there is no file. A file that cannot be read or
  // used is moved aside and the defaults written in its place (stderr names the file, why, and
  // its new name); the defaults are returned. problem is empty unless it could not be moved
  // aside: then it names the file, why it is unusable and why it stays.
  PlayerSettings Load(std::string* problem) const;

  // Replaces the file with settings, safely and under the lock; a file found broken meanwhile
  // is moved aside first. The result says why not, naming the file, when it could not be.
  platform::KeptFileResult Save(const PlayerSettings& settings) const;

  const platform::KeptFile& file() const { return file_; }

 private:
  platform::KeptFile file_;
};
