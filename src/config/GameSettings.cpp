// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "config/GameSettings.h"

#include "config/ValueRange.h"

namespace {

constexpr const char* kGameConfigFile = "game.config";

std::string Mistake(const std::string& where, const std::string& outOfRange) {
  return std::string(kGameConfigFile) + ", " + where + ": " + outOfRange + ".";
}

// What a level's values must lie in. No level of ours comes near an end, and a mod's that did
// could not be played:
// - oceanHeight: ours 260 to 400. Below 0 the sea floor lies above the player; a water column
//   of 100,000 is 250 times our deepest, where the fish spread so thin that none is ever seen.
// - maxFeed: ours 15,000 to 38,000; below 0 the level is cleared at once, as at 0 (which is
//   taken, for a level that is only shown). At 100,000,000 the bar takes some 100,000 catches
//   and every catch still adds to it: a float loses a neon's 350 only beyond about 8.6e9.
// - scaleFactor: ours 0.64 to 1. Placement distances are divided by it and the distance fish are
//   taken away at by its fourth power: from a thousandth (a fish of ours 0.06 units long, put
//   down 500,000 units away) to a thousand (every new fish within half a unit of the player)
//   the game's arithmetic still holds in floats; beyond, the world turns empty or infinite.
// - maxVisisbleFishes: ours 180 to 440. 100,000 fish (the most our benchmarks place, in about
//   0.4 s) are 227 times that; more take minutes and gigabytes before the first frame.
// - foodRatio: a chance, from 0 to 1.
constexpr ValueRange kOceanHeight{0.0, 100000.0};
constexpr ValueRange kMaxFeed{0.0, 1e8};
constexpr ValueRange kScaleFactor{0.001, 1000.0};
constexpr ValueRange kMaxVisibleFishes{0.0, 100000.0};
constexpr ValueRange kFoodRatio{0.0, 1.0};
// - fogColour: each channel from 0 (none) to 1 (full), as OpenGL takes a colour.
constexpr ValueRange kColourChannel{0.0, 1.0};
constexpr ValueRange kScreenSide{1.0, static_cast<double>(MaxScreenSide)};

struct HeldSettings {
  std::unique_ptr<GameSettings> settings;
  std::string failure;
};

HeldSettings& Held() {
  static HeldSettings held;
  return held;
}

std::unique_ptr<LevelDesc> ReadLevel(const XmlNode& level) {
  auto desc = std::make_unique<LevelDesc>();
  std::string introTexture = readString(level.selectSingleNode("./introTexture"));
  if (!introTexture.empty())
    desc->introTexture = std::move(introTexture);
  desc->player = readString(level.selectSingleNode("./player"));
  for (const XmlNode& fish : level.selectNodes("./fishes/fish"))
    desc->fishes.push_back(readString(fish));
  desc->oceanHeight = readFloat(level.selectSingleNode("./oceanHeight"));
  desc->maxFeed = readFloat(level.selectSingleNode("./maxFeed"));
  desc->scaleFactor = readFloat(level.selectSingleNode("./scaleFactor"));
  desc->maxVisisbleFishes = readInt(level.selectSingleNode("./maxVisisbleFishes"));
  desc->foodRatio = readFloat(level.selectSingleNode("./foodRatio"));
  desc->backgroundmusic = readString(level.selectSingleNode("./backgroundmusic"));
  // Both optional: a level without them keeps the bare floor and the game's own water.
  const XmlNode scenery = level.selectSingleNode("./scenery");
  if (!scenery.IsEmpty()) {
    std::string name = readString(scenery);
    if (!name.empty()) desc->scenery = std::move(name);
  }
  const XmlNode fog = level.selectSingleNode("./fogColour");
  if (!fog.IsEmpty()) {
    desc->fogColour = std::array<float, 3>{readFloat(fog.selectSingleNode("./@red")),
                                           readFloat(fog.selectSingleNode("./@green")),
                                           readFloat(fog.selectSingleNode("./@blue"))};
  }
  return desc;
}

}  // namespace

GameSettings* gameSettings() {
  HeldSettings& held = Held();
  if (!held.settings)
    held.settings = loadGameSettings();
  return held.settings.get();
}

const std::string& gameSettingsFailure() { return Held().failure; }

void resetGameSettings() {
  HeldSettings& held = Held();
  held.settings.reset();
  held.failure.clear();
}

std::unique_ptr<GameSettings> loadGameSettings() {
  std::string& failure = Held().failure;
  std::unique_ptr<GameSettings> settings = readXmlFile(kGameConfigFile, readGameSettings, &failure);
  // The file loaded, so an empty answer means the reader found no level.
  if (!settings && failure.empty())
    failure = std::string(kGameConfigFile) + " names no level";
  if (settings) {
    failure = mistakenSetting(*settings);
    if (!failure.empty()) settings.reset();
  }
  return settings;
}

std::string mistakenSetting(const GameSettings& settings) {
  std::string outOfRange = FirstOutOfRange(
      {{"width", static_cast<double>(settings.width), kScreenSide},
       {"height", static_cast<double>(settings.height), kScreenSide}});
  if (!outOfRange.empty()) return Mistake("resolution", outOfRange);
  for (size_t i = 0; i < settings.levels.size(); ++i) {
    const LevelDesc& level = *settings.levels[i];
    outOfRange = FirstOutOfRange({
        {"oceanHeight", level.oceanHeight, kOceanHeight},
        {"maxFeed", level.maxFeed, kMaxFeed},
        {"scaleFactor", level.scaleFactor, kScaleFactor},
        {"maxVisisbleFishes", static_cast<double>(level.maxVisisbleFishes), kMaxVisibleFishes},
        {"foodRatio", level.foodRatio, kFoodRatio},
    });
    if (outOfRange.empty() && level.fogColour) {
      const std::array<float, 3>& fog = *level.fogColour;
      outOfRange = FirstOutOfRange({{"fogColour red", fog[0], kColourChannel},
                                    {"fogColour green", fog[1], kColourChannel},
                                    {"fogColour blue", fog[2], kColourChannel}});
    }
    if (!outOfRange.empty()) return Mistake("level " + std::to_string(i + 1), outOfRange);
  }
  return "";
}

std::unique_ptr<GameSettings> readGameSettings(const XmlNode& root) {
  auto settings = std::make_unique<GameSettings>();
  settings->width = readInt(root.selectSingleNode("./config/resolution/@width"));
  settings->height = readInt(root.selectSingleNode("./config/resolution/@height"));
  settings->fullscreen = readFlag(root.selectSingleNode("./config/fullscreen"));
  if (!readLevels(*settings, root))
    return nullptr;
  return settings;
}

bool readLevels(GameSettings& settings, const XmlNode& root) {
  for (const XmlNode& level : root.selectNodes("./levels/level"))
    settings.levels.push_back(ReadLevel(level));
  return !settings.levels.empty();
}
