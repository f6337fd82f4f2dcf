// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// Every generated model of the data folder loads to the same model, bit for bit, whether the
// loaders read their blocks whole and four numbers at a time or one value at a time.
#include "assets/GpxModel.h"
#include "assets/MD2Model.h"
#include "assets/Model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each .gpx or .md2 path is loaded twice through LoadWith, once per Decoding value, and the two
// models are then compared by SameBits. The counts are compared before the arrays because they
// give the lengths to read. A failed load or an unequal count ends the whole test at that path,
// while differing array contents are recorded and the loop goes on.
std::vector<std::string> GeneratedModels() {
  std::vector<std::string> paths;
  for (const auto& entry : fs::directory_iterator(fs::path(GUPPEX_DATA_DIR) / "Models")) {
    const std::string extension = entry.path().extension().string();
    if (extension == ".gpx" || extension == ".md2") paths.push_back(entry.path().string());
  }
  // directory_iterator promises no order, so sorting keeps the order of the checks the same from
  // run to run.
  std::sort(paths.begin(), paths.end());
  return paths;
}

// A failed load is recorded here with its refusal reason and gives null, which the caller has to
// check before using the model.
std::unique_ptr<Model> LoadWith(const std::string& path, Decoding decoding) {
  ModelRefusal refusal;
  bool loaded = false;
  std::unique_ptr<Model> model;
  if (fs::path(path).extension() == ".md2") {
    auto md2 = std::make_unique<MD2Model>();
    loaded = md2->Load(path.c_str(), &refusal, decoding);
    model = std::move(md2);
  } else {
    auto gpxf = std::make_unique<GpxModel>();
    loaded = gpxf->Load(path.c_str(), &refusal, decoding);
    model = std::move(gpxf);
  }
  EXPECT_TRUE(loaded) << path << ": " << refusal.reason;
  return loaded ? std::move(model) : nullptr;
}

// Comparing bytes is stricter than ==: 0.0f and -0.0f differ, while NaNs with the same bits match.
// The zero count is handled first because memcmp must not be given null pointers, even for zero
// bytes.
template <typename T>
bool SameBits(const T* a, const T* b, size_t count) {
  return count == 0 || std::memcmp(a, b, count * sizeof(T)) == 0;
}

TEST(ModelDecoding, FastAndPlainDecodingGiveEveryGeneratedModelToTheBit) {
  const std::vector<std::string> paths = GeneratedModels();
  const auto md2 = std::count_if(paths.begin(), paths.end(), [](const std::string& path) {
    return fs::path(path).extension() == ".md2";
  });
  ASSERT_GE(md2, 1) << "no MD2 models in " GUPPEX_DATA_DIR "/Models";
  // Fewer MD2 paths than paths in all means at least one .gpx: 3 of 5 passes, 5 of 5 fails.
  ASSERT_LT(static_cast<size_t>(md2), paths.size())
      << "no GPXF models in " GUPPEX_DATA_DIR "/Models";
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const std::unique_ptr<Model> fast = LoadWith(path, Decoding::Fast);
    const std::unique_ptr<Model> plain = LoadWith(path, Decoding::Plain);
    ASSERT_TRUE(fast && plain);
    // These stop the test on a mismatch, since the comparisons below size both models' arrays by
    // the fast model's counts alone.
    ASSERT_EQ(fast->vertexCount, plain->vertexCount);
    ASSERT_EQ(fast->extraVertexCount, plain->extraVertexCount);
    ASSERT_EQ(fast->triangleCount, plain->triangleCount);
    ASSERT_EQ(fast->frameCount, plain->frameCount);
    const auto drawn = static_cast<size_t>(fast->DrawnVertexCount());
    EXPECT_TRUE(SameBits(fast->indices.get(), plain->indices.get(),
                         static_cast<size_t>(fast->triangleCount) * 3));
    EXPECT_TRUE(SameBits(fast->extraVertexSources.get(), plain->extraVertexSources.get(),
                         static_cast<size_t>(fast->extraVertexCount)));
    EXPECT_TRUE(SameBits(fast->texCoords.get(), plain->texCoords.get(), drawn * 2));
    for (int frame = 0; frame < fast->frameCount; ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      EXPECT_TRUE(SameBits(fast->frames[frame].vertices.get(), plain->frames[frame].vertices.get(),
                           static_cast<size_t>(fast->vertexCount) * FloatsPerVertex));
      EXPECT_TRUE(SameBits(&fast->frames[frame].box, &plain->frames[frame].box, 1));
    }
  }
}

}  // namespace
