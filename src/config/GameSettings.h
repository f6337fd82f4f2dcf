#pragma once
// The game configuration read from game.config in the working directory: the screen size and
// mode and the ordered levels. Read once per run through gameSettings(); every user reaches the
// settings there.

#include "assets/CachedPicture.h"
#include "config/FishKind.h"
#include "config/XmlAccess.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One level element of game.config.
struct LevelDesc {
  // Height of the water column in world units; the sea floor starts half of it below the player.
  float oceanHeight = 0.0f;
  float maxFeed = 0.0f;      // food that clears the level (1000 per unit of eaten size)
  float scaleFactor = 0.0f;  // the level's world scale; placement distances are divided by it
  std::int32_t maxVisisbleFishes = 0;  // fish placed at level start; each removed one is replaced
  std::string backgroundmusic;         // music file, looping from level start
  float foodRatio = 0.0f;              // chance from 0 to 1 that a new fish is of an edible kind
  std::optional<std::string> introTexture;  // picture of the next-level screen; none when empty
  std::string player;                       // fish file of the player's fish
  CachedPicture introPicture;  // introTexture once the next-level screen has loaded it
  std::unique_ptr<FishType> playerKind;  // loaded when the level starts
  std::vector<std::string> fishes;       // fish files of the kinds that swim here, in file order
  // Parallel to fishes once the level has started; an entry is null when its file did not load.
  std::optional<std::vector<std::unique_ptr<FishType>>> fishKinds;
};

struct GameSettings {
  bool fullscreen = false;
  std::vector<std::unique_ptr<LevelDesc>> levels;  // file order; levels[0] is level 1, never empty
  std::int32_t width = 0;   // pixels, of the screen or window and of the off-screen image
  std::int32_t height = 0;
};

// The process-wide settings, loading game.config on the first call. Null when the file gave
// none; the next call then tries again. A missing value raises XmlError.
GameSettings* gameSettings();

// Why the last load gave no settings ("game.config names no level", ...); empty when it gave
// some, and before any load.
const std::string& gameSettingsFailure();

// Drops the held settings and the last failure so that the next gameSettings() loads afresh.
void resetGameSettings();

// Reads game.config in the working directory; null when it cannot be read, is not well-formed,
// names no level or holds a value that can only be a mistake (see mistakenSetting). Records the
// reason for gameSettingsFailure().
std::unique_ptr<GameSettings> loadGameSettings();

// The first value of settings that no game can run with, as a message naming the file, the
// level, the element and the value read: a width or height below 1, a scaleFactor of 0 or
// below (or not a number), a maxVisisbleFishes below 0. Empty when there is none; every other
// value is taken as written.
std::string mistakenSetting(const GameSettings& settings);

// The settings below the root element of game.config; null when no level element is found.
std::unique_ptr<GameSettings> readGameSettings(const XmlNode& root);

// Appends one LevelDesc per level element below `root`, in document order. True when
// settings.levels then holds at least one.
bool readLevels(GameSettings& settings, const XmlNode& root);
