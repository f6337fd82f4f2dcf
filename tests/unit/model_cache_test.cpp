// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "assets/ModelCache.h"

#include "ModelWriter.h"
#include "support/ModelFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Exercises a cache of loaded models that all tests in the process share, keyed by the path string
// exactly as it was requested. Requests return a pointer to the cached model, and deleting a model
// removes its own entry, so tests may drop one model or clear the whole cache. Files are written
// to a temporary folder, then removed or rewritten to show whether a request read the disk or the
// cache.
class ModelCacheTest : public ::testing::Test {
 protected:
  void TearDown() override { ClearModelCache(); }

  std::string WriteGpxf(const std::string& name, int frames = 1) {
    return testsupport::WriteModelFile(
        dir, name, writers::EncodeGpxf(testsupport::AnimatedSquareMesh(frames)));
  }

  testsupport::TempDir dir;
};

TEST_F(ModelCacheTest, APathRequestedTwiceYieldsOneObjectAndIsReadOnce) {
  const std::string path = WriteGpxf("fish.gpx");
  Model* first = GetGpxModel(path);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->fileName, path);
  // With the file gone, a second request can only succeed from memory.
  std::filesystem::remove(path);
  EXPECT_EQ(GetGpxModel(path), first);
  EXPECT_EQ(GetModelCache().size(), 1u);
}

TEST_F(ModelCacheTest, AnMd2FileRefusedAsGpxfIsFoundByBothOperationsOnceLoaded) {
  const std::string path = testsupport::WriteModelFile(
      dir, "fish.md2", writers::EncodeMd2(testsupport::SquareMesh(), 64, 64));
  // The refusal must leave no entry behind. Once the MD2 loader has stored the path, the GPXF
  // request finds it by name and no longer cares about the format.
  EXPECT_EQ(GetGpxModel(path), nullptr);
  EXPECT_TRUE(GetModelCache().empty());
  Model* md2 = GetMD2Model(path);
  ASSERT_NE(md2, nullptr);
  EXPECT_EQ(GetGpxModel(path), md2);
  EXPECT_EQ(GetMD2Model(path), md2);
}

TEST_F(ModelCacheTest, OneFileNamedByTwoStringsIsLoadedTwice) {
  std::filesystem::create_directory(dir.path() / "Models");
  WriteGpxf("Models/fish.gpx");
  const std::string folder = dir.path().string();
  Model* slashed = GetGpxModel(folder + "/Models/fish.gpx");
  // Both spellings reach the same file, but the key is the string as given, so there are two
  // entries and two objects.
  Model* backslashed = GetGpxModel(folder + "/Models\\fish.gpx");
  ASSERT_NE(slashed, nullptr);
  ASSERT_NE(backslashed, nullptr);
  EXPECT_NE(slashed, backslashed);
  EXPECT_EQ(backslashed->fileName, folder + "/Models\\fish.gpx");
  EXPECT_EQ(GetModelCache().size(), 2u);
}

TEST_F(ModelCacheTest, DeletingAModelTakesItOutAndTheNextRequestReadsTheFileAgain) {
  const std::string path = WriteGpxf("fish.gpx", 1);
  delete GetGpxModel(path);
  EXPECT_TRUE(GetModelCache().empty());
  // Two frames instead of one, so the frame count shows which version of the file was loaded.
  WriteGpxf("fish.gpx", 2);
  Model* reloaded = GetGpxModel(path);
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(reloaded->frameCount, 2);
}

TEST_F(ModelCacheTest, AFailedPathIsTriedAgainOnEveryRequest) {
  const std::string path = (dir.path() / "late.gpx").string();
  // A failure is not remembered, so the same path succeeds once the file exists.
  EXPECT_EQ(GetGpxModel(path), nullptr);
  WriteGpxf("late.gpx");
  EXPECT_NE(GetGpxModel(path), nullptr);
}

// Counts its deletions; entered into the cache by hand under its own name.
struct CountedModel : Model {
  // The counter is held by reference and must outlive the model.
  CountedModel(const std::string& name, int& deletions) : deletions_(deletions) {
    fileName = name;
    GetModelCache()[name] = this;
  }
  ~CountedModel() override { ++deletions_; }
  bool Load(const char*, ModelRefusal*) override { return false; }
  int& deletions_;
};

TEST_F(ModelCacheTest, ClearDeletesEveryModelOnceAndLeavesTheCacheEmpty) {
  int deletions = 0;
  // The cache holds the only pointers to these three, so clearing it is what deletes them.
  for (const char* name : {"b", "a", "c"}) new CountedModel(name, deletions);
  ASSERT_NE(GetGpxModel(WriteGpxf("fish.gpx")), nullptr);
  ClearModelCache();
  EXPECT_EQ(deletions, 3);
  EXPECT_TRUE(GetModelCache().empty());
  ClearModelCache();
  EXPECT_EQ(deletions, 3);
}

TEST_F(ModelCacheTest, AModelLoadedOutsideTheCacheLeavesTheCachedOneAlone) {
  const std::string path = WriteGpxf("fish.gpx");
  Model* cached = GetGpxModel(path);
  {
    int deletions = 0;
    CountedModel stray("unrelated", deletions);
    // The constructor entered this stack object into the cache. It has to come out again, or
    // clearing the cache would delete an object that was not made with new.
    GetModelCache().erase("unrelated");
    stray.fileName = path;  // the same name as the cached model, but not its entry
  }
  // The stray was destroyed while carrying this path as its name. Getting the same pointer back
  // shows that removal depends on which object the entry holds, not on the name alone.
  EXPECT_EQ(GetGpxModel(path), cached);
}

}  // namespace
