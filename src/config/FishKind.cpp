// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "config/FishKind.h"

#include "assets/DdsTexture.h"
#include "assets/FileBytes.h"
#include "assets/ModelCache.h"
#include "assets/TextureCache.h"
#include "config/GameSettings.h"
#include "config/ValueRange.h"
#include "config/XmlAccess.h"

#include <cstdio>

namespace {

constexpr const char* kSkinElements[3] = {"standardtexture", "detailtexture", "normalmap"};

void WriteProblem(const std::string& text) {
  std::fprintf(stderr, "guppex: %s\n", text.c_str());
}

// The DDS texture named by the element at `path` below a skin element.
Texture* ReadSkinTexture(const XmlNode& skin, const char* element,
                         const SkinTextureLoader& loadTexture) {
  return loadTexture(fishFilePath(readString(skin.selectSingleNode(std::string("./") + element))));
}

// What a kind's values must lie in. Ours: sizes 0.35 to 3.2, both scale factors 1, random
// ranges 0.08 to 0.15, 12 to 30 frames a second and speeds of 22 to 85 against the player's 100.
// - size and both scale factors from 0.001 to 1000: a thousandth of ours at the least (a player's
//   size of 0 makes its first catch grow it without end, a scale of 0 is an invisible fish), a
//   thousand times at the most, where one fish fills the whole view.
// - randomScaleRange from 0 to less than standardScaleFactor, so that every fish keeps a drawing
//   scale above 0.
// - fps from -1000 to 1000, far beyond any frame rate a screen shows; a negative rate plays the
//   frames backwards, as the animation allows.
// - speed from -10000 to 10000 units a second, a hundred times the player's: such a fish
//   crosses the whole ring of new fish in a tenth of a second. A negative speed swims tail
//   first, which a model built facing the other way may want.
constexpr ValueRange kSize{0.001, 1000.0};
constexpr ValueRange kScaleFactor{0.001, 1000.0};
constexpr ValueRange kFps{-1000.0, 1000.0};
constexpr ValueRange kSpeed{-10000.0, 10000.0};

}  // namespace

std::string fishFilePath(const std::string& name) { return "Models\\" + name; }

std::string KindRefusal::Whole() const { return reason.empty() ? what : what + ": " + reason; }

std::string mistakenKindValue(const FishType& kind) {
  std::string outOfRange = FirstOutOfRange({
      {"size", kind.size, kSize},
      {"standardScaleFactor", kind.standardScaleFactor, kScaleFactor},
      {"playerScaleFactor", kind.playerScaleFactor, kScaleFactor},
  });
  if (!outOfRange.empty()) return outOfRange;
  // Its top is another value of the kind, so it has a line of its own.
  if (!(kind.randomScaleRange >= 0.0f && kind.randomScaleRange < kind.standardScaleFactor)) {
    return "randomScaleRange is " + NumberText(kind.randomScaleRange) +
           ", but it must be from 0 to less than standardScaleFactor (" +
           NumberText(kind.standardScaleFactor) + ")";
  }
  return FirstOutOfRange({{"fps", kind.fps, kFps}, {"speed", kind.speed, kSpeed}});
}

FishType* getPlayerKind(LevelDesc& level, std::string* failure) {
  if (!level.playerKind) level.playerKind = loadFishKind(level.player, failure);
  return level.playerKind.get();
}

std::vector<std::unique_ptr<FishType>>& getFishKinds(LevelDesc& level) {
  if (level.fishKinds) return *level.fishKinds;
  // Stored before the first load, so that a file raising an error leaves the kinds read so far
  // and a later call does not load them again.
  std::vector<std::unique_ptr<FishType>>& kinds = level.fishKinds.emplace();
  for (const std::string& name : level.fishes) kinds.push_back(loadFishKind(name));
  return kinds;
}

std::unique_ptr<FishType> loadFishKind(const std::string& name, std::string* failure) {
  const std::string path = fishFilePath(name);
  size_t asked = 0;  // textures asked for so far: three per skin, in kSkinElements order
  const SkinTextureLoader loadTexture = [&](const std::string& texturePath) {
    Texture* texture = GetDdsTexture(texturePath);
    if (!texture) {
      const std::string reason = DdsTextureRefusal(texturePath);
      WriteProblem(path + ": skin " + std::to_string(asked / 3 + 1) + ": " +
                   kSkinElements[asked % 3] + " " + texturePath + " did not load" +
                   (reason.empty() ? "" : ": " + reason));
    }
    ++asked;
    return texture;
  };
  std::string why;
  KindRefusal refusal;
  std::unique_ptr<FishType> kind = readXmlFile(
      path, [&](const XmlNode& root) { return readFishKind(root, loadTexture, &refusal); }, &why);
  // A file that loaded and gave no kind was refused by its reader.
  const bool refusedByReader = !kind && why.empty();
  if (refusedByReader) why = path + ": " + refusal.what;
  if (!kind) WriteProblem(refusedByReader ? path + ": " + refusal.Whole() : why);
  if (failure) *failure = kind ? "" : why;
  return kind;
}

std::unique_ptr<FishType> readFishKind(const XmlNode& root) {
  return readFishKind(root, GetDdsTexture);
}

std::unique_ptr<FishType> readFishKind(const XmlNode& root, const SkinTextureLoader& loadTexture,
                                       KindRefusal* refusal) {
  auto kind = std::make_unique<FishType>();
  const std::string modelPath = fishFilePath(readString(root.selectSingleNode("./file")));
  ModelRefusal modelRefusal;
  kind->model = GetGpxOrMD2Model(modelPath, &modelRefusal);
  if (!kind->model) {
    if (refusal) {
      const bool opens = ReadFileBytes(modelPath).has_value();
      refusal->what = "its model " + modelPath +
                      (opens ? " is neither a GPXF nor an MD2 model" : " could not be opened");
      refusal->reason = opens ? modelRefusal.reason : "";
    }
    return nullptr;
  }
  kind->size = readFloat(root.selectSingleNode("./size"));
  kind->standardScaleFactor = readFloat(root.selectSingleNode("./standardScaleFactor"));
  kind->playerScaleFactor = readFloat(root.selectSingleNode("./playerScaleFactor"));
  kind->randomScaleRange = readFloat(root.selectSingleNode("./randomScaleRange"));
  kind->fps = readFloat(root.selectSingleNode("./fps"));
  kind->speed = readFloat(root.selectSingleNode("./speed"));
  const std::string mistake = mistakenKindValue(*kind);
  if (!mistake.empty()) {
    if (refusal) *refusal = {mistake, ""};
    return nullptr;
  }
  const std::vector<XmlNode> skins = root.selectNodes("./skins/skin");
  kind->skins.reserve(skins.size());
  for (const XmlNode& element : skins) {
    Skin skin;
    skin.standardtexture = ReadSkinTexture(element, kSkinElements[0], loadTexture);
    skin.detailtexture = ReadSkinTexture(element, kSkinElements[1], loadTexture);
    skin.normalmap = ReadSkinTexture(element, kSkinElements[2], loadTexture);
    kind->skins.push_back(skin);
  }
  return kind;
}
