// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "config/Scenery.h"

#include "assets/DdsTexture.h"
#include "assets/FileBytes.h"
#include "assets/ModelCache.h"
#include "assets/TextureCache.h"
#include "config/GameSettings.h"
#include "config/ValueRange.h"
#include "config/XmlAccess.h"

#include <cstdio>

namespace {

// What an item's values must lie in. Ours: densities of 0.000004 to 0.0002 pieces a square
// unit, scales of 0.4 to 2.4, turns of 360 degrees, kelp at 4 to 8 frames a second.
// - density from 0 to 0.01: one piece in every ten by ten units, fifty times our densest, already
//   tens of thousands of pieces around the player; a piece on every unit stalls every frame.
// - scales from 0.001 to 1000, as a fish's: a thousandth of ours is a speck, a thousand times
//   one piece hides the level; the largest no smaller than the smallest.
// - turn from 0 to 360 degrees: a whole turn already gives every direction.
// - fps from -1000 to 1000, as a fish's.
constexpr ValueRange kDensity{0.0, 0.01};
constexpr ValueRange kScale{0.001, 1000.0};
constexpr ValueRange kTurn{0.0, 360.0};
constexpr ValueRange kFps{-1000.0, 1000.0};
constexpr ValueRange kSeed{0.0, 2147483647.0};

std::string ItemRefusal(size_t index, const std::string& what) {
  return "item " + std::to_string(index + 1) + ": " + what;
}

}  // namespace

std::string mistakenSceneryValue(const SceneryItem& item) {
  std::string outOfRange = FirstOutOfRange({{"density", item.density, kDensity},
                                            {"smallestScale", item.smallestScale, kScale}});
  if (!outOfRange.empty()) return outOfRange;
  // Its bottom is another value of the item, so it has a line of its own.
  if (!(item.largestScale >= item.smallestScale && item.largestScale <= kScale.highest)) {
    return "largestScale is " + NumberText(item.largestScale) +
           ", but it must be from smallestScale (" + NumberText(item.smallestScale) + ") to " +
           NumberText(kScale.highest);
  }
  return FirstOutOfRange({{"turn", item.turn, kTurn}, {"fps", item.fps, kFps}});
}

std::unique_ptr<Scenery> readScenery(const XmlNode& root, const SceneryTextureLoader& loadTexture,
                                     std::string* refusal) {
  const auto refuse = [&](const std::string& why) -> std::unique_ptr<Scenery> {
    if (refusal) *refusal = why;
    return nullptr;
  };
  auto scenery = std::make_unique<Scenery>();
  const std::int32_t seed = readInt(root.selectSingleNode("./seed"));
  const std::string badSeed = OutOfRange("seed", seed, kSeed);
  if (!badSeed.empty()) return refuse(badSeed);
  scenery->seed = static_cast<uint32_t>(seed);
  const std::vector<XmlNode> items = root.selectNodes("./item");
  // Every value first, then the files: a file with a mistake loads nothing.
  for (const XmlNode& element : items) {
    SceneryItem item;
    item.file = readString(element.selectSingleNode("./file"));
    item.skin = readString(element.selectSingleNode("./skin"));
    item.density = readFloat(element.selectSingleNode("./density"));
    item.smallestScale = readFloat(element.selectSingleNode("./smallestScale"));
    item.largestScale = readFloat(element.selectSingleNode("./largestScale"));
    item.turn = readFloat(element.selectSingleNode("./turn"));
    item.fps = readFloat(element.selectSingleNode("./fps"));
    const std::string mistake = mistakenSceneryValue(item);
    if (!mistake.empty()) return refuse(ItemRefusal(scenery->items.size(), mistake));
    scenery->items.push_back(std::move(item));
  }
  for (size_t i = 0; i < scenery->items.size(); ++i) {
    SceneryItem& item = scenery->items[i];
    ModelRefusal modelRefusal;
    item.model = GetGpxOrMD2Model(item.file, &modelRefusal);
    if (!item.model) {
      const bool opens = ReadFileBytes(item.file).has_value();
      return refuse(ItemRefusal(
          i, "its model " + item.file +
                 (opens ? " is neither a GPXF nor an MD2 model: " + modelRefusal.reason
                        : " could not be opened")));
    }
    std::string reason;
    item.texture = loadTexture(item.skin, reason);
    if (!item.texture)
      return refuse(ItemRefusal(i, "its skin " + item.skin + " did not load" +
                                       (reason.empty() ? "" : ": " + reason)));
  }
  return scenery;
}

std::unique_ptr<Scenery> loadScenery(const std::string& name) {
  const SceneryTextureLoader loadTexture = [](const std::string& path, std::string& reason) {
    Texture* texture = GetDdsTexture(path);
    if (!texture) reason = DdsTextureRefusal(path);
    return texture;
  };
  std::string why;
  std::string refusal;
  std::unique_ptr<Scenery> scenery;
  try {
    scenery = readXmlFile(
        name, [&](const XmlNode& root) { return readScenery(root, loadTexture, &refusal); }, &why);
  } catch (const XmlError& error) {
    why = error.what();
  }
  // A file that loaded and gave nothing was refused by its reader.
  if (!scenery && why.empty()) why = name + ": " + refusal;
  if (!scenery) std::fprintf(stderr, "guppex: %s; the floor stays bare\n", why.c_str());
  return scenery;
}

const Scenery* getScenery(LevelDesc& level) {
  if (!level.sceneryTried && level.scenery) level.sceneryLoaded = loadScenery(*level.scenery);
  level.sceneryTried = true;
  return level.sceneryLoaded.get();
}
