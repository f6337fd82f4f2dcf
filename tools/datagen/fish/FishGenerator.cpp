// Models/: for every fish kind its fish file, its model and its skins' textures.
#include "FileWriter.h"
#include "Generator.h"
#include "ModelWriter.h"
#include "Preview.h"
#include "fish/FishDesign.h"
#include "fish/FishFile.h"
#include "fish/FishMesh.h"
#include "fish/MeshPreview.h"
#include "fish/SkinPainter.h"
#include "platform/FileSystem.h"

#include <vector>

namespace datagen {
namespace {

constexpr int kViewWidth = 256;
constexpr int kViewHeight = 112;

// The file's path on disk for a name relative to the Models folder.
std::string ModelsPath(const std::string& dataDir, const std::string& relative) {
  return dataDir + "/" + platform::NativePath("Models\\" + relative);
}

// How the preview labels a file below the Models folder.
std::string Label(const std::string& relative) {
  return platform::NativePath("Models\\" + relative);
}

bool WriteText(const std::string& path, const std::string& text) {
  return writers::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

bool WriteKind(const std::string& dataDir, const FishDesign& design, Preview& preview) {
  const writers::MeshData mesh = BuildFishMesh(design);
  const std::vector<uint8_t> model =
      design.md2
          ? writers::EncodeMd2(mesh, kSkinSize, kSkinSize, design.skins.front().name + ".pcx")
          : writers::EncodeGpxf(mesh);
  bool ok = writers::WriteBytes(ModelsPath(dataDir, ModelFileOf(design)), model);

  const writers::RgbaImage normalMap = PaintNormalMap(design);
  const writers::RgbaImage detail = PaintDetail(design);
  ok = ok && writers::WriteBytes(ModelsPath(dataDir, NormalMapFileOf(design)),
                                 writers::EncodeDdsWithMips(normalMap, writers::DdsFormat::Dxt5));
  ok = ok && writers::WriteBytes(ModelsPath(dataDir, DetailFileOf(design)),
                                 writers::EncodeDdsWithMips(detail, writers::DdsFormat::Dxt1));
  std::vector<writers::RgbaImage> colours;
  for (const SkinDesign& skin : design.skins) {
    colours.push_back(PaintSkin(design, skin));
    ok = ok && writers::WriteBytes(ModelsPath(dataDir, SkinFileOf(skin)),
                                   writers::EncodeDdsWithMips(colours.back(), skin.format));
    preview.Add(Label(SkinFileOf(skin)), colours.back());
  }
  preview.Add(Label(DetailFileOf(design)), detail);
  preview.Add(Label(NormalMapFileOf(design)), normalMap);
  preview.Add(design.name + " model, side",
              RenderFishPreview(mesh, colours.front(), PreviewView::Side, kViewWidth, kViewHeight));
  preview.Add(design.name + " model, top",
              RenderFishPreview(mesh, colours.front(), PreviewView::Top, kViewWidth, kViewHeight));
  return ok && WriteText(ModelsPath(dataDir, design.name + ".xml"), FishFileXml(design));
}

}  // namespace

bool GenerateFish(const std::string& dataDir, Preview& preview) {
  for (const FishDesign& design : FishCatalogue())
    if (!WriteKind(dataDir, design, preview)) return false;
  return true;
}

}  // namespace datagen
