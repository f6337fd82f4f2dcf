// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// Writes every picture of the game below the data folder and adds each to the preview.
#include "Generator.h"
#include "Preview.h"
#include "pictures/ImageFile.h"
#include "pictures/LevelArt.h"
#include "pictures/Pictures.h"

#include "platform/FileSystem.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace datagen {

namespace {

// Each kind of file is written so that the game's picture decoder hands it over with the
// picture's bottom row first (see ImageFile.h).
bool WriteTiff(const std::string& dataDir, const std::string& gamePath,
               const writers::RgbaImage& picture, Preview& preview) {
  preview.Add(gamePath, picture);
  if (WriteTextureTiff(platform::NativePath(dataDir + "/" + gamePath), picture)) return true;
  std::fprintf(stderr, "guppex-datagen: cannot write %s\n", gamePath.c_str());
  return false;
}

bool WritePng(const std::string& dataDir, const std::string& gamePath,
              const writers::RgbaImage& picture, int channels, Preview& preview) {
  preview.Add(gamePath, picture);
  if (WriteTexturePng(platform::NativePath(dataDir + "/" + gamePath), picture, channels)) {
    return true;
  }
  std::fprintf(stderr, "guppex-datagen: cannot write %s\n", gamePath.c_str());
  return false;
}

bool WriteIcon(const std::string& path, const writers::RgbaImage& picture) {
  if (WriteIconPng(path, picture)) return true;
  std::fprintf(stderr, "guppex-datagen: cannot write %s\n", path.c_str());
  return false;
}

// The size of the window's icon: what window managers show in task bars and switchers.
constexpr int kWindowIconSize = 64;

// The sizes written below the icon folder (cmake/Install.cmake installs these).
constexpr int kIconSizes[] = {48, 64, 128, 256};

}  // namespace

bool GenerateIcons(const std::string& dataDir, const std::string& iconDir, Preview& preview) {
  const writers::RgbaImage windowIcon = MakeIcon(kWindowIconSize).ToImage();
  preview.Add("Textures/icon.png", windowIcon);
  bool ok = WriteIcon(dataDir + "/Textures/icon.png", windowIcon);
  if (iconDir.empty()) return ok;
  for (const int size : kIconSizes) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    ok = ok && WriteIcon(iconDir + "/" + folder + "/guppex.png", MakeIcon(size).ToImage());
  }
  return ok;
}

bool GeneratePictures(const std::string& dataDir, Preview& preview) {
  const std::unique_ptr<Fonts> fonts = Fonts::Open();
  if (!fonts) return false;
  const std::vector<LevelArt> levels = ReadLevelArt(dataDir);
  const std::pair<const char*, Canvas> screens[] = {
      {"Textures/gamestart.tif", MakeStartScreen(*fonts)},
      {"Textures/NextLevel.tif", MakeNextLevelLabels(*fonts)},
      {"Textures/Victory.tif", MakeVictoryScreen(*fonts, levels.back().playerKind)},
      {"Textures/gameover.tif", MakeGameOverScreen(*fonts)},
      {"Textures/HudTopLeft.tif", MakeHudPanel(*fonts)},
      {"Textures/Life.tif", MakeLifeIcon()},
      {"Textures/Numbers.tif", MakeDigits(*fonts)},
  };
  bool ok = true;
  for (const auto& [path, canvas] : screens) {
    ok = ok && WriteTiff(dataDir, path, canvas.ToImage(), preview);
  }
  // Every level that names an intro picture gets one, showing the fish the player swims there.
  for (const LevelArt& level : levels) {
    if (level.introPath.empty()) continue;
    ok = ok &&
         WriteTiff(dataDir, level.introPath,
                   MakeIntroPicture(*fonts, level.number, level.playerKind).ToImage(), preview);
  }
  ok = ok && WritePng(dataDir, "Textures\\sand.png", MakeSand(), 3, preview);
  const std::vector<writers::RgbaImage> caustics = MakeCaustics();
  for (size_t i = 0; ok && i < caustics.size(); ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "Models\\Caustics\\caust%02zu.png", i);
    ok = WritePng(dataDir, name, caustics[i], 1, preview);
  }
  return ok;
}

}  // namespace datagen
