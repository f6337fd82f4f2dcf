// The picture decoder against the image library the game used before it (DevIL 1.7.8), over a
// corpus of every channel layout, bit depth, row order, compression and storage of PNG and TIFF:
// what the game takes from a picture must not change.
#include "assets/PictureFile.h"

#include "support/TempDir.h"
#include "support/TextureFixtures.h"

#include "FileWriter.h"
#include "PictureCorpus.h"

#include <IL/il.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

uint64_t Fnv1a(const uint8_t* bytes, size_t size) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
  return hash;
}

struct OldAnswer {
  bool loaded = false;
  int width = 0, height = 0, bytesPerPixel = 0;
  bool bottomRowFirst = false;
  std::vector<uint8_t> pixels;
};

OldAnswer LoadWithDevil(const std::string& path) {
  testsupport::EnsureImageLibrary();
  OldAnswer answer;
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  if (ilLoadImage(path.c_str())) {
    answer.loaded = true;
    answer.width = ilGetInteger(IL_IMAGE_WIDTH);
    answer.height = ilGetInteger(IL_IMAGE_HEIGHT);
    answer.bytesPerPixel = ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL);
    answer.bottomRowFirst = ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_LOWER_LEFT;
    const ILubyte* data = ilGetData();
    answer.pixels.assign(data, data + size_t(answer.width) * answer.height * answer.bytesPerPixel);
  }
  ilDeleteImages(1, &image);
  while (ilGetError() != IL_NO_ERROR) {
  }
  return answer;
}

// Tiled TIFFs whose samples DevIL took as stored: it read them as strips and failed. They decode
// as their striped twins do.
bool DevilFailedOnTiles(const std::string& name) {
  for (const char* tiled : {"tiff-rgb-8-tiled.tif", "tiff-grey-8-tiled.tif",
                            "tiff-grey-16-tiled.tif", "tiff-rgb-16-tiled.tif",
                            "tiff-palette-8-tiled.tif", "tiff-rgb-8-orientation-4-tiled.tif"}) {
    if (name == tiled) return true;
  }
  return false;
}

TEST(PictureFileTest, DecodesEveryCorpusPictureAsTheOldImageLibraryDid) {
  testsupport::TempDir dir;
  const std::vector<writers::CorpusPicture> corpus = writers::PictureCorpus();
  ASSERT_GT(corpus.size(), 100u);
  for (const writers::CorpusPicture& entry : corpus) {
    SCOPED_TRACE(entry.name);
    ASSERT_FALSE(entry.bytes.empty());
    const std::string path = (dir.path() / entry.name).string();
    ASSERT_TRUE(writers::WriteBytes(path, entry.bytes));
    const OldAnswer old = LoadWithDevil(path);
    DecodedPicture picture;
    std::string why;
    const bool decoded = DecodePicture(entry.bytes.data(), entry.bytes.size(), &picture, &why);
    std::printf("  {\"%s\", %s, %d, %d, %d, %s, 0x%016llxull},\n", entry.name.c_str(),
                decoded ? "true" : "false", picture.width, picture.height, picture.bytesPerPixel,
                picture.bottomRowFirst ? "true" : "false",
                (unsigned long long)Fnv1a(picture.pixels.data(), picture.pixels.size()));
    if (entry.name == "tiff-white-16.tif") {
      // DevIL kept the first half of each row, inverted, and lost the rest: every sample is
      // inverted back here.
      ASSERT_TRUE(decoded) << why;
      EXPECT_EQ(picture.bytesPerPixel, old.bytesPerPixel);
      EXPECT_NE(picture.pixels, old.pixels);
      continue;
    }
    if (DevilFailedOnTiles(entry.name)) {
      EXPECT_FALSE(old.loaded);
      EXPECT_TRUE(decoded) << why;
      continue;
    }
    ASSERT_EQ(decoded, old.loaded) << why;
    if (!decoded) continue;
    EXPECT_EQ(picture.width, old.width);
    EXPECT_EQ(picture.height, old.height);
    EXPECT_EQ(picture.bytesPerPixel, old.bytesPerPixel);
    EXPECT_EQ(picture.bottomRowFirst, old.bottomRowFirst);
    EXPECT_EQ(picture.pixels, old.pixels);
  }
}

TEST(PictureFileTest, DecodesEveryGeneratedPictureAsTheOldImageLibraryDid) {
  int pictures = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(GUPPEX_DATA_DIR)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".tif" && extension != ".png") continue;
    SCOPED_TRACE(entry.path().string());
    ++pictures;
    const OldAnswer old = LoadWithDevil(entry.path().string());
    DecodedPicture picture;
    std::string why;
    ASSERT_TRUE(ReadPictureFile(entry.path().string(), &picture, &why)) << why;
    ASSERT_TRUE(old.loaded);
    EXPECT_EQ(picture.width, old.width);
    EXPECT_EQ(picture.height, old.height);
    EXPECT_EQ(picture.bytesPerPixel, old.bytesPerPixel);
    EXPECT_EQ(picture.bottomRowFirst, old.bottomRowFirst);
    EXPECT_TRUE(picture.pixels == old.pixels);
  }
  EXPECT_GT(pictures, 40);
}

}  // namespace
