#include "config/FishKind.h"

#include "assets/FileBytes.h"
#include "assets/ModelCache.h"
#include "assets/TextureCache.h"
#include "config/GameSettings.h"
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

// The class of a model is decided by which loader takes the file, GPXF first, never by its
// extension.
Model* LoadKindModel(const std::string& path) {
  if (Model* model = GetGpxModel(path)) return model;
  return GetMD2Model(path);
}

}  // namespace

std::string fishFilePath(const std::string& name) { return "Models\\" + name; }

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
      WriteProblem(path + ": skin " + std::to_string(asked / 3 + 1) + ": " +
                   kSkinElements[asked % 3] + " " + texturePath + " did not load");
    }
    ++asked;
    return texture;
  };
  std::string why, modelRefusal;
  std::unique_ptr<FishType> kind = readXmlFile(
      path, [&](const XmlNode& root) { return readFishKind(root, loadTexture, &modelRefusal); },
      &why);
  // A file that loaded and gave no kind had its model refused.
  if (!kind && why.empty()) why = path + ": " + modelRefusal;
  if (!kind) WriteProblem(why);
  if (failure) *failure = kind ? "" : why;
  return kind;
}

std::unique_ptr<FishType> readFishKind(const XmlNode& root) {
  return readFishKind(root, GetDdsTexture);
}

std::unique_ptr<FishType> readFishKind(const XmlNode& root, const SkinTextureLoader& loadTexture,
                                       std::string* failure) {
  auto kind = std::make_unique<FishType>();
  const std::string modelPath = fishFilePath(readString(root.selectSingleNode("./file")));
  kind->model = LoadKindModel(modelPath);
  if (!kind->model) {
    if (failure) {
      const bool opens = ReadFileBytes(modelPath).has_value();
      *failure = "its model " + modelPath +
                 (opens ? " is neither a GPXF nor an MD2 model" : " could not be opened");
    }
    return nullptr;
  }
  kind->size = readFloat(root.selectSingleNode("./size"));
  kind->standardScaleFactor = readFloat(root.selectSingleNode("./standardScaleFactor"));
  kind->playerScaleFactor = readFloat(root.selectSingleNode("./playerScaleFactor"));
  kind->randomScaleRange = readFloat(root.selectSingleNode("./randomScaleRange"));
  kind->fps = readFloat(root.selectSingleNode("./fps"));
  kind->speed = readFloat(root.selectSingleNode("./speed"));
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
