#include "config/GameSettings.h"

#include <cstdio>

namespace {

constexpr const char* kGameConfigFile = "game.config";

std::string Mistake(const std::string& where, const char* element, const std::string& value,
                    const char* rule) {
  return std::string(kGameConfigFile) + ", " + where + ": " + element + " is " + value +
         ", but it must be " + rule + ".";
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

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
  if (settings.width < 1)
    return Mistake("resolution", "width", Number(settings.width), "1 or more");
  if (settings.height < 1)
    return Mistake("resolution", "height", Number(settings.height), "1 or more");
  for (size_t i = 0; i < settings.levels.size(); ++i) {
    const LevelDesc& level = *settings.levels[i];
    const std::string where = "level " + std::to_string(i + 1);
    // Written so that NaN fails too: the scale divides distances.
    if (!(level.scaleFactor > 0.0f))
      return Mistake(where, "scaleFactor", Number(level.scaleFactor), "above 0");
    if (level.maxVisisbleFishes < 0)
      return Mistake(where, "maxVisisbleFishes", Number(level.maxVisisbleFishes), "0 or more");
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
