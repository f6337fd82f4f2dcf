// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// guppex-datagen DATA_DIR PREVIEW_PNG [ICON_DIR]: writes the game's data folder, the artwork
// preview and, with ICON_DIR, the desktop icons; the fish kinds come from the design files in
// tools/datagen/designs, and a mistake in one stops it with a line for each.
#include "Generator.h"
#include "Preview.h"

#include "fish/FishDesign.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s DATA_DIR PREVIEW_PNG [ICON_DIR]\n", argv[0]);
    return 2;
  }
  const std::string dataDir = argv[1];
  const std::string iconDir = argc == 4 ? argv[3] : "";
  try {
    datagen::FishCatalogue();
  } catch (const std::runtime_error& problems) {
    std::string lines = problems.what();
    for (size_t start = 0, end; start < lines.size(); start = end + 1) {
      end = std::min(lines.find('\n', start), lines.size());
      std::fprintf(stderr, "guppex-datagen: %s\n", lines.substr(start, end - start).c_str());
    }
    return 1;
  }
  datagen::Preview preview;
  const bool ok = datagen::GenerateConfig(dataDir) && datagen::GenerateFish(dataDir, preview) &&
                  datagen::GenerateScenery(dataDir, preview) &&
                  datagen::GeneratePictures(dataDir, preview) &&
                  datagen::GenerateIcons(dataDir, iconDir, preview) &&
                  datagen::GenerateAudio(dataDir) && preview.WritePng(argv[2]);
  if (!ok) {
    std::fprintf(stderr, "guppex-datagen: could not write the data folder %s\n", dataDir.c_str());
    return 1;
  }
  return 0;
}
