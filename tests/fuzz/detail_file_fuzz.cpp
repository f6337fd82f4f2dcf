// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// Detail files (GPXD) read against the generated guppy model, whose own file seeds the corpus.
#include "FuzzSupport.h"

#include <cmath>
#include <string>

#include "assets/DetailFile.h"
#include "assets/DetailLevels.h"
#include "assets/GpxModel.h"

namespace {

GpxModel* Guppy() {
  // Loaded on the first call and kept for the life of the process, so every input works on the
  // same model.
  static GpxModel* model = [] {
    auto* loaded = new GpxModel;
    REQUIRE(loaded->Load(GUPPEX_DATA_DIR "/Models/guppy.gpx"), "the generated guppy does not load");
    return loaded;
  }();
  return model;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Set before Guppy() loads the model, because the setting governs what a load does.
  SetDetailLevelsMadeAtLoad(false);
  Guppy();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Model& model = *Guppy();
  // The model outlives each input, so levels from the last accepted file must go first; otherwise
  // a refusal would seem to have left them.
  model.detailLevels.clear();
  const platform::ByteBuffer bytes(data, data + size);
  std::string why;
  if (!DecodeDetailFile(ByteView(bytes), model, &why)) {
    REQUIRE(model.detailLevels.empty(), "a refused detail file left levels");
    REQUIRE(!why.empty(), "a refused detail file without a reason");
    return 0;
  }
  REQUIRE(model.detailLevels.size() <= static_cast<size_t>(MostDetailLevels),
          std::to_string(model.detailLevels.size()) + " levels");
  // The full model is the bound for the first level, and each level then bounds the next. After
  // 500 triangles a level of 200 passes, but a second one of 200 fails, while an error may stay
  // equal.
  int32_t triangles = model.triangleCount;
  float error = 0.0f;
  for (const DetailLevel& level : model.detailLevels) {
    REQUIRE(level.triangleCount >= 1 && level.triangleCount < triangles,
            "a level of " + std::to_string(level.triangleCount) + " triangles after " +
                std::to_string(triangles));
    REQUIRE(level.indices.size() == 3 * static_cast<size_t>(level.triangleCount),
            "a level's indices do not match its triangles");
    // An infinite error would pass the comparison alone, hence the test for a finite one.
    REQUIRE(std::isfinite(level.error) && level.error >= error, "a level's error falls");
    for (const uint16_t index : level.indices)
      REQUIRE(index < model.DrawnVertexCount(), "index " + std::to_string(index));
    triangles = level.triangleCount;
    error = level.error;
  }
  // The result may equal the number of levels, so three levels allow 0 to 3; a file accepted with
  // no levels allows only 0.
  for (const float pixels : {0.0f, 1.0f, 1e9f}) {
    const int chosen = ChooseDetailLevel(model, pixels, 0.4f);
    REQUIRE(chosen >= 0 && chosen <= static_cast<int>(model.detailLevels.size()),
            "detail level " + std::to_string(chosen) + " chosen");
  }
  return 0;
}
