#include "config/FishKind.h"

#include "assets/ModelCache.h"
#include "assets/TextureCache.h"
#include "config/GameSettings.h"
#include "config/XmlAccess.h"

namespace {

// The DDS texture named by the element at `path` below a skin element.
Texture* ReadSkinTexture(const XmlNode& skin, const char* path,
                         const SkinTextureLoader& loadTexture) {
  return loadTexture(fishFilePath(readString(skin.selectSingleNode(path))));
}

// The class of a model is decided by which loader takes the file, GPXF first, never by its
// extension.
Model* LoadKindModel(const std::string& path) {
  if (Model* model = GetGpxModel(path)) return model;
  return GetMD2Model(path);
}

}  // namespace

std::string fishFilePath(const std::string& name) { return "Models\\" + name; }

FishType* getPlayerKind(LevelDesc& level) {
  if (!level.playerKind) level.playerKind = loadFishKind(level.player);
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

std::unique_ptr<FishType> loadFishKind(const std::string& name) {
  return readXmlFile(fishFilePath(name),
                     [](const XmlNode& root) { return readFishKind(root); });
}

std::unique_ptr<FishType> readFishKind(const XmlNode& root) {
  return readFishKind(root, GetDdsTexture);
}

std::unique_ptr<FishType> readFishKind(const XmlNode& root, const SkinTextureLoader& loadTexture) {
  auto kind = std::make_unique<FishType>();
  kind->model = LoadKindModel(fishFilePath(readString(root.selectSingleNode("./file"))));
  if (!kind->model) return nullptr;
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
    skin.standardtexture = ReadSkinTexture(element, "./standardtexture", loadTexture);
    skin.detailtexture = ReadSkinTexture(element, "./detailtexture", loadTexture);
    skin.normalmap = ReadSkinTexture(element, "./normalmap", loadTexture);
    kind->skins.push_back(skin);
  }
  return kind;
}
