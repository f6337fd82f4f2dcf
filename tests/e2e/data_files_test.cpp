// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The data folder that the build generates: every file that game.config and the fish files
// name loads with the game's own readers and loaders, every level can be finished, and the
// generator writes the same bytes on every run. (The sounds and the music, which the
// configuration test finds named as expected, are opened and heard in data_audio_test.cpp.)
#include "assets/GpxModel.h"
#include "assets/MD2Model.h"
#include "assets/Model.h"
#include "assets/ModelCache.h"
#include "assets/Texture.h"
#include "assets/ModelInstance.h"
#include "assets/TextureCache.h"
#include "config/FishKind.h"
#include "config/GameSettings.h"
#include "geometry/Angles.h"
#include "platform/FileSystem.h"
#include "render/Renderer.h"
#include "support/GlContext.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "support/TextureFixtures.h"

#include <epoxy/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kLevels = 5;
const char* const kGenerator = GUPPEX_BINARY_DIR "/tools/datagen/guppex-datagen";

// The working directory is the data folder while the object lives, as when the game runs.
class InDataFolder {
 public:
  InDataFolder() : previous_(fs::current_path()) { fs::current_path(GUPPEX_DATA_DIR); }
  ~InDataFolder() { fs::current_path(previous_); }
  InDataFolder(const InDataFolder&) = delete;
  InDataFolder& operator=(const InDataFolder&) = delete;

 private:
  fs::path previous_;
};

// What the 128-byte header of a DDS file says about its levels and format.
struct DdsHeader {
  bool read = false;
  uint32_t height = 0, width = 0, mipCount = 0;
  std::string fourCc;
};

uint32_t Word(const std::array<unsigned char, 128>& bytes, size_t offset) {
  return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
         static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

DdsHeader ReadDdsHeader(const std::string& path) {
  DdsHeader header;
  const platform::OpenedFile opened = platform::OpenRegularFile(path, platform::kSkinFileLimit);
  if (!opened.file) return header;
  std::array<unsigned char, 128> bytes{};
  header.read = std::fread(bytes.data(), 1, bytes.size(), opened.file.get()) == bytes.size();
  header.height = Word(bytes, 12);
  header.width = Word(bytes, 16);
  header.mipCount = Word(bytes, 28);
  header.fourCc.assign(reinterpret_cast<const char*>(&bytes[84]), 4);
  return header;
}

// Levels a mip chain needs to halve the larger side down to one pixel.
uint32_t FullChain(uint32_t width, uint32_t height) {
  uint32_t levels = 1;
  for (uint32_t side = std::max(width, height); side > 1; side /= 2) ++levels;
  return levels;
}

// The largest distance any base vertex moves from frame `from` to frame `to`.
float LargestStep(const Model& model, int from, int to) {
  float largest = 0.0f;
  for (int v = 0; v < model.vertexCount; ++v) {
    const float* a = &model.frames[from].vertices[v * FloatsPerVertex + 3];
    const float* b = &model.frames[to].vertices[v * FloatsPerVertex + 3];
    largest = std::max(largest, std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]));
  }
  return largest;
}

// The fish kinds of every level, loaded as a level start loads them, and kept for the test.
class DataFolderTest : public testsupport::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    resetGameSettings();
    settings = gameSettings();
    ASSERT_NE(settings, nullptr) << gameSettingsFailure();
  }

  void TearDown() override {
    resetGameSettings();
    ClearModelCache();
    ClearTextureCache();
    GlTest::TearDown();
  }

  // Every kind named anywhere in game.config, by file name, with the player kinds taken from
  // getPlayerKind and the others from getFishKinds.
  std::map<std::string, const FishType*> AllKinds() {
    std::map<std::string, const FishType*> kinds;
    for (const auto& level : settings->levels) {
      kinds[level->player] = getPlayerKind(*level);
      auto& fishKinds = getFishKinds(*level);
      for (size_t i = 0; i < level->fishes.size(); ++i)
        kinds[level->fishes[i]] = fishKinds[i].get();
    }
    return kinds;
  }

  InDataFolder inDataFolder;
  GameSettings* settings = nullptr;
};

TEST_F(DataFolderTest, ConfigurationIsAWindowOfFiveLevelsEachWithItsMusicAndIntroPicture) {
  EXPECT_EQ(settings->width, 800);
  EXPECT_EQ(settings->height, 600);
  EXPECT_FALSE(settings->fullscreen);
  ASSERT_EQ(settings->levels.size(), static_cast<size_t>(kLevels));
  for (int n = 1; n <= kLevels; ++n) {
    const LevelDesc& level = *settings->levels[n - 1];
    SCOPED_TRACE("level " + std::to_string(n));
    EXPECT_EQ(level.backgroundmusic, "Audio\\music" + std::to_string(n) + ".ogg");
    if (n == 1)
      EXPECT_FALSE(level.introTexture.has_value());
    else
      EXPECT_EQ(level.introTexture.value_or(""), "Textures\\intro" + std::to_string(n) + ".tif");
    EXPECT_GE(level.fishes.size(), 3u);
    EXPECT_LE(level.fishes.size(), 6u);
    EXPECT_GT(level.maxVisisbleFishes, 0);
    EXPECT_GT(level.scaleFactor, 0.0f);
    // Fish are placed between 50 units above the floor and 50 below the surface.
    EXPECT_GT(level.oceanHeight, 100.0f);
    EXPECT_GT(level.foodRatio, 0.0f);
    EXPECT_LT(level.foodRatio, 1.0f);
  }
}

TEST_F(DataFolderTest, EveryFishKindLoadsWithItsModelAndAllItsSkinTextures) {
  for (const auto& [name, kind] : AllKinds()) {
    SCOPED_TRACE(name);
    ASSERT_NE(kind, nullptr);
    ASSERT_NE(kind->model, nullptr);
    EXPECT_GE(kind->model->frameCount, 8);
    EXPECT_GT(kind->size, 0.0f);
    EXPECT_GT(kind->fps, 0.0f);
    EXPECT_GT(kind->speed, 0.0f);
    EXPECT_GT(kind->standardScaleFactor, 0.0f);
    EXPECT_GT(kind->playerScaleFactor, 0.0f);
    EXPECT_GE(kind->randomScaleRange, 0.0f);
    EXPECT_LT(kind->randomScaleRange, 0.5f);
    ASSERT_FALSE(kind->skins.empty());
    for (const Skin& skin : kind->skins) {
      EXPECT_NE(skin.standardtexture, nullptr);
      EXPECT_NE(skin.detailtexture, nullptr);
      EXPECT_NE(skin.normalmap, nullptr);
    }
  }
}

TEST_F(DataFolderTest, KindsUseBothModelFormatsAndOneHasTwoSkins) {
  int md2 = 0, gpxf = 0, twoSkins = 0;
  std::set<const Model*> models;
  for (const auto& [name, kind] : AllKinds()) {
    ASSERT_NE(kind, nullptr) << name;
    if (!models.insert(kind->model).second) continue;
    if (dynamic_cast<const MD2Model*>(kind->model)) ++md2;
    if (dynamic_cast<const GpxModel*>(kind->model)) ++gpxf;
    if (kind->skins.size() >= 2) ++twoSkins;
  }
  EXPECT_GE(models.size(), 8u);
  EXPECT_GE(md2, 2);
  EXPECT_EQ(md2 + gpxf, static_cast<int>(models.size()));
  EXPECT_GE(twoSkins, 1);
}

TEST_F(DataFolderTest, SkinTexturesHoldFullMipChainsInDxt1AndDxt5) {
  std::set<std::string> colourFormats;
  for (const auto& [name, kind] : AllKinds()) {
    ASSERT_NE(kind, nullptr) << name;
    for (const Skin& skin : kind->skins) {
      for (const Texture* texture : {skin.standardtexture, skin.detailtexture, skin.normalmap}) {
        ASSERT_NE(texture, nullptr) << name;
        const DdsHeader header = ReadDdsHeader(texture->fileName);
        SCOPED_TRACE(texture->fileName);
        ASSERT_TRUE(header.read);
        EXPECT_EQ(header.mipCount, FullChain(header.width, header.height));
      }
      colourFormats.insert(ReadDdsHeader(skin.standardtexture->fileName).fourCc);
    }
  }
  EXPECT_EQ(colourFormats, (std::set<std::string>{"DXT1", "DXT5"}));
}

TEST_F(DataFolderTest, ColourSkinsAreOpaqueInEveryLevelOfDetail) {
  // The frame is blended by its alpha while the player is protected: a skin with alpha below 1
  // would let the water show through the fish.
  for (const auto& [name, kind] : AllKinds()) {
    ASSERT_NE(kind, nullptr) << name;
    for (const Skin& skin : kind->skins) {
      ASSERT_NE(skin.standardtexture, nullptr) << name;
      glBindTexture(GL_TEXTURE_2D, skin.standardtexture->textureId);
      for (int level = 0;; ++level) {
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
        if (width == 0 || height == 0) break;
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        uint8_t least = 255;
        for (size_t i = 3; i < pixels.size(); i += 4) least = std::min(least, pixels[i]);
        EXPECT_EQ(least, 255) << skin.standardtexture->fileName << " level " << level;
      }
    }
  }
  glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(DataFolderTest, DrawnLengthPerUnitOfSizeIsTheSameForEveryKind) {
  std::vector<float> perSize;
  for (const auto& [name, kind] : AllKinds()) {
    ASSERT_NE(kind, nullptr) << name;
    const BoundingBox& box = kind->model->frames[0].box;
    const float length = box.maxZ - box.minZ;
    // Heads toward +z: the fish is longest along z.
    EXPECT_GT(length, box.maxX - box.minX) << name;
    EXPECT_GT(length, box.maxY - box.minY) << name;
    perSize.push_back(length * kind->standardScaleFactor / kind->size);
    perSize.push_back(length * kind->playerScaleFactor / kind->size);
  }
  const auto [shortest, longest] = std::minmax_element(perSize.begin(), perSize.end());
  EXPECT_LT(*longest / *shortest, 1.05f);
}

TEST_F(DataFolderTest, SwimmingCyclesLoopWithoutAJumpFromTheLastFrameToTheFirst) {
  std::set<const Model*> models;
  for (const auto& [name, kind] : AllKinds()) {
    ASSERT_NE(kind, nullptr) << name;
    const Model& model = *kind->model;
    if (!models.insert(&model).second) continue;
    SCOPED_TRACE(name);
    float smallest = 1e9f, largest = 0.0f;
    for (int f = 0; f + 1 < model.frameCount; ++f) {
      smallest = std::min(smallest, LargestStep(model, f, f + 1));
      largest = std::max(largest, LargestStep(model, f, f + 1));
    }
    const float wrap = LargestStep(model, model.frameCount - 1, 0);
    EXPECT_GT(smallest, 0.0f) << "a frame repeats the one before it";
    EXPECT_GE(wrap, 0.5f * smallest) << "the last frame repeats the first";
    EXPECT_LE(wrap, 1.5f * largest) << "the cycle jumps back to its start";
  }
}

TEST_F(DataFolderTest, EveryLevelCanBeFinishedAndHasFishToFlee) {
  float previousPlayer = 0.0f;
  for (size_t n = 0; n < settings->levels.size(); ++n) {
    LevelDesc& level = *settings->levels[n];
    SCOPED_TRACE("level " + std::to_string(n + 1));
    const FishType* player = getPlayerKind(level);
    ASSERT_NE(player, nullptr);
    EXPECT_GT(player->size, previousPlayer) << "each level's player is larger than the last";
    previousPlayer = player->size;
    float largestEdible = 0.0f;
    bool placeable = false, dangerous = false;
    for (const auto& kind : getFishKinds(level)) {
      ASSERT_NE(kind, nullptr);
      // Placement counts a kind as edible when it is not larger; eating needs it smaller.
      placeable = placeable || kind->size <= player->size;
      if (kind->size < player->size) largestEdible = std::max(largestEdible, kind->size);
      dangerous = dangerous || kind->size >= player->size;
    }
    EXPECT_TRUE(placeable);
    ASSERT_GT(largestEdible, 0.0f);
    EXPECT_TRUE(dangerous);
    // Each eaten fish adds 1000 times its size; a level asks for a few dozen at most.
    const float fewestCatches = level.maxFeed / (1000.0f * largestEdible);
    EXPECT_GE(fewestCatches, 5.0f);
    EXPECT_LE(fewestCatches, 60.0f);
  }
}

// A fin is a membrane the light from above shines through: the shark's tail, seen broadside
// with the game's light (from above, 2 to 1) falling on its far face, takes more than the
// ambient light alone (what a light along the fish gives it), with and without the programs.
TEST_F(DataFolderTest, ATailTurnedFromTheLightStillTakesLightFromAbove) {
  const FishType* shark = AllKinds().at("shark.xml");
  ASSERT_NE(shark, nullptr);
  ASSERT_FALSE(shark->skins.empty());
  ASSERT_NE(shark->skins[0].standardtexture, nullptr);
  constexpr int Width = 200, Height = 150;
  testsupport::OffscreenTarget target(Width, Height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(90.0, double(Width) / Height, 1.0, 600.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  Renderer renderer(Width, Height);
  renderer.SetFogColor({0.0f, 0.375f, 0.5f});
  renderer.SetCamera({0.0f, 0.0f, 100.0f});
  // Broadside, the head to the right: the fin's faces look toward and away from the camera.
  Transform placement;
  placement.Rotate({0.0f, 1.0f, 0.0f}, DegreesToRadians(90.0f));
  ModelInstance fish(shark->model, 0.0f, shark->skins[0].standardtexture->textureId, placement,
                     0.0f, 1.0f);
  // A point of the tail fin on its middle line, a tenth of the way from the body to the tips.
  const BoundingBox& box = shark->model->frames[0].box;
  const float bodyEnd = box.maxZ - 0.78f * (box.maxZ - box.minZ);  // the tail is 22 % of it
  const Vec3 onTail =
      placement.TransformPoint({0.0f, 0.0f, bodyEnd + 0.1f * (box.minZ - bodyEnd)});
  GLdouble modelview[16], projection[16], x = 0, y = 0, z = 0;
  GLint viewport[4];
  glPushMatrix();
  glLoadMatrixf(renderer.camera().viewMatrix);
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glPopMatrix();
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  gluProject(onTail.x, onTail.y, onTail.z, modelview, projection, viewport, &x, &y, &z);
  const auto tailPixel = [&](float lightX, float lightY, float lightZ) {
    FrameDescription frame;
    frame.lightPosition[0] = lightX;
    frame.lightPosition[1] = lightY;
    frame.lightPosition[2] = lightZ;
    frame.lightPosition[3] = 0.0f;
    renderer.BeginRender(frame);
    renderer.DrawInstance(fish, Transform{});
    renderer.EndRender();
    return target.ReadPixel(int(x), int(y));
  };
  for (bool shaders : {true, false}) {
    SCOPED_TRACE(shaders ? "shaders" : "fixed function");
    renderer.options().shadersEnabled = shaders;
    const testsupport::Rgba ambient = tailPixel(1.0f, 0.0f, 0.0f);
    const testsupport::Rgba fromBeyond = tailPixel(0.0f, 2.0f, -1.0f);
    EXPECT_FALSE(testsupport::PixelNear(ambient, {0, 96, 128, 255}, 8)) << "the tail is there";
    EXPECT_GE(fromBeyond[1], ambient[1] + 10) << "green " << int(fromBeyond[1]) << " against "
                                             << int(ambient[1]) << " by the ambient light";
  }
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
}

TEST_F(DataFolderTest, EveryPictureTheSandAndAllCausticImagesLoad) {
  std::vector<std::string> pictures = {"Textures/gamestart.tif",  "Textures/NextLevel.tif",
                                       "Textures/Victory.tif",    "Textures/gameover.tif",
                                       "Textures/HudTopLeft.tif", "Textures/Life.tif",
                                       "Textures/Numbers.tif",    "Textures\\sand.png"};
  for (const auto& level : settings->levels)
    if (level->introTexture) pictures.push_back(*level->introTexture);
  for (int i = 0; i < 32; ++i) {
    char path[64];
    std::snprintf(path, sizeof path, "Models\\Caustics\\caust%02d.png", i);
    pictures.push_back(path);
  }
  for (const std::string& picture : pictures)
    EXPECT_NE(GetGenericTexture(picture), nullptr) << picture;
}

// Every file below root by its path relative to root, with its bytes.
std::map<std::string, std::string> FilesBelow(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[fs::relative(entry.path(), root).string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  return files;
}

TEST(DataGeneratorTest, TwoRunsWriteTheSameBytes) {
  std::array<std::map<std::string, std::string>, 2> runs;
  for (auto& run : runs) {
    testsupport::TempDir dir;
    fs::create_directories(dir.path() / "data");
    testsupport::ChildProcess generator(
        kGenerator, {(dir.path() / "data").string(), (dir.path() / "preview.png").string()},
        dir.path().string());
    ASSERT_EQ(generator.Wait(300000), 0);
    run = FilesBelow(dir.path());
  }
  EXPECT_GT(runs[0].size(), 100u);
  ASSERT_EQ(runs[0].size(), runs[1].size());
  for (const auto& [path, bytes] : runs[0]) {
    const auto other = runs[1].find(path);
    ASSERT_NE(other, runs[1].end()) << path;
    EXPECT_TRUE(bytes == other->second) << path << " differs between runs";
  }
}

}  // namespace
