// guppex-datagen DATA_DIR PREVIEW_PNG [ICON_DIR]: writes the game's data folder, the artwork
// preview and, with ICON_DIR, the desktop icons.
#include "Generator.h"
#include "Preview.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s DATA_DIR PREVIEW_PNG [ICON_DIR]\n", argv[0]);
    return 2;
  }
  const std::string dataDir = argv[1];
  const std::string iconDir = argc == 4 ? argv[3] : "";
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
