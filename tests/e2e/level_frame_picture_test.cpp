// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The level-1 frame of the generated data, drawn by the real game object at the configured
// size, compared pixel by pixel between the ways the renderer can draw the same scene, and with
// and without the level's scenery.
#include "DdsWriter.h"
#include "FileWriter.h"
#include "app/TextOverlay.h"
#include "assets/Texture.h"
#include "assets/ModelInstance.h"
#include "config/GameSettings.h"
#include "game/FishPopulation.h"
#include "game/Eating.h"
#include "game/GameProgress.h"
#include "game/Guppex.h"
#include "game/Hud.h"
#include "game/Screens.h"
#include "game/Timedemo.h"
#include "geometry/Angles.h"
#include "render/OceanFloor.h"
#include "render/Renderer.h"
#include "render/SceneryField.h"
#include "platform/CalendarTime.h"
#include "support/DiskAudio.h"
#include "support/FakeHost.h"
#include "support/GameState.h"
#include "support/GlContext.h"
#include "support/OffscreenGame.h"
#include "support/PlayFolder.h"
#include "support/TextureFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

using Picture = std::vector<uint8_t>;

// Level 1's scenery in the generated game.config.
constexpr char kLevelScenery[] = "<scenery>Scenery\\shallows.xml</scenery>";

// The real game on a play folder of the generated data, drawn into a target of its own.
class LevelFrames : public testsupport::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    clock_ = std::make_unique<testsupport::FakeHost>();
    testsupport::ResetGameState();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    platform::FixCalendarSeconds(Timedemo::Seed);  // the same fish every run
    target_ = std::make_unique<testsupport::OffscreenTarget>(kWidth, kHeight);
  }

  // The game on the folder as it stands now, at level 1 in play.
  void StartGame() {
    game_ = testsupport::MakeOffscreenGame(kWidth, kHeight);
    ASSERT_TRUE(game_->Init());
    game_->startScreen.reset();
    // Plain frames: the afterimage shows only while the player is protected.
    gameProgress().player->invulnerableUpdates = 0;
  }

  void TearDown() override {
    testsupport::EndOffscreenGame(game_);
    target_.reset();
    std::filesystem::current_path(previous_);
    clock_.reset();
    GlTest::TearDown();
  }

  static Picture ReadPicture() {
    glFinish();
    Picture picture(size_t(kWidth) * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
    return picture;
  }

  Picture Draw() {
    game_->Draw();
    return ReadPicture();
  }

  const testsupport::ScopedEnvironment driver_{"SDL_AUDIODRIVER", "dummy"};
  // A still clock, installed once the shared context exists: both pictures show the same
  // caustic image.
  std::unique_ptr<testsupport::FakeHost> clock_;
  testsupport::PlayFolder folder_;
  std::filesystem::path previous_;
  std::unique_ptr<testsupport::OffscreenTarget> target_;
  std::unique_ptr<Guppex> game_;
};

// On a bare floor: where scenery stands in the sand, the two ways of drawing the floor cut
// the pieces' feet a hair apart.
class LevelFramePicture : public LevelFrames {
 protected:
  void SetUp() override {
    LevelFrames::SetUp();
    folder_.ReplaceInConfig(kLevelScenery, "");
    StartGame();
  }

  // The same picture but for rounding: the two ways differ only in how the scene is cut into
  // triangles, and rounding in the triangle set-up moves the level of detail of a texture by a
  // hair, which on the sand's sharpest contrasts shows as a few steps on a few pixels. So no
  // channel may be more than 4 steps off, and fewer than 1 in 10,000 more than 1 step.
  static ::testing::AssertionResult SamePicture(const Picture& before, const Picture& after) {
    int largest = 0;
    size_t beyondOne = 0, at = 0;
    for (size_t i = 0; i < before.size(); ++i) {
      const int difference = std::abs(int(before[i]) - int(after[i]));
      if (difference > 1) ++beyondOne;
      if (difference > largest) {
        largest = difference;
        at = i / 4;
      }
    }
    if (largest <= 4 && beyondOne * 10000 < before.size()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << beyondOne << " channels differ by more than 1, by up to " << largest
           << " at pixel (" << at % kWidth << ", " << at / kWidth << ")";
  }

  // Pixels of the lower half that are not the fog colour: the sand is there to compare.
  static int SandPixels(const Picture& picture) {
    int sand = 0;
    for (int y = 0; y < kHeight / 2; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const uint8_t* p = &picture[(size_t(y) * kWidth + x) * 4];
        if (std::abs(p[1] - 96) > 8 || std::abs(p[2] - 128) > 8) ++sand;
      }
    }
    return sand;
  }

};

TEST_F(LevelFramePicture, OneShadedFloorSquareDrawsTheSamePictureAsTheGrid) {
  struct View {
    float yaw, pitch, sOffset, tOffset;
  };
  const View views[] = {
      {0.0f, 0.0f, 0.0f, 0.0f},
      {35.0f, -20.0f, 0.37f, -1.25f},
      {-120.0f, 40.0f, 3.9f, 0.61f},
      {170.0f, 75.0f, -7.2f, 12.5f},
      {-60.0f, -75.0f, 0.05f, 0.95f},
  };
  ASSERT_TRUE(game_->renderer->options().shadersEnabled);
  OceanFloor& floor = *oceanFloor();
  for (const View& view : views) {
    SCOPED_TRACE(::testing::Message() << "yaw " << view.yaw << ", pitch " << view.pitch);
    game_->yaw = view.yaw;
    game_->pitch = view.pitch;
    floor.sOffset = view.sOffset;
    floor.tOffset = view.tOffset;
    game_->renderer->options().shadedFloorCells = OceanFloor::FixedFunctionCells;
    const Picture grid = Draw();
    game_->renderer->options().shadedFloorCells = 1;
    const Picture square = Draw();
    if (view.pitch <= 0.0f) {
      EXPECT_GT(SandPixels(grid), kWidth * kHeight / 8);
    }
    EXPECT_TRUE(SamePicture(grid, square));
  }
}

// The comparison above would let a real change through if the sand were too fine or too
// fogged to show one: moving the sand by one texel of its picture must fail it in every view
// where the floor is in sight.
TEST_F(LevelFramePicture, SandMovedByOneTexelIsNotTheSamePicture) {
  struct View {
    float yaw, pitch;
  };
  const View views[] = {{0.0f, 0.0f}, {35.0f, -20.0f}, {-60.0f, -75.0f}};
  OceanFloor& floor = *oceanFloor();
  ASSERT_NE(floor.sand, nullptr);
  GLint sandWidth = 0;
  glBindTexture(GL_TEXTURE_2D, floor.sand->textureId);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &sandWidth);
  glBindTexture(GL_TEXTURE_2D, 0);
  ASSERT_GT(sandWidth, 0);
  const float texel = 1.0f / float(sandWidth);
  for (const View& view : views) {
    SCOPED_TRACE(::testing::Message() << "yaw " << view.yaw << ", pitch " << view.pitch);
    game_->yaw = view.yaw;
    game_->pitch = view.pitch;
    floor.sOffset = 0.0f;
    const Picture before = Draw();
    floor.sOffset = texel;
    const Picture moved = Draw();
    EXPECT_FALSE(SamePicture(before, moved));
  }
}

// Handing the renderer only the triangles that may cover a pixel centre must draw the very
// same picture, to the bit, in every drawing mode, with and without the shaders, from every
// side and as the fish swim and beat their tails; and it must leave out most of them.
TEST_F(LevelFramePicture, OnlyTheTrianglesThatMayCoverAPixelDrawTheSamePicture) {
  Renderer& renderer = *game_->renderer;
  ASSERT_TRUE(renderer.options().coverageCulling);  // on by default on the software renderer
  // Every fish in full, so that all of each model's triangles are there to leave out.
  renderer.options().detailLevels = false;
  struct View {
    float yaw, pitch;
    int updates;  // 16 ms steps of the game before the view
  };
  const View views[] = {{0.0f, 0.0f, 0}, {35.0f, -20.0f, 30}, {-120.0f, 40.0f, 45},
                        {170.0f, 75.0f, 20}, {-60.0f, -75.0f, 60}};
  size_t handedOver = 0, all = 0;
  for (const View& view : views) {
    for (int i = 0; i < view.updates; ++i) game_->Update(16);
    game_->yaw = view.yaw;
    game_->pitch = view.pitch;
    for (int mode : {ModelInstance::ImmediateMode, ModelInstance::VertexArrays,
                     ModelInstance::BufferObjects}) {
      for (bool shaders : {true, false}) {
        SCOPED_TRACE(::testing::Message() << "yaw " << view.yaw << ", pitch " << view.pitch
                                          << ", mode " << mode << ", shaders " << shaders);
        renderer.options().renderMode = mode;
        renderer.options().shadersEnabled = shaders;
        renderer.options().coverageCulling = false;
        const Picture every = Draw();
        EXPECT_EQ(renderer.drawQueue().handedOverTriangles(), renderer.drawQueue().instanceTriangles());
        renderer.options().coverageCulling = true;
        const Picture covering = Draw();
        size_t differing = 0;
        for (size_t k = 0; k < every.size(); ++k) differing += every[k] != covering[k];
        EXPECT_EQ(differing, 0u);
        handedOver += renderer.drawQueue().handedOverTriangles();
        all += renderer.drawQueue().instanceTriangles();
      }
    }
  }
  EXPECT_GT(all, 0u);
  EXPECT_LT(handedOver, all / 2);
}

// How far two pictures of the same scene lie apart: the largest mean difference of one 8 x 8
// block's channels, and the mean difference over the whole picture, both in steps of 1/255.
struct PictureDistance {
  double worstBlock = 0.0;
  double whole = 0.0;
};

PictureDistance Distance(const Picture& a, const Picture& b) {
  PictureDistance distance;
  double sum = 0.0;
  for (int blockY = 0; blockY < kHeight; blockY += 8) {
    for (int blockX = 0; blockX < kWidth; blockX += 8) {
      double block = 0.0;
      int channels = 0;
      for (int y = blockY; y < std::min(blockY + 8, kHeight); ++y)
        for (int x = blockX; x < std::min(blockX + 8, kWidth); ++x)
          for (int c = 0; c < 3; ++c, ++channels) {
            const size_t at = (size_t(y) * kWidth + x) * 4 + c;
            block += std::abs(int(a[at]) - int(b[at]));
          }
      sum += block;
      distance.worstBlock = std::max(distance.worstBlock, block / channels);
    }
  }
  distance.whole = sum / (double(kWidth) * kHeight * 3);
  return distance;
}

// The coarser versions of small, distant fish keep every level's picture: from five views of
// each level, as play reaches it, with the shaders and without, no 8 x 8 block's mean differs
// by more than 4/255 from the picture with every fish in full, and the whole frame's mean by
// less than 0.5/255; and they hand the renderer fewer triangles, never more, and none fewer of
// the player's fish.
TEST_F(LevelFramePicture, DetailLevelsKeepEveryLevelsPictureWithinTheBound) {
  Renderer& renderer = *game_->renderer;
  ASSERT_TRUE(renderer.options().detailLevels) << "on by default";
  struct View {
    float yaw, pitch;
    int updates;  // 16 ms steps of the game before the view
  };
  const View views[] = {{0.0f, 0.0f, 0}, {35.0f, -20.0f, 30}, {-120.0f, 40.0f, 45},
                        {170.0f, 75.0f, 20}, {-60.0f, -75.0f, 60}};
  const std::vector<std::unique_ptr<LevelDesc>>& levels = gameSettings()->levels;
  ASSERT_GE(levels.size(), 2u);
  size_t fullAll = 0, coarserAll = 0;
  for (size_t level = 0; level < levels.size(); ++level) {
    if (level > 0) {
      startLevel(levels[level].get(), gameProgress());
      gameProgress().player->invulnerableUpdates = 0;
    }
    size_t full = 0, coarser = 0;
    for (const View& view : views) {
      for (int i = 0; i < view.updates; ++i) game_->Update(16);
      game_->yaw = view.yaw;
      game_->pitch = view.pitch;
      for (bool shaders : {true, false}) {
        SCOPED_TRACE(::testing::Message() << "level " << level + 1 << ", yaw " << view.yaw
                                          << ", pitch " << view.pitch << ", shaders " << shaders);
        renderer.options().shadersEnabled = shaders;
        ModelInstance& player = *gameProgress().player;
        renderer.options().detailLevels = false;
        const Picture every = Draw();
        full += renderer.drawQueue().handedOverTriangles();
        const size_t playerInFull = player.HandedOverTriangles();
        renderer.options().detailLevels = true;
        const Picture detail = Draw();
        coarser += renderer.drawQueue().handedOverTriangles();
        // The player's own fish, the largest on the screen, is always drawn in full.
        EXPECT_EQ(player.HandedOverTriangles(), playerInFull);
        EXPECT_GT(playerInFull, 0u);
        const PictureDistance distance = Distance(every, detail);
        EXPECT_LE(distance.worstBlock, 4.0);
        EXPECT_LT(distance.whole, 0.5);
      }
    }
    EXPECT_LE(coarser, full) << "level " << level + 1;
    fullAll += full;
    coarserAll += coarser;
  }
  EXPECT_LT(coarserAll, fullAll);
  // Even shrunk to a few pixels, where any other fish would be drawn coarser, the player's fish
  // hands over the triangles of its full model.
  ModelInstance& player = *gameProgress().player;
  player.transform.scale *= 0.1f;
  player.transform.dirty |= Transform::ScaleChanged;
  game_->yaw = 0.0f;
  game_->pitch = 0.0f;
  renderer.options().detailLevels = false;
  Draw();
  const size_t playerInFull = player.HandedOverTriangles();
  renderer.options().detailLevels = true;
  Draw();
  EXPECT_EQ(player.HandedOverTriangles(), playerInFull);
  EXPECT_GT(playerInFull, 0u);
}

// The danger rim follows the eating rule: of two fish of one kind, drawn the same size side by
// side, the one the player cannot eat (its size the player's or more) is rimmed in the danger
// colour and the other not, with the shaders and without, near and deep in the fog. With the
// rim turned off a dangerous fish draws to the byte as food does.
class DangerRim : public LevelFramePicture {
 protected:
  void SetUp() override {
    LevelFramePicture::SetUp();
    if (HasFatalFailure()) return;
    // Two fish of one model, the rest of the level gone.
    std::vector<std::unique_ptr<ModelInstance>>& fish = fishPopulation().fish;
    for (size_t i = 0; i < fish.size() && !left_; ++i)
      for (size_t j = i + 1; j < fish.size() && !left_; ++j)
        if (fish[i]->model == fish[j]->model && fish[i]->texture == fish[j]->texture) {
          std::unique_ptr<ModelInstance> a = std::move(fish[i]), b = std::move(fish[j]);
          fish.clear();
          fish.push_back(std::move(a));
          fish.push_back(std::move(b));
          left_ = fish[0].get();
          right_ = fish[1].get();
        }
    ASSERT_NE(left_, nullptr) << "level 1 has two fish of one kind";
    gameProgress().player->visible = false;  // the middle stays clear
    // Both seen from the side, heading to the right.
    Transform sideways;
    sideways.Rotate({0.0f, 1.0f, 0.0f}, DegreesToRadians(90.0f));
    sideways.scale = left_->transform.scale;
    sideways.dirty |= Transform::ScaleChanged;
    left_->transform = right_->transform = sideways;
  }

  // The two side by side across the view, depth units behind the player, facing alike.
  void Place(float depth) {
    const float zoom = gameProgress().level->scaleFactor;
    const float across = 28.0f / zoom;
    for (ModelInstance* fish : {left_, right_}) {
      fish->transform.matrix[12] = fish == left_ ? -across : across;
      fish->transform.matrix[13] = 0.0f;
      fish->transform.matrix[14] = -depth / zoom;
    }
  }

  // Pixels of the danger colour, as the rim leaves it even where it covers only part of one,
  // in the left and the right half.
  static std::pair<int, int> RimPixels(const Picture& picture) {
    int left = 0, right = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const uint8_t* p = &picture[(size_t(y) * kWidth + x) * 4];
        if (p[0] >= 150 && p[1] * 2 < p[0] && p[2] * 2 < p[0]) ++(x < kWidth / 2 ? left : right);
      }
    return {left, right};
  }

  ModelInstance* left_ = nullptr;
  ModelInstance* right_ = nullptr;
};

TEST_F(DangerRim, MarksTheFishThatCanEatThePlayerAndNotItsFood) {
  Renderer& renderer = *game_->renderer;
  ASSERT_TRUE(renderer.options().dangerCue) << "on by default";
  const float player = gameProgress().player->size;
  const float smaller = player * 0.5f;
  struct Sizes {
    const char* what;
    float left, right;
  };
  const Sizes sizes[] = {
      {"the player's equal on the left", player, smaller},
      {"a larger fish on the right", smaller, player * 2.0f},
      {"a size that is not a number on the left", std::nanf(""), smaller},
  };
  for (const float depth : {0.0f, 150.0f}) {
    Place(depth);
    for (const bool shaders : {true, false}) {
      renderer.options().shadersEnabled = shaders;
      for (const Sizes& c : sizes) {
        SCOPED_TRACE(::testing::Message() << c.what << ", depth " << depth << ", shaders "
                                          << shaders);
        left_->size = c.left;
        right_->size = c.right;
        const bool leftDangerous = c.left != smaller;
        const auto [left, right] = RimPixels(Draw());
        EXPECT_GE(leftDangerous ? left : right, 40) << "the rim on the dangerous fish";
        EXPECT_EQ(leftDangerous ? right : left, 0) << "none on the food";
      }
      // Off, the dangerous fish looks as it would were it food.
      left_->size = player;
      right_->size = smaller;
      renderer.options().dangerCue = false;
      const Picture off = Draw();
      EXPECT_EQ(RimPixels(off), std::make_pair(0, 0));
      renderer.options().dangerCue = true;
      left_->size = smaller;
      EXPECT_TRUE(off == Draw()) << "the frame without the rim, to the byte";
    }
  }
}

// The second pass that rims a fish without the programs hands over the same triangles as the
// first in every drawing mode, whether they were all handed over or only those that may cover a
// pixel (worked out on the worker threads): the same picture either way, rim and all.
TEST_F(DangerRim, IsDrawnAlikeInEveryModeWithAndWithoutCoverageCulling) {
  Renderer& renderer = *game_->renderer;
  Place(0.0f);
  left_->size = gameProgress().player->size;
  right_->size = left_->size * 0.5f;
  for (int mode :
       {ModelInstance::ImmediateMode, ModelInstance::VertexArrays, ModelInstance::BufferObjects}) {
    for (bool shaders : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "mode " << mode << ", shaders " << shaders);
      renderer.options().renderMode = mode;
      renderer.options().shadersEnabled = shaders;
      renderer.options().coverageCulling = false;
      const Picture every = Draw();
      renderer.options().coverageCulling = true;
      const Picture covering = Draw();
      EXPECT_TRUE(every == covering);
      const auto [left, right] = RimPixels(covering);
      EXPECT_GE(left, 40);
      EXPECT_EQ(right, 0);
    }
  }
}

// Frames with and without scenery, and looking up at the surface: a level without scenery
// draws what the game drew before it had any, a piece put in front of the camera shows, and the
// top of the sea is seen from below.

// One rock, large and magenta, in a file of the play folder's own.
std::string KnownRockScenery() {
  return "<scenery><seed>5</seed><item><file>Scenery\\rock.gpx</file><skin>magenta.dds</skin>"
         "<density>0.000001</density><smallestScale>2</smallestScale>"
         "<largestScale>2</largestScale><turn>0</turn><fps>0</fps></item></scenery>";
}

bool Magenta(const uint8_t* p) { return p[0] > p[1] + 30 && p[2] > p[1] + 30; }

int MagentaPixels(const Picture& picture) {
  int count = 0;
  for (size_t i = 0; i < picture.size(); i += 4) count += Magenta(&picture[i]);
  return count;
}

// Pixels in the upper third far brighter than any fogged water: the surface's light.
int BrightPixelsAbove(const Picture& picture) {
  int count = 0;
  for (int y = kHeight * 2 / 3; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t* p = &picture[(size_t(y) * kWidth + x) * 4];
      count += p[1] > 150 && p[2] > 170;
    }
  return count;
}

class LevelSceneryPicture : public LevelFrames {
 protected:
  // The frame as the game drew it before levels had scenery and a surface: the floor, the fish
  // and the player, the HUD and the overlay, nothing else, under the frame the game began last.
  // With surfaceOutOfSight, the surface is drawn too, beyond the far plane.
  Picture DrawWithoutScenery(bool surfaceOutOfSight = false) {
    Renderer& renderer = *game_->renderer;
    const GameProgress& progress = gameProgress();
    std::vector<ModelInstance*> instances;
    std::vector<uint8_t> dangers;
    for (const std::unique_ptr<ModelInstance>& fish : fishPopulation().fish) {
      instances.push_back(fish.get());
      dangers.push_back(!CanEat(progress.player->size, fish->size));
    }
    instances.push_back(progress.player.get());
    dangers.push_back(0);
    const FrameDescription frame = renderer.frame();
    renderer.BeginRender(frame);
    const Transform view = game_->WorldView();
    renderer.DrawFloor(*oceanFloor(), view);
    if (surfaceOutOfSight) renderer.DrawSurface(100000.0f, 10.0f, view);
    renderer.DrawInstances(instances.data(), instances.size(), view, dangers.data());
    renderer.EndRender();
    game_->hud->Draw();
    if (TextOverlay* overlay = textOverlay()) overlay->Draw();
    return ReadPicture();
  }
};

TEST_F(LevelSceneryPicture, ALevelWithoutSceneryDrawsTheSameFrameToTheByteAsBefore) {
  folder_.ReplaceInConfig(kLevelScenery, "");
  StartGame();
  for (bool shaders : {true, false}) {
    SCOPED_TRACE(::testing::Message() << "shaders " << shaders);
    game_->renderer->options().shadersEnabled = shaders;
    const Picture now = Draw();
    EXPECT_TRUE(now == DrawWithoutScenery());
    // Nor does the surface leave any state behind that would change another pixel.
    EXPECT_TRUE(DrawWithoutScenery(true) == now);
  }
}

TEST_F(LevelSceneryPicture, ARockPutInFrontOfTheCameraShows) {
  writers::RgbaImage magenta;
  magenta.width = magenta.height = 8;
  for (int i = 0; i < 64; ++i) magenta.pixels.insert(magenta.pixels.end(), {255, 0, 255, 255});
  ASSERT_TRUE(writers::WriteBytes(folder_.path() + "/magenta.dds",
                                  writers::EncodeDdsWithMips(magenta, writers::DdsFormat::Dxt1)));
  ASSERT_TRUE(writers::WriteBytes(folder_.path() + "/known.xml", [] {
    const std::string text = KnownRockScenery();
    return std::vector<uint8_t>(text.begin(), text.end());
  }()));
  folder_.ReplaceInConfig(kLevelScenery, "<scenery>known.xml</scenery>");
  StartGame();
  // Where the one rock lies in its square, and so how far to scroll the sand to bring it 70
  // units ahead of the player.
  LevelDesc& level = *gameProgress().level;
  const Scenery* scenery = getScenery(level);
  ASSERT_NE(scenery, nullptr);
  OceanFloor& floor = *oceanFloor();
  const std::vector<SceneryPiece> pieces =
      ScatterScenery(*scenery, SceneryField::PeriodFor(floor, level.scaleFactor));
  ASSERT_EQ(pieces.size(), 1u);
  const float k = floor.textureUnitsPerWorldUnit;
  for (bool shaders : {true, false}) {
    SCOPED_TRACE(::testing::Message() << "shaders " << shaders);
    game_->renderer->options().shadersEnabled = shaders;
    floor.sOffset = pieces[0].x * k;
    floor.tOffset = (-70.0f - pieces[0].z) * k;
    const Picture aheadPicture = Draw();
    const int ahead = MagentaPixels(aheadPicture);
    // Half a square on, the rock is far behind the fog.
    floor.tOffset += 0.5f * SceneryField::PeriodFor(floor, level.scaleFactor) * k;
    const int away = MagentaPixels(Draw());
    EXPECT_GT(ahead, away + 3000);
  }
}

// The surface comes with a level's scenery: looking up in our level 1 shows it, and a level
// without scenery shows the water as it always has.
TEST_F(LevelSceneryPicture, TheSurfaceIsSeenWhenTheCameraLooksUp) {
  StartGame();
  game_->pitch = Guppex::PitchLimit;
  for (bool shaders : {true, false}) {
    SCOPED_TRACE(::testing::Message() << "shaders " << shaders);
    game_->renderer->options().shadersEnabled = shaders;
    EXPECT_GT(BrightPixelsAbove(Draw()), kWidth * kHeight / 12);
  }
}

TEST_F(LevelSceneryPicture, ALevelWithoutSceneryHasNoSurface) {
  folder_.ReplaceInConfig(kLevelScenery, "");
  StartGame();
  game_->pitch = Guppex::PitchLimit;
  EXPECT_LT(BrightPixelsAbove(Draw()), kWidth * kHeight / 100);
}

}  // namespace
