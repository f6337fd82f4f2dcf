// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The game configuration read from game.config in the working directory: the screen size and
// mode and the ordered levels. Read once per run through gameSettings(); every user reaches the
// settings there.

#include "assets/CachedPicture.h"
#include "config/FishKind.h"
#include "config/Scenery.h"
#include "config/XmlAccess.h"

#include <array>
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
  // The optional scenery element: the file of what stands on the floor; none for a bare floor.
  std::optional<std::string> scenery;
  // What scenery gave, once the level has started: null when it named none or did not load.
  std::unique_ptr<Scenery> sceneryLoaded;
  bool sceneryTried = false;
  // The optional fogColour element (red, green and blue from 0 to 1); none for the game's own.
  std::optional<std::array<float, 3>> fogColour;
};

// The largest width or height game.config's resolution may give, in pixels: the largest texture
// side of common drivers (llvmpipe's too), twice the width of an 8K screen. The window and the
// off-screen image the scene is drawn into are made at that size.
constexpr std::int32_t MaxScreenSide = 16384;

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
// level, the element, the value read and the range it must lie in ("game.config, level 2:
// scaleFactor is 0, but it must be from 0.001 to 1000."): a width or height from 1 to
// MaxScreenSide, and for each level an oceanHeight from 0 to 100000, a maxFeed from 0 to 1e8, a
// scaleFactor from 0.001 to 1000, a maxVisisbleFishes from 0 to 100000, a foodRatio from 0 to
// 1 and, where a level has one, a fogColour of red, green and blue from 0 to 1 (GameSettings.cpp
// says why). A value that is not a number lies in no range. Empty when
// there is none. fullscreen is a flag: every text gives true or false.
std::string mistakenSetting(const GameSettings& settings);

// The settings below the root element of game.config; null when no level element is found.
std::unique_ptr<GameSettings> readGameSettings(const XmlNode& root);

// Appends one LevelDesc per level element below `root`, in document order. True when
// settings.levels then holds at least one.
bool readLevels(GameSettings& settings, const XmlNode& root);
