// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The scenery of our five levels: the models, their skins and one scenery file per level, so
// that each level looks like the name on its card. Level 1 has a few rocks, shells and tufts of
// grass; "Coral Garden" coral heads, branching coral and fans in warm colours; "Kelp Forest"
// tall swaying kelp over grass; "Open Sea" almost nothing; "The Deep" dark rocks in dark water
// (its fog colour is in game.config).
#include "DdsWriter.h"
#include "FileWriter.h"
#include "Generator.h"
#include "ModelWriter.h"
#include "Preview.h"
#include "fish/FishFile.h"
#include "fish/MeshPreview.h"
#include "pictures/Random.h"
#include "platform/FileSystem.h"
#include "scenery/SceneryMeshes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace datagen {
namespace {

constexpr int kScenerySkinSize = 64;
constexpr int kSwayFrames = 8;

struct Rgb {
  float r, g, b;
};

struct Piece {
  std::string name;  // Scenery\<name>.gpx or .md2 and Scenery\Skins\<name>.dds
  bool md2;
  float fps;
  writers::MeshData mesh;
  Rgb light;  // the skin runs from light at the top to dark at the foot
  Rgb dark;
  float speckle;  // how much grain
};

// What one level puts on its floor.
struct Placement {
  std::string piece;
  float density;
  float smallestScale;
  float largestScale;
};

std::string DataPath(const std::string& dataDir, const std::string& relative) {
  return dataDir + "/" + platform::NativePath(relative);
}

std::string ModelName(const Piece& piece) {
  return "Scenery\\" + piece.name + (piece.md2 ? ".md2" : ".gpx");
}
std::string SkinName(const std::string& piece) { return "Scenery\\Skins\\" + piece + ".dds"; }

const std::vector<Piece>& Pieces() {
  static const std::vector<Piece> pieces = {
      {"rock", false, 0, RockMesh(11), {0.62f, 0.58f, 0.52f}, {0.30f, 0.28f, 0.26f}, 0.25f},
      {"darkrock", false, 0, RockMesh(23), {0.30f, 0.32f, 0.40f}, {0.10f, 0.10f, 0.14f}, 0.3f},
      {"coralhead", false, 0, CoralHeadMesh(5), {1.0f, 0.72f, 0.40f}, {0.96f, 0.36f, 0.22f}, 0.7f},
      {"branchcoral", false, 0, BranchCoralMesh(7), {0.95f, 0.80f, 0.35f}, {0.85f, 0.40f, 0.20f}, 0.2f},
      {"purplecoral", false, 0, BranchCoralMesh(19), {0.78f, 0.52f, 0.95f}, {0.42f, 0.22f, 0.62f}, 0.2f},
      {"coralfan", false, 0, CoralFanMesh(3), {1.0f, 0.62f, 0.80f}, {1.0f, 0.36f, 0.62f}, 0.4f},
      {"shell", false, 0, ShellMesh(), {0.98f, 0.92f, 0.82f}, {0.78f, 0.58f, 0.46f}, 0.35f},
      {"kelp", true, 6, KelpMesh(13, kSwayFrames), {0.78f, 0.74f, 0.28f}, {0.36f, 0.48f, 0.16f}, 0.15f},
      {"seagrass", false, 5, SeaGrassMesh(17, kSwayFrames), {0.50f, 0.74f, 0.32f}, {0.20f, 0.40f, 0.16f}, 0.1f},
  };
  return pieces;
}

// Our levels' scenery, level 1 first. Densities are pieces per square unit: 0.00002 is one in
// every 224 x 224 units.
struct LevelScenery {
  std::string file;
  uint32_t seed;
  std::vector<Placement> placements;
};

const std::vector<LevelScenery>& Levels() {
  static const std::vector<LevelScenery> levels = {
      {"shallows", 101,
       {{"rock", 0.000012f, 0.6f, 1.6f},
        {"shell", 0.000012f, 0.6f, 1.2f},
        {"seagrass", 0.00001f, 0.8f, 1.6f}}},
      {"coral", 202,
       {{"coralhead", 0.00005f, 0.6f, 1.8f},
        {"branchcoral", 0.00008f, 0.8f, 1.6f},
        {"purplecoral", 0.00006f, 0.8f, 1.6f},
        {"coralfan", 0.00004f, 0.7f, 1.4f},
        {"rock", 0.000015f, 0.8f, 2.0f},
        {"shell", 0.00003f, 0.6f, 1.2f}}},
      {"kelp", 303,
       {{"kelp", 0.00012f, 0.7f, 1.3f},
        {"seagrass", 0.00008f, 0.8f, 1.8f},
        {"rock", 0.000015f, 0.8f, 2.2f}}},
      {"opensea", 404, {{"rock", 0.000004f, 0.8f, 2.4f}, {"shell", 0.000008f, 0.6f, 1.0f}}},
      {"deep", 505, {{"darkrock", 0.00002f, 0.8f, 2.4f}, {"shell", 0.000006f, 0.5f, 0.9f}}},
  };
  return levels;
}

const Piece& PieceNamed(const std::string& name) {
  for (const Piece& piece : Pieces())
    if (piece.name == name) return piece;
  return Pieces().front();
}

uint8_t Channel(float value) {
  return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Light at the top (v = 0) to dark at the foot, grained; alpha 1 everywhere.
writers::RgbaImage PaintSkin(const Piece& piece, uint32_t seed) {
  writers::RgbaImage image;
  image.width = image.height = kScenerySkinSize;
  image.pixels.resize(size_t(kScenerySkinSize) * kScenerySkinSize * 4);
  Random random(seed);
  for (int y = 0; y < kScenerySkinSize; ++y) {
    const float down = static_cast<float>(y) / (kScenerySkinSize - 1);
    for (int x = 0; x < kScenerySkinSize; ++x) {
      const float grain = 1.0f + piece.speckle * random.Range(-0.5f, 0.5f);
      const float stripe = 1.0f + 0.08f * std::sin(static_cast<float>(x) * 0.6f);
      uint8_t* p = &image.pixels[(size_t(y) * kScenerySkinSize + x) * 4];
      p[0] = Channel((piece.light.r + (piece.dark.r - piece.light.r) * down) * grain * stripe);
      p[1] = Channel((piece.light.g + (piece.dark.g - piece.light.g) * down) * grain * stripe);
      p[2] = Channel((piece.light.b + (piece.dark.b - piece.light.b) * down) * grain * stripe);
      p[3] = 255;
    }
  }
  return image;
}

std::string SceneryXml(const LevelScenery& level) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scenery>\n";
  xml += XmlElement("  ", "seed", std::to_string(level.seed));
  for (const Placement& placement : level.placements) {
    const Piece& piece = PieceNamed(placement.piece);
    xml += "  <item>\n";
    xml += XmlElement("    ", "file", ModelName(piece));
    xml += XmlElement("    ", "skin", SkinName(piece.name));
    xml += XmlElement("    ", "density", XmlNumber(placement.density));
    xml += XmlElement("    ", "smallestScale", XmlNumber(placement.smallestScale));
    xml += XmlElement("    ", "largestScale", XmlNumber(placement.largestScale));
    xml += XmlElement("    ", "turn", "360");
    xml += XmlElement("    ", "fps", XmlNumber(piece.fps));
    xml += "  </item>\n";
  }
  return xml + "</scenery>\n";
}

}  // namespace

std::string SceneryFileOfLevel(int number) {
  const std::vector<LevelScenery>& levels = Levels();
  if (number < 1 || number > static_cast<int>(levels.size())) return "";
  return "Scenery\\" + levels[static_cast<size_t>(number - 1)].file + ".xml";
}

bool GenerateScenery(const std::string& dataDir, Preview& preview) {
  bool ok = true;
  uint32_t seed = 1;
  for (const Piece& piece : Pieces()) {
    const writers::RgbaImage skin = PaintSkin(piece, seed++);
    const std::vector<uint8_t> model =
        piece.md2 ? writers::EncodeMd2(piece.mesh, kScenerySkinSize, kScenerySkinSize, piece.name + ".pcx")
                  : writers::EncodeGpxf(piece.mesh);
    ok = ok && WriteModelAndDetailLevels(DataPath(dataDir, ModelName(piece)), model, piece.md2,
                                         piece.name);
    ok = ok && writers::WriteBytes(DataPath(dataDir, SkinName(piece.name)),
                                   writers::EncodeDdsWithMips(skin, writers::DdsFormat::Dxt1));
    preview.Add(platform::NativePath(ModelName(piece)),
                RenderFishPreview(piece.mesh, skin, PreviewView::Side, 160, 112));
  }
  for (int n = 1; n <= static_cast<int>(Levels().size()); ++n) {
    const std::string xml = SceneryXml(Levels()[static_cast<size_t>(n - 1)]);
    ok = ok && writers::WriteBytes(DataPath(dataDir, SceneryFileOfLevel(n)),
                                   std::vector<uint8_t>(xml.begin(), xml.end()));
  }
  return ok;
}

}  // namespace datagen
