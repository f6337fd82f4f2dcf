// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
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
#include "assets/DetailFile.h"
#include "assets/GpxModel.h"
#include "assets/MD2Model.h"
#include "platform/FileSystem.h"

#include <cstdio>
#include <vector>

namespace datagen {
namespace {

// Vertices per frame that the model files may hold: other MD2 readers keep to Quake II's 2048,
// and GPXF's drawn vertex indices are 16 bits with one value kept free.
constexpr size_t kMd2MostVertices = 2048;
constexpr size_t kGpxfMostVertices = 65534;

constexpr int kViewWidth = 256;
constexpr int kViewHeight = 112;
constexpr int kBackViewSize = 112;

// The file's path on disk for a name relative to the Models folder.
std::string ModelsPath(const std::string& modelsDir, const std::string& relative) {
  return modelsDir + "/" + platform::NativePath(relative);
}

// How the preview labels a file below the Models folder.
std::string Label(const std::string& relative) {
  return platform::NativePath("Models\\" + relative);
}

bool WriteText(const std::string& path, const std::string& text) {
  return writers::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Counts the vertices of the first frame, which stands for all of them because BuildFishMesh gives
// each frame one position per vertex. The mesh needs at least one frame. The limit itself is
// accepted: an MD2 model with 2048 vertices passes, one with 2049 is refused before anything is
// encoded or written.
bool WriteModel(const std::string& modelsDir, const FishDesign& design,
                const writers::MeshData& mesh) {
  const size_t vertices = mesh.frames.front().positions.size();
  if (vertices > (design.md2 ? kMd2MostVertices : kGpxfMostVertices)) {
    std::fprintf(stderr, "guppex-datagen: the %s model has too many vertices (%zu)\n",
                 design.name.c_str(), vertices);
    return false;
  }
  // Only the MD2 branch reads the skins, and it takes the first one's name, so such a design needs
  // at least one skin.
  const std::vector<uint8_t> model =
      design.md2
          ? writers::EncodeMd2(mesh, kSkinSize, kSkinSize, design.skins.front().name + ".pcx")
          : writers::EncodeGpxf(mesh);
  return WriteModelAndDetailLevels(ModelsPath(modelsDir, ModelFileOf(design)), model, design.md2,
                                   design.name);
}

// The kind's textures, each also added to the preview; the colour textures in skin order.
bool WriteSkins(const std::string& modelsDir, const FishDesign& design, Preview& preview,
                std::vector<writers::RgbaImage>& colours) {
  const writers::RgbaImage normalMap = PaintNormalMap(design);
  const writers::RgbaImage detail = PaintDetail(design);
  // Once a write fails, ok short-circuits the later ones, but painting goes on, so colours and the
  // preview still receive the full set of textures.
  bool ok = writers::WriteBytes(ModelsPath(modelsDir, NormalMapFileOf(design)),
                                writers::EncodeDdsWithMips(normalMap, writers::DdsFormat::Dxt5));
  ok = ok && writers::WriteBytes(ModelsPath(modelsDir, DetailFileOf(design)),
                                 writers::EncodeDdsWithMips(detail, writers::DdsFormat::Dxt1));
  for (const SkinDesign& skin : design.skins) {
    colours.push_back(PaintSkin(design, skin));
    ok = ok && writers::WriteBytes(ModelsPath(modelsDir, SkinFileOf(skin)),
                                   writers::EncodeDdsWithMips(colours.back(), skin.format));
    preview.Add(Label(SkinFileOf(skin)), colours.back());
  }
  preview.Add(Label(DetailFileOf(design)), detail);
  preview.Add(Label(NormalMapFileOf(design)), normalMap);
  return ok;
}

}  // namespace

bool WriteFishKind(const std::string& modelsDir, const FishDesign& design, Preview& preview) {
  const writers::MeshData mesh = BuildFishMesh(design);
  std::vector<writers::RgbaImage> colours;
  // The model goes first, so one that is refused costs no texture painting. WriteSkins also fills
  // colours, and the views below use its front element, the first skin, so the skin list must not
  // be empty.
  if (!WriteModel(modelsDir, design, mesh) || !WriteSkins(modelsDir, design, preview, colours))
    return false;
  preview.Add(design.name + " model, side",
              RenderFishPreview(mesh, colours.front(), PreviewView::Side, kViewWidth, kViewHeight));
  preview.Add(design.name + " model, top",
              RenderFishPreview(mesh, colours.front(), PreviewView::Top, kViewWidth, kViewHeight));
  preview.Add(design.name + " model, behind",
              RenderFishPreview(mesh, colours.front(), PreviewView::Back, kBackViewSize,
                                kBackViewSize));
  // Written last, so the fish file is only produced once the model and textures it names have been
  // written.
  return WriteText(ModelsPath(modelsDir, design.name + ".xml"), FishFileXml(design));
}

bool WriteModelAndDetailLevels(const std::string& path, const std::vector<uint8_t>& model,
                               bool md2, const std::string& name) {
  // An old detail file goes before the model is replaced, so a failure further down cannot leave
  // it beside a model it was not made from. The result is ignored because on a first run there is
  // nothing to remove.
  std::remove(DetailFilePath(path).c_str());
  if (!writers::WriteBytes(path, model)) return false;
  GpxModel gpxf;
  MD2Model md2Model;
  // The cast gives both branches the common type Model&; without it the two unrelated operand
  // types would not combine. The reference binds to one of the locals above, so nothing is copied.
  Model& loaded = md2 ? static_cast<Model&>(md2Model) : gpxf;
  ModelRefusal refusal;
  // Reads back the file just written, so a model that the loader refuses stops the run here, and
  // the detail levels are computed from what was loaded rather than from the mesh in memory.
  if (!loaded.Load(path.c_str(), &refusal)) {
    std::fprintf(stderr, "guppex-datagen: the %s model does not load: %s\n", name.c_str(),
                 refusal.reason.c_str());
    return false;
  }
  return writers::WriteBytes(DetailFilePath(path), EncodeDetailFile(loaded));
}

// Stops at the first kind that fails; files of the kinds before it stay on disk.
bool GenerateFish(const std::string& dataDir, Preview& preview) {
  for (const FishDesign& design : FishCatalogue())
    if (!WriteFishKind(dataDir + "/Models", design, preview)) return false;
  return true;
}

}  // namespace datagen
