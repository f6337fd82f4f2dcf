// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The game object over a small data folder made in code: start-up, the frame update (steering,
// the world moving past the player, the floor and surface limits, far fish, level transitions,
// game over), the same game time at every frame rate, the key commands, drawing a frame and
// shutting down.
#include "game/Guppex.h"

#include "app/TextOverlay.h"
#include "assets/ModelCache.h"
#include "assets/ModelInstance.h"
#include "assets/TextureCache.h"
#include "audio/SoundPlayer.h"
#include "config/GameSettings.h"
#include "config/PlayerSettings.h"
#include "config/ScoreTable.h"
#include "game/DemoPilot.h"
#include "game/DemoReport.h"
#include "game/DigitFont.h"
#include "game/FishPopulation.h"
#include "game/GameProgress.h"
#include "game/Hud.h"
#include "game/Screens.h"
#include "platform/FileSystem.h"
#include "platform/Random.h"
#include "platform/VirtualKeys.h"
#include "platform/GLExtensions.h"
#include "platform/KeptFile.h"
#include "render/OceanFloor.h"
#include "render/Renderer.h"
#include "support/GameState.h"
#include "support/Json.h"
#include "support/DiskAudio.h"
#include "support/FakeHost.h"
#include "support/FishFixtures.h"
#include "support/GlContext.h"
#include "support/MessageBoxRecorder.h"
#include "support/OffscreenGame.h"
#include "support/ScreenFixtures.h"
#include "support/TempDir.h"
#include "support/TextureFixtures.h"

#include "DdsWriter.h"
#include "FileWriter.h"
#include "ModelWriter.h"


#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

// A fake clock drawing framesPerSecond frames: each call gives the milliseconds the main loop
// would pass to the next update, from a tick counter in whole milliseconds (so at 3000 frames
// per second most frames are 0 ms long).
class FrameClock {
 public:
  explicit FrameClock(int framesPerSecond) : framesPerSecond_(framesPerSecond) {}
  uint32_t Next() {
    ++frames_;
    const uint32_t ticks = static_cast<uint32_t>(frames_ * 1000 / framesPerSecond_);
    const uint32_t elapsed = ticks - now;
    now = ticks;
    return elapsed;
  }
  uint32_t now = 0;  // ticks since the first frame

 private:
  int framesPerSecond_;
  int64_t frames_ = 0;
};

// A closed box from -1 to 1 on every axis, so fish have volume for the contact test.
writers::MeshData CubeMesh() {
  writers::MeshData mesh;
  mesh.texCoords = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
  writers::MeshFrame frame;
  for (int corner = 0; corner < 8; ++corner) {
    const writers::Float3 position = {corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                                      corner & 4 ? 1.0f : -1.0f};
    frame.positions.push_back(position);
    frame.normals.push_back({position[0] * 0.57735f, position[1] * 0.57735f,
                             position[2] * 0.57735f});
  }
  mesh.frames.push_back(frame);
  // Two triangles per face, counter-clockwise seen from outside.
  const uint16_t faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& face : faces) {
    mesh.triangles.push_back({{face[0], face[1], face[2]}, {0, 1, 2}});
    mesh.triangles.push_back({{face[0], face[2], face[3]}, {0, 2, 3}});
  }
  return mesh;
}

std::string FishFile(float size) {
  return "<?xml version=\"1.0\"?>\n<fish>\n  <file>cube.gpx</file>\n  <size>" +
         std::to_string(size) +
         "</size>\n  <standardScaleFactor>1</standardScaleFactor>\n"
         "  <playerScaleFactor>1</playerScaleFactor>\n  <randomScaleRange>0</randomScaleRange>\n"
         "  <fps>0</fps>\n  <speed>0</speed>\n  <skins><skin><standardtexture>skin.dds"
         "</standardtexture><detailtexture>skin.dds</detailtexture><normalmap>skin.dds"
         "</normalmap></skin></skins>\n</fish>\n";
}

std::string Level(const std::string& player) {
  return "    <level>\n      <introTexture></introTexture>\n      <player>" + player +
         "</player>\n      <fishes><fish>prey.xml</fish><fish>hunter.xml</fish></fishes>\n"
         "      <oceanHeight>300</oceanHeight>\n      <maxFeed>2000</maxFeed>\n"
         "      <scaleFactor>1</scaleFactor>\n      <maxVisisbleFishes>4</maxVisisbleFishes>\n"
         "      <foodRatio>0.5</foodRatio>\n"
         "      <backgroundmusic>Audio\\music.ogg</backgroundmusic>\n    </level>\n";
}

class GameTest : public testsupport::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    WriteData();
    StartGame();
  }

  void TearDown() override {
    EndGame();
    GlTest::TearDown();
  }

  // A new game over the data folder, from the process-wide objects' state at program start.
  void StartGame() {
    testsupport::ResetGameState();
    game = testsupport::MakeOffscreenGame(kWidth, kHeight);
    ASSERT_TRUE(game->Init());
  }

  void EndGame() { testsupport::EndOffscreenGame(game); }

  // Fish and the player go before the caches that hold their models and skins.
  void WriteData() {
    dir_.Write("game.config", "<?xml version=\"1.0\"?>\n<guppex>\n  <config>\n"
                              "    <resolution width=\"400\" height=\"600\"/>\n"
                              "    <fullscreen>0</fullscreen>\n  </config>\n  <levels>\n" +
                                  Level("player.xml") + Level("player.xml") +
                                  "  </levels>\n</guppex>\n");
    dir_.Write("Models/player.xml", FishFile(2.0f));
    dir_.Write("Models/prey.xml", FishFile(1.0f));
    dir_.Write("Models/hunter.xml", FishFile(3.0f));
    ASSERT_TRUE(writers::WriteBytes((dir_.path() / "Models/cube.gpx").string(),
                                    writers::EncodeGpxf(CubeMesh())));
    ASSERT_TRUE(writers::WriteBytes(
        (dir_.path() / "Models/skin.dds").string(),
        writers::EncodeDdsWithMips(testsupport::PatternImage(8, 8), writers::DdsFormat::Dxt1)));
  }

  // Runs updates of elapsedMs each.
  void Run(int updates, uint32_t elapsedMs) {
    for (int i = 0; i < updates; ++i) game->Update(elapsedMs);
  }

  // Runs frames at 60 per second, which is one step of the game's counters each.
  void Frames(int frames) {
    for (int i = 0; i < frames; ++i) game->Update(clock60_.Next());
  }

  // Runs frames of clock until done() holds after one; the game time that took, in ms.
  double RunUntil(FrameClock& clock, const std::function<bool()>& done) {
    const uint32_t start = clock.now;
    while (!done()) {
      if (clock.now - start > 60000) {
        ADD_FAILURE() << "not done after a minute of game time";
        break;
      }
      game->Update(clock.Next());
    }
    return clock.now - start;
  }

  // Dismisses the start screen and runs the updates of its fade-out.
  void StartPlaying() {
    game->OnKeyDown(vk::Return);
    Frames(16);
    ASSERT_EQ(game->startScreen, nullptr);
  }

  // Leaves only the given fish in the population, so the test knows where every fish is.
  ModelInstance& OnlyFishAt(float x, float y, float z, float scale = 1.0f) {
    fishPopulation().fish.clear();
    fishPopulation().fish.push_back(testsupport::PlaceFish(&boxModel_, x, y, z, 0.0f, scale));
    return *fishPopulation().fish.back();
  }

  void Hold(uint32_t key, bool held = true) { game->keys[key] = held ? 1 : 0; }

  // The game keeps its scores in folder's guppex/scores.xml.
  void KeepScoresIn(const testsupport::TempDir& folder) {
    game->scoreStore =
        std::make_unique<ScoreStore>(platform::KeptFile(folder.path().string(), "scores.xml"));
  }

  // A new game object over the same data that keeps its settings in folder, started.
  void RestartKeepingSettingsIn(const testsupport::TempDir& folder,
                                std::vector<uint32_t> startKeys = {}) {
    EndGame();
    testsupport::ResetGameState();
    game = testsupport::MakeOffscreenGame(kWidth, kHeight);
    game->startKeys = std::move(startKeys);
    game->settingsStore = std::make_unique<SettingsStore>(
        platform::KeptFile(folder.path().string(), "settings.xml"));
    ASSERT_TRUE(game->Init());
  }

  // Ends the game in play with score: the last life lost, then one frame; what the game-over
  // screen shows, null when none came.
  const FinalScore* LoseWith(float score) {
    progress().totalScore = score;
    progress().lives = 0;
    Frames(1);
    return game->gameOverScreen ? &game->gameOverScreen->finalScore : nullptr;
  }

  static GameProgress& progress() { return gameProgress(); }
  static OceanFloor& floor() { return *oceanFloor(); }

  static constexpr int kWidth = 400;
  static constexpr int kHeight = 600;

  const testsupport::ScopedEnvironment driver_{"SDL_AUDIODRIVER", "dummy"};
  testsupport::MessageBoxRecorder boxes_;  // no music, sound or shader files here
  testsupport::TempDir dir_{true};
  testsupport::BoxModel boxModel_{testsupport::CubeBox(1.0f)};
  FrameClock clock60_{60};
  std::unique_ptr<Guppex> game;
};

TEST_F(GameTest, InitStartsLevelOneUnderTheStartScreenWithRendererHudAndOverlay) {
  EXPECT_NE(game->startScreen, nullptr);
  EXPECT_NE(game->renderer, nullptr);
  EXPECT_NE(game->hud, nullptr);
  EXPECT_NE(textOverlay(), nullptr);
  EXPECT_EQ(progress().levelNumber, 1);
  EXPECT_EQ(progress().lives, 3);
  EXPECT_EQ(fishPopulation().fish.size(), 4u);
  ASSERT_NE(progress().player, nullptr);
  EXPECT_EQ(progress().player->size, 2.0f);
  EXPECT_EQ(game->renderer->camera().eyePosition.y, 30.0f);
  EXPECT_EQ(game->renderer->camera().eyePosition.z, 60.0f);
  EXPECT_EQ(game->renderer->lighting().fogColor()[1], 0.375f);
  EXPECT_EQ(game->renderer->lighting().fogColor()[2], 0.5f);
  EXPECT_EQ(game->hooks.pauseMusic, &PauseGameMusic);
  EXPECT_EQ(game->hooks.resumeMusic, &ResumeGameMusic);
  EXPECT_EQ(game->hooks.setFrameRate, &SetOverlayFrameRate);
}

// No sound card: one box as the game starts, then the status line says so once, and the bites,
// the jingles and the next level's music add neither boxes nor lines.
TEST_F(GameTest, WithoutAnAudioDeviceTheGameSaysSoOnceAndPlaysOnSilent) {
  EXPECT_EQ(textOverlay()->message, "") << "with a device nothing is said";
  EndGame();
  const testsupport::ScopedEnvironment noDevice("SDL_AUDIODRIVER", "no-such-driver");
  const size_t before = boxes_.boxes().size();
  testing::internal::CaptureStderr();
  StartGame();
  EXPECT_EQ(textOverlay()->message, Guppex::NoAudioDeviceStatus);
  EXPECT_EQ(textOverlay()->message, "Sound: off (no audio device)");
  StartPlaying();
  progress().levelTarget = 100000.0f;  // five bites do not clear the level
  for (int bite = 0; bite < 5; ++bite) {
    OnlyFishAt(0.0f, 0.0f, -11.0f);
    Run(1, 100);
  }
  EXPECT_EQ(progress().fishEaten, 5);
  progress().player->invulnerableUpdates = 0;
  OnlyFishAt(0.0f, 0.0f, 0.0f).size = 3.0f;
  Run(1, 0);
  EXPECT_EQ(progress().lives, 2) << "a scream";
  fishPopulation().fish.clear();
  progress().levelFood = progress().levelTarget;
  Frames(20);
  game->OnKeyDown(vk::Return);
  Frames(30);
  EXPECT_EQ(progress().levelNumber, 2) << "the next level's music";
  const std::string errors = testing::internal::GetCapturedStderr();
  // The data folder here lacks its pictures and shaders as well; those say so as always.
  std::vector<std::string> soundBoxes;
  for (size_t i = before; i < boxes_.boxes().size(); ++i) {
    const std::string& text = boxes_.boxes()[i].text;
    if (text.find("audio") != std::string::npos || text.find("stream") != std::string::npos)
      soundBoxes.push_back(text);
  }
  EXPECT_EQ(soundBoxes, std::vector<std::string>{"Could not create audio device."});
  std::vector<std::string> soundLines;
  for (size_t start = 0, end; (end = errors.find('\n', start)) != std::string::npos;
       start = end + 1) {
    const std::string line = errors.substr(start, end - start);
    if (line.find("udio") != std::string::npos || line.find("stream") != std::string::npos)
      soundLines.push_back(line);
  }
  EXPECT_EQ(soundLines, std::vector<std::string>{"guppex: Guppex: Could not create audio device."});
  Frames(100);
  EXPECT_EQ(textOverlay()->message, "") << "said once, then gone";
}

TEST_F(GameTest, TheWorldStartsMovingOnlyOnceTheStartScreenHasFadedOut) {
  Hold(vk::Left);
  const float z = fishPopulation().fish[0]->transform.matrix[14];
  Run(3, 100);
  EXPECT_EQ(game->yaw, 0.0f) << "no steering under the start screen";
  EXPECT_EQ(fishPopulation().fish[0]->transform.matrix[14], z);

  game->OnKeyDown(vk::Return);
  Frames(15);
  ASSERT_NE(game->startScreen, nullptr);
  game->OnKeyDown(vk::Return);
  EXPECT_EQ(game->yaw, 0.0f);
  Frames(1);
  EXPECT_EQ(game->startScreen, nullptr) << "gone 16 steps after Enter";
  EXPECT_EQ(game->yaw, 0.0f);

  Run(1, 100);
  EXPECT_FLOAT_EQ(game->yaw, 10.0f);
}

TEST_F(GameTest, HeldKeysTurnAndTiltThePlayerWithinTheirLimits) {
  StartPlaying();
  struct Case {
    uint32_t key;
    int updates;
    uint32_t elapsedMs;
    float yaw, pitch;
  };
  const Case cases[] = {
      {vk::Left, 1, 100, 10.0f, 0.0f},         {vk::Letter('A'), 1, 100, 10.0f, 0.0f},
      {vk::Right, 1, 100, -10.0f, 0.0f},       {vk::Letter('D'), 1, 100, -10.0f, 0.0f},
      {vk::Up, 1, 100, 0.0f, -10.0f},          {vk::Letter('W'), 1, 100, 0.0f, -10.0f},
      {vk::Down, 1, 100, 0.0f, 10.0f},         {vk::Letter('S'), 1, 100, 0.0f, 10.0f},
      {vk::Up, 30, 100, 0.0f, -75.0f},         {vk::Down, 30, 100, 0.0f, 75.0f},
      {vk::Left, 8, 250, -160.0f, 0.0f},       {vk::Right, 8, 250, 160.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    game->yaw = 0.0f;
    game->pitch = 0.0f;
    Hold(c.key);
    Run(c.updates, c.elapsedMs);
    Hold(c.key, false);
    EXPECT_FLOAT_EQ(game->yaw, c.yaw);
    EXPECT_FLOAT_EQ(game->pitch, c.pitch);
  }
  game->yaw = 0.0f;
  Hold(vk::Left);
  Hold(vk::Right);
  Run(1, 100);
  EXPECT_EQ(game->yaw, 0.0f) << "opposite keys cancel";
}

TEST_F(GameTest, TheWorldMovesPastThePlayerAlongItsNose) {
  StartPlaying();
  ModelInstance& fish = OnlyFishAt(30.0f, 0.0f, -100.0f);
  const float t = floor().tOffset;
  const float shift = game->causticShift;

  Run(1, 100);

  // Swimming 10 units along -Z moves the world 10 units along +Z.
  EXPECT_FLOAT_EQ(fish.transform.matrix[12], 30.0f);
  EXPECT_FLOAT_EQ(fish.transform.matrix[14], -90.0f);
  EXPECT_FLOAT_EQ(floor().tOffset, t + floor().textureUnitsPerWorldUnit * 10.0f);
  EXPECT_FLOAT_EQ(floor().sOffset, 0.0f);
  EXPECT_FLOAT_EQ(floor().depth, 150.0f);
  EXPECT_FLOAT_EQ(game->causticShift, shift - 0.25f * 0.1f * 10.0f);

  // Turned a quarter to the left, the nose points along -X and the world moves along +X; the
  // sand scrolls with it, its s running along +X.
  game->yaw = 90.0f;
  const float tBefore = floor().tOffset;
  Run(1, 100);
  EXPECT_NEAR(fish.transform.matrix[12], 40.0f, 1e-4f);
  EXPECT_NEAR(fish.transform.matrix[14], -90.0f, 1e-4f);
  EXPECT_NEAR(floor().sOffset, -floor().textureUnitsPerWorldUnit * 10.0f, 1e-6f);
  EXPECT_NEAR(floor().tOffset, tBefore, 1e-6f);
}

TEST_F(GameTest, UpdatesOfNoTimeMoveNothingAndCountNothingDown) {
  StartPlaying();
  ModelInstance& fish = OnlyFishAt(30.0f, 0.0f, -100.0f);
  Hold(vk::Left);
  SetStatusMessage("Wireframe: enabled");
  Run(1000, 0);
  EXPECT_EQ(textOverlay()->countdown, 100);
  EXPECT_EQ(game->yaw, 0.0f);
  EXPECT_EQ(fish.transform.matrix[14], -100.0f);
  Hold(vk::Left, false);
  Frames(99);
  EXPECT_EQ(textOverlay()->message, "Wireframe: enabled");
  Frames(1);
  EXPECT_EQ(textOverlay()->message, "");
}

TEST_F(GameTest, NearTheFloorOrTheSurfaceOnlyTheVerticalMotionStops) {
  StartPlaying();
  OnlyFishAt(30.0f, 0.0f, -100.0f);
  struct Case {
    float depth;
    uint32_t key;
    bool stopped;
  };
  const Case cases[] = {
      {40.0f, vk::Up, true},     // nose down, 40 units above the floor
      {100.0f, vk::Up, false},   // room to dive
      {260.0f, vk::Down, true},  // nose up, 40 units below the surface of a 300-unit sea
      {200.0f, vk::Down, false},
      {40.0f, vk::Down, false},  // rising away from the floor is always allowed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    game->pitch = 0.0f;
    floor().depth = c.depth;
    const float t = floor().tOffset;
    Hold(c.key);
    Run(1, 100);
    Hold(c.key, false);
    EXPECT_EQ(floor().depth == c.depth, c.stopped) << "depth now " << floor().depth;
    EXPECT_GT(floor().tOffset, t) << "the horizontal motion goes on";
  }
}

TEST_F(GameTest, OneLongFrameStopsAtTheMarginInsteadOfCrossingTheFloorOrTheSurface) {
  StartPlaying();
  OnlyFishAt(30.0f, 0.0f, -100.0f);
  struct Case {
    float pitch;
    float depth;
    float stopsAt;
  };
  const Case cases[] = {
      // An update moves the player 25 units at most (a quarter second), 24 of them downward
      // in the steepest dive: that would carry it 14 units past the margin.
      {-75.0f, 60.0f, 50.0f},
      {75.0f, 240.0f, 250.0f},   // steep climb in a 300-unit sea
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    game->pitch = c.pitch;
    floor().depth = c.depth;
    Run(1, 5000);
    EXPECT_FLOAT_EQ(floor().depth, c.stopsAt);
    Run(1, 100);
    EXPECT_FLOAT_EQ(floor().depth, c.stopsAt) << "and stays there";
  }
}

TEST_F(GameTest, FishBeyondTheFarLimitAreReplaced) {
  StartPlaying();
  struct Case {
    float scaleFactor;
    float radius;  // the unit cube's sphere has radius 1: the fish's drawing scale
    float x, y;
    bool replaced;
  };
  // A fish goes when x² - r² exceeds 302500 / F⁴. Large fish tell that from x² + r² and from
  // the distance alone: at r = 200, x = 586 is out and 584 in (x² + r² would take 513 on).
  const Case cases[] = {
      {1.0f, 1.0f, 551.0f, 0.0f, true},
      {1.0f, 1.0f, 549.0f, 0.0f, false},
      {1.0f, 1.0f, 549.0f, 400.0f, false},  // height does not count
      {1.0f, 200.0f, 586.0f, 0.0f, true},   // 586² - 200² = 303396
      {1.0f, 200.0f, 584.0f, 0.0f, false},  // 584² - 200² = 301056
      {1.0f, 200.0f, 551.0f, 0.0f, false},
      {1.0f, 200.0f, 520.0f, 0.0f, false},  // 520² + 200² = 310400 would be out
      {2.0f, 1.0f, 138.0f, 0.0f, true},     // 302500 / 16 = 18906.25
      {2.0f, 1.0f, 137.0f, 0.0f, false},
      {2.0f, 50.0f, 147.0f, 0.0f, true},    // 147² - 50² = 19109
      {2.0f, 50.0f, 145.0f, 0.0f, false},   // 145² - 50² = 18525
      {2.0f, 50.0f, 130.0f, 0.0f, false},   // 130² + 50² = 19400 would be out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "radius " << c.radius << ", x " << c.x);
    progress().level->scaleFactor = c.scaleFactor;
    OnlyFishAt(c.x, c.y, 0.0f, c.radius);
    Run(1, 0);
    ASSERT_EQ(fishPopulation().fish.size(), 1u) << "the population keeps its size";
    EXPECT_EQ(fishPopulation().fish[0]->transform.matrix[12] != c.x, c.replaced);
  }
}

TEST_F(GameTest, AFishInThePlayersWayIsEatenAndTheBarStartsToGrow) {
  StartPlaying();
  OnlyFishAt(0.0f, 0.0f, -11.0f);  // size 1, against the player's 2
  const float scale = progress().player->transform.scale;
  Run(1, 100);  // 10 units forward: the fish's cube now overlaps the player's
  EXPECT_EQ(progress().fishEaten, 1);
  EXPECT_FLOAT_EQ(progress().levelFood, 1000.0f);
  EXPECT_FLOAT_EQ(progress().player->transform.scale, scale * 1.0125f);
  ASSERT_EQ(fishPopulation().fish.size(), 1u) << "replaced in the same update";
  EXPECT_GT(std::hypot(fishPopulation().fish[0]->transform.matrix[12],
                       fishPopulation().fish[0]->transform.matrix[14]),
            400.0f);
  EXPECT_EQ(game->hud->barFill, 6.0f) << "one pixel per step of 1/60 s";
}

TEST_F(GameTest, ThePlayerSitsAtTheOriginTurnedHalfAroundAndKeepsItsScale) {
  StartPlaying();
  fishPopulation().fish.clear();
  progress().player->transform.scale = 1.5f;
  game->yaw = 30.0f;
  Run(1, 0);
  Transform& placed = progress().player->transform;
  EXPECT_EQ(placed.scale, 1.5f);
  EXPECT_EQ(placed.matrix[12], 0.0f);
  EXPECT_EQ(placed.matrix[13], 0.0f);
  EXPECT_EQ(placed.matrix[14], 0.0f);
  // The model's head (+Z) points along the player's nose: yaw 30 turns it to the left of -Z.
  const Vec3 head = placed.TransformVector({0.0f, 0.0f, 1.0f});
  EXPECT_NEAR(head.x, -1.5f * std::sin(30.0f / 180.0f * 3.1415927f), 1e-5f);
  EXPECT_NEAR(head.z, -1.5f * std::cos(30.0f / 180.0f * 3.1415927f), 1e-5f);
}

TEST_F(GameTest, AClearedLevelFreezesTheWorldBehindTheNextLevelScreenUntilEnter) {
  StartPlaying();
  ModelInstance& fish = OnlyFishAt(30.0f, 0.0f, -100.0f);
  progress().levelFood = progress().levelTarget;
  Hold(vk::Left);
  Run(1, 100);
  ASSERT_NE(game->nextLevelScreen, nullptr) << "in the same update";
  EXPECT_EQ(game->yaw, 0.0f);
  EXPECT_EQ(fish.transform.matrix[14], -100.0f);

  Frames(20);
  game->OnKeyDown(vk::Return);
  game->OnKeyDown(vk::Return);
  EXPECT_EQ(progress().levelNumber, 2) << "Enter twice starts one level";
  EXPECT_EQ(progress().lives, 4);
  // It fades out from 0.8 by 0.05 per step, reports finished and is deleted at the next.
  int updates = 0;
  for (; game->nextLevelScreen && updates < 30; ++updates) {
    Frames(1);
    EXPECT_EQ(game->yaw, 0.0f) << "frozen while the screen fades out";
  }
  EXPECT_EQ(game->nextLevelScreen, nullptr);
  EXPECT_GE(updates, 18);
  EXPECT_LE(updates, 19);
  EXPECT_EQ(game->victoryScreen, nullptr);
  Run(1, 100);
  EXPECT_FLOAT_EQ(game->yaw, 10.0f) << "play resumes";
}

TEST_F(GameTest, TheLevelClearKeysFinishTheLevelAndTheLastOneEndsInVictory) {
  StartPlaying();
  for (uint32_t key : Guppex::LevelClearKeys) Hold(key);
  Frames(1);
  ASSERT_NE(game->nextLevelScreen, nullptr);
  for (uint32_t key : Guppex::LevelClearKeys) Hold(key, false);
  game->OnKeyDown(vk::Return);
  Frames(40);
  ASSERT_EQ(game->nextLevelScreen, nullptr);
  ASSERT_EQ(progress().levelNumber, 2);

  for (uint32_t key : Guppex::LevelClearKeys) Hold(key);
  Frames(1);
  EXPECT_EQ(game->nextLevelScreen, nullptr);
  ASSERT_NE(game->victoryScreen, nullptr);
  EXPECT_FLOAT_EQ(game->victoryScreen->alpha, 0.05f);
  for (uint32_t key : Guppex::LevelClearKeys) Hold(key, false);
  game->OnKeyDown(vk::Return);
  Frames(30);
  EXPECT_EQ(progress().levelNumber, 2) << "Enter does nothing on the victory screen";
  EXPECT_GE(game->victoryScreen->alpha, 1.0f);
}

// Clears both levels with the level-clear keys, up to the victory screen.
void ClearBothLevels(Guppex& game, const std::function<void(int)>& frames) {
  for (int level = 0; level < 2; ++level) {
    for (uint32_t key : Guppex::LevelClearKeys) game.keys[key] = 1;
    frames(1);
    for (uint32_t key : Guppex::LevelClearKeys) game.keys[key] = 0;
    if (level == 0) {
      game.OnKeyDown(vk::Return);
      frames(40);
    }
  }
}

TEST_F(GameTest, TheEndScreensShowAndKeepTheScoreAndF2StartsANewGame) {
  const testsupport::TempDir home;
  KeepScoresIn(home);
  const int32_t livesAtStart = progress().lives;
  StartPlaying();
  progress().totalScore = 1234.7f;
  ClearBothLevels(*game, [this](int frames) { Frames(frames); });
  ASSERT_NE(game->victoryScreen, nullptr);
  const FinalScore& won = game->victoryScreen->finalScore;
  EXPECT_EQ(won.score, 1234);
  EXPECT_EQ(won.level, 2);
  EXPECT_TRUE(won.cleared);
  EXPECT_EQ(won.rank, 1);
  EXPECT_TRUE(won.kept);
  std::string problem;
  const ScoreTable kept = game->scoreStore->Read(&problem);
  EXPECT_EQ(problem, "");
  ASSERT_EQ(kept.entries.size(), 1u);
  EXPECT_EQ(kept.entries[0].score, 1234);
  EXPECT_EQ(kept.entries[0].name, platform::AccountName());

  int highlighted = -1;
  const std::vector<std::string> lines = game->victoryScreen->PanelLines(&highlighted);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines.front(), "Final score: 1234   Level reached: 2 (cleared)");
  EXPECT_EQ(lines[1], "Number 1 among the best 10 games!");
  ASSERT_GT(highlighted, 1);
  EXPECT_EQ(lines[static_cast<size_t>(highlighted)].rfind(" 1.      1234  level 2 cleared", 0),
            0u)
      << lines[static_cast<size_t>(highlighted)];
  EXPECT_EQ(lines.back(), "F2: new game   Escape: quit");

  game->OnKeyDown(vk::Return);
  Frames(2);
  ASSERT_NE(game->victoryScreen, nullptr) << "Enter does nothing on the victory screen";
  game->OnKeyDown(vk::Function(2));
  EXPECT_EQ(game->victoryScreen, nullptr);
  ASSERT_NE(game->startScreen, nullptr);
  EXPECT_EQ(progress().levelNumber, 1);
  EXPECT_EQ(progress().lives, livesAtStart);
  EXPECT_EQ(progress().totalScore, 0.0f);

  // The next game ends on the game-over screen, below the first in the table.
  StartPlaying();
  game->OnKeyDown(vk::Function(2));
  EXPECT_EQ(game->startScreen, nullptr) << "F2 does nothing in play";
  const FinalScore* ended = LoseWith(99.0f);
  ASSERT_NE(ended, nullptr);
  const FinalScore& lost = *ended;
  EXPECT_EQ(lost.score, 99);
  EXPECT_EQ(lost.level, 1);
  EXPECT_FALSE(lost.cleared);
  EXPECT_EQ(lost.rank, 2);
  EXPECT_EQ(game->gameOverScreen->PanelLines(&highlighted).front(),
            "Final score: 99   Level reached: 1");
  EXPECT_EQ(highlighted, 5);
  EXPECT_EQ(game->scoreStore->Read(nullptr).entries.size(), 2u);
  game->OnKeyDown(vk::Function(2));
  EXPECT_EQ(game->gameOverScreen, nullptr);
  EXPECT_NE(game->startScreen, nullptr);
}

TEST_F(GameTest, TheEndScreenHighlightsTheNewGameInThePanel) {
  const testsupport::TempDir home;
  KeepScoresIn(home);
  StartPlaying();
  ASSERT_NE(LoseWith(5000.0f), nullptr);
  Run(30, 100);
  ASSERT_GE(game->gameOverScreen->alpha, 1.0f);
  testsupport::OffscreenTarget target(kWidth, kHeight);
  game->Draw();
  // Yellow letters (red and green, little blue) on one line of text only: the new game's.
  int yellow = 0;
  int lowest = kHeight, highest = -1;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const testsupport::Rgba pixel = target.ReadPixel(x, y);
      if (pixel[0] > 200 && pixel[1] > 200 && pixel[2] < 120) {
        ++yellow;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
      }
    }
  EXPECT_GT(yellow, 30);
  EXPECT_LT(highest - lowest, 16);
}

TEST_F(GameTest, AGameTheDemoPlayedIsShownAgainstTheTableButNeverKept) {
  const testsupport::TempDir home;
  const ScoreStore store{platform::KeptFile(home.path().string(), "scores.xml")};
  ASSERT_TRUE(store.Add({700, 2, false, 1714586649, "Ann"}).kept);
  const std::string before = store.file().Read(nullptr).value_or("");
  game->scoreStore = std::make_unique<ScoreStore>(store);
  game->StartDemo(false);
  Frames(1);
  const FinalScore* ended = LoseWith(800.0f);
  ASSERT_NE(ended, nullptr);
  const FinalScore& shown = *ended;
  EXPECT_EQ(shown.score, 800);
  EXPECT_EQ(shown.rank, 0);
  EXPECT_FALSE(shown.kept);
  ASSERT_EQ(shown.table.entries.size(), 1u);
  EXPECT_EQ(store.file().Read(nullptr).value_or(""), before);
}

TEST_F(GameTest, LosingTheLastLifeFreezesEverythingButTheGameOverFade) {
  StartPlaying();
  ModelInstance& fish = OnlyFishAt(30.0f, 0.0f, -100.0f);
  SetStatusMessage("Shaders: disabled");
  const int countdown = textOverlay()->countdown;
  const float bar = game->hud->barFill;
  progress().lives = 0;
  progress().levelFood = 1000.0f;
  Hold(vk::Left);
  Frames(1);
  ASSERT_NE(game->gameOverScreen, nullptr);
  EXPECT_FLOAT_EQ(game->gameOverScreen->alpha, 0.05f);
  Run(30, 100);
  EXPECT_GE(game->gameOverScreen->alpha, 1.0f);
  EXPECT_EQ(game->yaw, 0.0f);
  EXPECT_EQ(fish.transform.matrix[14], -100.0f);
  EXPECT_EQ(textOverlay()->countdown, countdown) << "the message stays on screen";
  EXPECT_EQ(game->hud->barFill, bar) << "the HUD is no longer updated";
  EXPECT_EQ(game->lastElapsed, 100u);
}

// What each counter of fixed steps lasts, in game time, at one frame rate.
struct StepTimings {
  int livesLost = 0;       // in one second of contact with a larger fish
  double protection = 0;   // ms from that hurt to the end of the protection
  double startFade = 0;    // ms from Enter until the start screen is gone
  double message = 0;      // ms a status message stays
  double scoreCount = 0;   // ms the shown score takes to count up to 5000
  double barGrowth = 0;    // ms the bar takes to fill half of its length
  double nextFadeIn = 0;   // ms from the cleared level to the next-level screen at 0.8
  double nextFadeOut = 0;  // ms from Enter until the next-level screen is gone
  double endFade = 0;      // ms from the last life lost to the game-over screen's full veil
};

TEST_F(GameTest, FadesProtectionMessagesAndCountUpsTakeTheSameGameTimeAtEveryFrameRate) {
  const auto measure = [this](int framesPerSecond) {
    FrameClock clock(framesPerSecond);
    const auto until = [&](const std::function<bool()>& done) { return RunUntil(clock, done); };
    StepTimings t;
    game->OnKeyDown(vk::Return);
    t.startFade = until([&] { return game->startScreen == nullptr; });

    // The world stands still around a larger fish sitting on the player.
    game->speedFactor = 0.0f;
    ModelInstance& player = *progress().player;
    player.invulnerableUpdates = 0;
    progress().lives = 100;
    OnlyFishAt(0.0f, 0.0f, 0.0f).size = 3.0f;
    const uint32_t contactStart = clock.now;
    const uint32_t hurtAt = contactStart + static_cast<uint32_t>(until([&] {
      return progress().lives < 100;
    }));
    until([&] { return clock.now - contactStart >= 1000; });
    t.livesLost = 100 - progress().lives;
    fishPopulation().fish.clear();
    until([&] { return player.invulnerableUpdates == 0; });
    t.protection = clock.now - hurtAt;
    progress().lives = 3;

    SetStatusMessage("Shaders: enabled");
    t.message = until([] { return textOverlay()->message.empty(); });
    progress().totalScore = 5000.0f;
    t.scoreCount = until([&] { return game->hud->shownScore >= 5000.0f; });
    progress().levelFood = progress().levelTarget * 0.5f;
    const float half = 0.5f * (game->hud->barWidth - 2.0f);
    t.barGrowth = until([&] { return game->hud->barFill == half; });

    progress().levelFood = progress().levelTarget;
    t.nextFadeIn = until([&] {
      return game->nextLevelScreen && game->nextLevelScreen->alpha >= 0.8f - 1e-4f;
    });
    game->OnKeyDown(vk::Return);
    t.nextFadeOut = until([&] { return game->nextLevelScreen == nullptr; });
    progress().lives = 0;
    t.endFade = until([&] {
      return game->gameOverScreen && game->gameOverScreen->alpha >= 1.0f;
    });
    return t;
  };

  const StepTimings at60 = measure(60);
  // At 60 frames per second every frame is one step, as many as the counters' own figures.
  const double frame60 = 1000.0 / 60.0;
  EXPECT_EQ(at60.livesLost, 1);
  EXPECT_NEAR(at60.protection, 250 * frame60, 1.0);
  EXPECT_NEAR(at60.startFade, 16 * frame60, 1.0);
  EXPECT_NEAR(at60.message, 100 * frame60, 1.0);
  EXPECT_NEAR(at60.scoreCount, 100 * frame60, 1.0);
  EXPECT_NEAR(at60.barGrowth, 139 * frame60, 1.0);  // 138 pixels, then down to 137.5
  EXPECT_NEAR(at60.nextFadeIn, 16 * frame60, 1.0);
  EXPECT_NEAR(at60.nextFadeOut, 18 * frame60, frame60 + 1.0);
  EXPECT_NEAR(at60.endFade, 20 * frame60, frame60 + 1.0);

  for (int framesPerSecond : {15, 250, 1000, 3000}) {
    SCOPED_TRACE(std::to_string(framesPerSecond) + " frames per second");
    EndGame();
    StartGame();
    const StepTimings t = measure(framesPerSecond);
    // One step, or one frame where frames are longer: the end is seen only when a frame ends.
    const double tolerance = std::max(frame60, 1000.0 / framesPerSecond) + 1.0;
    EXPECT_EQ(t.livesLost, at60.livesLost);
    EXPECT_NEAR(t.protection, at60.protection, tolerance);
    EXPECT_NEAR(t.startFade, at60.startFade, tolerance);
    EXPECT_NEAR(t.message, at60.message, tolerance);
    EXPECT_NEAR(t.scoreCount, at60.scoreCount, tolerance);
    EXPECT_NEAR(t.barGrowth, at60.barGrowth, tolerance);
    EXPECT_NEAR(t.nextFadeIn, at60.nextFadeIn, tolerance);
    EXPECT_NEAR(t.nextFadeOut, at60.nextFadeOut, tolerance);
    EXPECT_NEAR(t.endFade, at60.endFade, tolerance);
  }
}

TEST_F(GameTest, AFrameAfterALongStallTakesAtMostAQuarterSecondOfSteps) {
  game->OnKeyDown(vk::Return);
  Run(1, 5000);
  ASSERT_NE(game->startScreen, nullptr) << "16 steps of fade-out, 15 taken";
  EXPECT_NEAR(game->startScreen->alpha, 0.8f - 15 * 0.05f, 1e-4f);
  Frames(1);
  EXPECT_EQ(game->startScreen, nullptr);
}

// A box left open for three minutes, a laptop's suspend, a stopped process: the update after
// the stall moves the world, animates and settles meetings as one of a quarter second does.
TEST_F(GameTest, AStallMovesTheWorldAsAQuarterSecondDoesAndCostsNoLifeByItself) {
  struct After {
    std::vector<std::vector<float>> fish;  // each fish's matrix and animation frame
    float yaw, depth, sOffset, tOffset;
    int lives;
  };
  const auto play = [this](uint32_t elapsedMs) {
    EndGame();
    StartGame();
    StartPlaying();
    // Swimming, animated fish around the player, a larger one a little way ahead.
    fishPopulation().fish.clear();
    const float places[][3] = {{30, 0, -100}, {-40, 10, 60}, {0, -5, -60}, {200, 20, 150}};
    for (const auto& at : places) {
      fishPopulation().fish.push_back(
          testsupport::PlaceFish(&boxModel_, at[0], at[1], at[2], 0.5f, 1.0f));
      fishPopulation().fish.back()->speed = 0.02f;
    }
    fishPopulation().fish[2]->size = 3.0f;
    progress().player->invulnerableUpdates = 0;
    Hold(vk::Left);
    Hold(vk::Up);
    platform::Srand(7);
    game->Update(elapsedMs);
    After after{{}, game->yaw, floor().depth, floor().sOffset, floor().tOffset, progress().lives};
    for (const std::unique_ptr<ModelInstance>& fish : fishPopulation().fish) {
      std::vector<float> state(fish->transform.GetMatrix(), fish->transform.GetMatrix() + 16);
      state.push_back(fish->frame);
      after.fish.push_back(state);
    }
    return after;
  };
  const After quarter = play(250);
  const After stall = play(180000);
  EXPECT_EQ(stall.fish, quarter.fish);
  EXPECT_EQ(stall.yaw, quarter.yaw);
  EXPECT_EQ(stall.depth, quarter.depth);
  EXPECT_EQ(stall.sOffset, quarter.sOffset);
  EXPECT_EQ(stall.tOffset, quarter.tOffset);
  EXPECT_EQ(quarter.lives, 3);
  EXPECT_EQ(stall.lives, 3) << "the stall itself costs no life";
  EXPECT_EQ(game->lastElapsed, 250u) << "and the frame is drawn as a quarter second";
}

TEST_F(GameTest, FunctionKeysCycleTheRenderOptionsWithTheirMessages) {
  Renderer& renderer = *game->renderer;
  struct Step {
    uint32_t key;
    const char* message;
  };
  const Step steps[] = {
      {vk::Function(4), "Texture quality: Nearest Texel"},
      {vk::Function(4), "Texture quality: Bilinear Interpolated Texel"},
      {vk::Function(5), "Mipmap quality: No MipMaps"},
      {vk::Function(5), "Mipmap quality: Nearest MipMap"},
      {vk::Function(5), "Mipmap quality: Linear Interpolated MipMap"},
      {vk::Function(3), "Wireframe: enabled"},
      {vk::Function(3), "Wireframe: disabled"},
      {vk::Function(8), "Frustum culling: disabled"},
      {vk::Function(8), "Frustum culling: enabled"},
      {vk::Function(11), "Shaders: disabled"},
      {vk::Function(11), "Shaders: enabled"},
  };
  for (const Step& step : steps) {
    game->OnKeyDown(step.key);
    EXPECT_EQ(textOverlay()->message, step.message);
    EXPECT_EQ(textOverlay()->countdown, 100);
  }
  EXPECT_EQ(renderer.options().textureQuality, 1);
  EXPECT_EQ(renderer.options().mipmapQuality, 2);
  EXPECT_EQ(textureFilterSettings().minFilter, static_cast<GLenum>(GL_LINEAR_MIPMAP_LINEAR));

  renderer.options().renderMode = 0;
  for (const char* mode : {"Rendering mode: Vertex Arrays", "Rendering mode: VBOs",
                           "Rendering mode: Immediate Mode"}) {
    game->OnKeyDown(vk::Function(6));
    EXPECT_EQ(textOverlay()->message, mode);
  }

  game->OnKeyDown(vk::Function(1));
  EXPECT_TRUE(textOverlay()->helpVisible);
  game->OnKeyDown(vk::Function(1));
  EXPECT_FALSE(textOverlay()->helpVisible);
}

TEST_F(GameTest, WithoutBufferObjectsTheRenderModeCyclesThroughTwo) {
  SetExtensionStringForTesting("GL_EXT_texture_filter_anisotropic");
  game->renderer->options().renderMode = 0;
  for (int expected : {1, 0, 1}) {
    game->OnKeyDown(vk::Function(6));
    EXPECT_EQ(game->renderer->options().renderMode, expected);
  }
}

TEST_F(GameTest, F12DoublesTheAnisotropyUpToTheMaximumThenStartsAtOne) {
  GLint maximum = 0;
  glGetIntegerv(0x84FF, &maximum);
  if (maximum != 16) GTEST_SKIP() << "the driver's maximum anisotropy is " << maximum;
  game->renderer->options().anisotropyLevel = 8;
  for (int level : {16, 1, 2, 4, 8}) {
    game->OnKeyDown(vk::Function(12));
    EXPECT_EQ(game->renderer->options().anisotropyLevel, level);
    EXPECT_EQ(textOverlay()->message, "Anisotropy level set to: " + std::to_string(level));
    EXPECT_EQ(textureFilterSettings().anisotropy, level);
  }
}

TEST_F(GameTest, OnTheSoftwareRendererTheGameStartsWithoutAnisotropicFiltering) {
  // The suite's renderer is llvmpipe, where anisotropic sampling can freeze a frame for seconds.
  const GLubyte* renderer = glGetString(GL_RENDERER);
  ASSERT_TRUE(RenderOptions::AnisotropyFreezes(reinterpret_cast<const char*>(renderer)));
  EXPECT_EQ(game->renderer->options().anisotropyLevel, 1);
  EXPECT_EQ(textureFilterSettings().anisotropy, 1);
  struct Case {
    const char* renderer;
    bool freezes;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
      {"softpipe", false},
      {nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RenderOptions::AnisotropyFreezes(c.renderer), c.freezes)
        << (c.renderer ? c.renderer : "null");
}

TEST_F(GameTest, WithoutTheAnisotropyExtensionF12DoesNothing) {
  SetExtensionStringForTesting("GL_ARB_vertex_buffer_object");
  const int level = game->renderer->options().anisotropyLevel;
  game->OnKeyDown(vk::Function(12));
  EXPECT_EQ(game->renderer->options().anisotropyLevel, level);
  EXPECT_EQ(textOverlay()->message, "");
}

TEST_F(GameTest, AltEnterTogglesFullScreenKeepsItAndLeavesTheStartScreenUp) {
  const testsupport::TempDir folder;
  RestartKeepingSettingsIn(folder);
  testsupport::FakeHost host;
  int windowToken = 0;
  game->window->hwnd = &windowToken;
  Hold(vk::Menu);
  game->OnKeyDown(vk::Return);
  EXPECT_FALSE(game->startScreen->dismissed) << "Alt+Enter is not Enter";
  EXPECT_TRUE(game->window->desktopFullscreen);
  EXPECT_EQ(textOverlay()->message, "Full screen: on");
  const SettingsStore& store = *game->settingsStore;
  std::string problem;
  EXPECT_EQ(store.Load(&problem).fullscreen, std::optional<bool>(true));
  game->OnKeyDown(vk::Return);
  EXPECT_FALSE(game->window->IsFullscreen());
  EXPECT_EQ(store.Load(&problem).fullscreen, std::optional<bool>(false));

  host.desktopFullscreenSucceeds = false;
  game->OnKeyDown(vk::Return);
  EXPECT_EQ(textOverlay()->message, "Full screen: not to be had here");
  EXPECT_EQ(store.Load(&problem).fullscreen, std::optional<bool>(false));
  game->window->hwnd = nullptr;
}

// Full screen kept by Alt+Enter opens a window of the kept size and then fills the desktop
// with it, without switching the display's mode as game.config's full screen does.
TEST_F(GameTest, AKeptFullScreenFillsTheDesktopWithoutSwitchingTheDisplay) {
  const testsupport::TempDir folder;
  PlayerSettings kept;
  kept.fullscreen = true;
  ASSERT_TRUE(SettingsStore(platform::KeptFile(folder.path().string(), "settings.xml"))
                  .Save(kept)
                  .written);
  testsupport::FakeHost host;
  Guppex starting;
  starting.settingsStore = std::make_unique<SettingsStore>(
      platform::KeptFile(folder.path().string(), "settings.xml"));
  std::unique_ptr<GLWindow> window = starting.CreateGLWindow(false);
  ASSERT_TRUE(window);
  EXPECT_FALSE(host.windowRequests.at(0).fullscreen);
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "SwitchDisplayMode"), 0);
  EXPECT_TRUE(window->desktopFullscreen);
  EXPECT_EQ(window->windowedSize.width, kWidth) << "game.config's, to go back to";
  window->Destroy();
}

// The window's size as the player left it is kept for the next run; one the command line gave
// is for its run only.
TEST_F(GameTest, AResizedWindowsSizeIsKeptUnlessTheCommandLineGaveIt) {
  struct Case {
    bool commandLine;
    int width, height;  // resized to
    std::optional<int32_t> keptWidth, keptHeight;
  };
  const Case cases[] = {
      {false, 1000, 700, 1000, 700},
      {false, kWidth, kHeight, std::nullopt, std::nullopt},  // not resized: nothing to keep
      {true, 1000, 700, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + (c.commandLine ? " on the command line" : ""));
    const testsupport::TempDir folder;
    testsupport::FakeHost host;
    Guppex starting;
    if (c.commandLine) starting.windowSize = WindowSize{640, 480};
    starting.settingsStore = std::make_unique<SettingsStore>(
        platform::KeptFile(folder.path().string(), "settings.xml"));
    starting.window = starting.CreateGLWindow(false);
    ASSERT_TRUE(starting.window);
    starting.window->Resize(c.width, c.height);
    starting.KeepWindowSize();
    std::string problem;
    const PlayerSettings kept = starting.settingsStore->Load(&problem);
    EXPECT_EQ(kept.width, c.keptWidth);
    EXPECT_EQ(kept.height, c.keptHeight);
    starting.window->Destroy();
  }
  gameSettings()->width = kWidth;  // the command line's size went there
  gameSettings()->height = kHeight;
}

TEST_F(GameTest, WithoutSwapControlF7ChangesNothingAndKeepsNothing) {
  const testsupport::TempDir folder;
  RestartKeepingSettingsIn(folder);
  SetExtensionStringForTesting("GL_ARB_vertex_buffer_object");
  game->OnKeyDown(vk::Function(7));
  EXPECT_FALSE(game->renderer->options().verticalSync);
  EXPECT_EQ(textOverlay()->message, "");
  EXPECT_EQ(game->playerSettings.renderOptions.count("F7"), 0u);
}

TEST_F(GameTest, EnterDuringPlayDoesNothingAndEscapeAsksToQuit) {
  StartPlaying();
  game->OnKeyDown(vk::Return);
  EXPECT_EQ(progress().levelNumber, 1);
  EXPECT_EQ(game->nextLevelScreen, nullptr);

  testsupport::FakeHost host;
  game->OnKeyDown(vk::Escape);
  platform::Message message;
  ASSERT_TRUE(host.PeekMessage(nullptr, message));
  EXPECT_EQ(message.type, platform::MessageType::Quit);
}

TEST_F(GameTest, AFrameShowsTheFogWhereNothingIsDrawnAndLeavesNoGlError) {
  testsupport::OffscreenTarget target(kWidth, kHeight);
  StartPlaying();
  fishPopulation().fish.clear();
  game->Draw();
  // Right, between the sea floor's horizon and the HUD (its pictures are missing here and
  // draw as plain rectangles).
  EXPECT_TRUE(testsupport::PixelNear(target.ReadPixel(kWidth - 5, 420),
                                     {0, 96, 128, 255}, 3));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GameTest, PlayStandingStillForALostFocusIsDarkenedWithItsNoticeButNoScreenIs) {
  testsupport::OffscreenTarget target(kWidth, kHeight);
  const testsupport::Rgba fog{0, 96, 128, 255}, halfFog{0, 48, 64, 255};
  game->focusLost = true;
  game->Draw();
  EXPECT_FALSE(textOverlay()->focusNoticeVisible) << "the start screen waits for the player";

  game->focusLost = false;
  StartPlaying();
  fishPopulation().fish.clear();
  Run(1, 40);
  game->Draw();
  EXPECT_EQ(game->renderer->frame().elapsedMs, 40u);
  EXPECT_TRUE(testsupport::PixelNear(target.ReadPixel(kWidth - 5, 420), fog, 3));

  game->focusLost = true;
  game->Draw();
  EXPECT_TRUE(textOverlay()->focusNoticeVisible);
  EXPECT_FALSE(textOverlay()->pauseNoticeVisible) << "P's notice is P's";
  EXPECT_EQ(game->renderer->frame().elapsedMs, 0u) << "nothing moves in a still frame";
  EXPECT_TRUE(testsupport::ColourNear(target.ReadPixel(kWidth - 5, 420), halfFog));
}

// The window resized by the window system: the scene (the window's projection, tested with
// it), its frustum, the afterimage and the HUD follow the new size.
TEST_F(GameTest, AResizedWindowIsFilledByTheSceneWithTheHudInItsCorner) {
  StartPlaying();
  fishPopulation().fish.clear();
  // Far to the right of the camera's view at 400 x 600, inside it at the wider sizes.
  const Vec3 rightOfNarrowView{80.0f, 0.0f, 0.0f};
  ASSERT_FALSE(game->renderer->camera().SphereInFrustum(rightOfNarrowView, 0.1f));
  struct Case {
    int width, height;
  };
  for (const Case& c : {Case{1024, 768}, Case{800, 480}, Case{640, 480}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    testsupport::OffscreenTarget target(c.width, c.height);
    game->window->Resize(c.width, c.height);
    game->OnResize();
    game->Draw();

    EXPECT_TRUE(game->renderer->camera().SphereInFrustum(rightOfNarrowView, 0.1f));

    // The sea floor reaches both bottom corners; open water right of the HUD.
    const testsupport::Rgba fog{0, 96, 128, 255};
    EXPECT_FALSE(testsupport::PixelNear(target.ReadPixel(2, 2), fog, 3));
    EXPECT_FALSE(testsupport::PixelNear(target.ReadPixel(c.width - 3, 2), fog, 3));
    EXPECT_TRUE(testsupport::PixelNear(target.ReadPixel(c.width - 5, c.height * 2 / 3), fog, 3));
    // The HUD's panel (its picture missing here: a rectangle in its yellow) in the top-left
    // corner, whatever the height.
    const testsupport::Rgba panel{235, 227, 20, 255};
    EXPECT_TRUE(testsupport::ColourNear(target.ReadPixel(150, c.height - 35), panel));
    EXPECT_FALSE(testsupport::ColourNear(target.ReadPixel(150, c.height - 140), panel));

    glBindTexture(GL_TEXTURE_2D, game->renderer->afterimage().texture());
    GLint targetWidth = 0, targetHeight = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &targetWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &targetHeight);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(targetWidth, c.width) << "the afterimage's target";
    EXPECT_EQ(targetHeight, c.height);
  }
}

TEST_F(GameTest, EachFrameHandsTheRendererTheWorldsLightTurnedIntoThePlayersFrame) {
  testsupport::OffscreenTarget target(kWidth, kHeight);
  struct Case {
    float yaw, pitch;
  };
  const Case cases[] = {{0.0f, 0.0f}, {90.0f, 0.0f}, {0.0f, 45.0f}, {-120.0f, -30.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << ", pitch " << c.pitch);
    game->yaw = c.yaw;
    game->pitch = c.pitch;
    game->Draw();
    const float* light = game->renderer->frame().lightPosition;
    EXPECT_EQ(light[3], 0.0f) << "a direction";
    // Turned back by the player's orientation, the light falls from (0, 2, 1) in the world.
    const Vec3 world =
        PlayerOrientation(c.yaw, c.pitch).TransformVector({light[0], light[1], light[2]});
    EXPECT_NEAR(world.x, 0.0f, 1e-5f);
    EXPECT_NEAR(world.y, 2.0f, 1e-5f);
    EXPECT_NEAR(world.z, 1.0f, 1e-5f);
  }
  // A quarter turn to the left: the light's horizontal part, +Z in the world, is -X for the player.
  game->yaw = 90.0f;
  game->pitch = 0.0f;
  game->Draw();
  EXPECT_NEAR(game->renderer->frame().lightPosition[0], -1.0f, 1e-5f);
  EXPECT_NEAR(game->renderer->frame().lightPosition[1], 2.0f, 1e-5f);
  EXPECT_NEAR(game->renderer->frame().lightPosition[2], 0.0f, 1e-5f);
}

TEST_F(GameTest, EachFrameHandsTheRendererThePlayersProtectionAndLives) {
  testsupport::OffscreenTarget target(kWidth, kHeight);
  game->Draw();
  EXPECT_TRUE(game->renderer->frame().playerProtected) << "a level starts protected";
  EXPECT_EQ(game->renderer->frame().playerLives, 3);

  progress().player->invulnerableUpdates = 1;
  progress().lives = 2;
  game->Draw();
  EXPECT_TRUE(game->renderer->frame().playerProtected);
  EXPECT_EQ(game->renderer->frame().playerLives, 2);

  progress().player->invulnerableUpdates = 0;
  game->Draw();
  EXPECT_FALSE(game->renderer->frame().playerProtected);
  EXPECT_EQ(game->renderer->frame().playerLives, 2);
}

TEST_F(GameTest, ShutdownFreesTheRendererTheHudAndTheFishBeforeEmptyingTheCaches) {
  game->Shutdown();
  EXPECT_EQ(game->renderer, nullptr);
  EXPECT_EQ(game->hud, nullptr);
  EXPECT_FALSE(hasFishPopulation()) << "fish point into the model cache";
  EXPECT_EQ(progress().player, nullptr);
  EXPECT_TRUE(GetModelCache().empty());
  EXPECT_TRUE(textureCache().empty());
}

// Everything written to a temporary file so far, as lines.
std::vector<std::string> LinesOf(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::vector<std::string> lines;
  char buffer[1024];
  while (std::fgets(buffer, sizeof buffer, file)) {
    std::string line = buffer;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    lines.push_back(line);
  }
  std::fseek(file, 0, SEEK_END);
  return lines;
}

TEST_F(GameTest, ThePilotPressesEnterOnTheStartAndNextLevelScreensAfterAMoment) {
  game->StartDemo(false);
  Run(93, 16);  // 1488 ms
  EXPECT_FALSE(game->startScreen->dismissed);
  Run(1, 16);
  ASSERT_NE(game->startScreen, nullptr);
  EXPECT_TRUE(game->startScreen->dismissed);
  Run(20, 16);
  ASSERT_EQ(game->startScreen, nullptr);

  progress().levelFood = progress().levelTarget;
  Run(16, 16);  // the next-level screen fades in to 0.8
  ASSERT_NE(game->nextLevelScreen, nullptr);
  Run(DemoPilot::NextLevelScreenMs / 16 - 2, 16);
  EXPECT_FALSE(game->nextLevelScreen->advanceRequested);
  EXPECT_EQ(progress().levelNumber, 1);
  Run(4, 16);
  EXPECT_EQ(progress().levelNumber, 2) << "Enter started the next level";
}

TEST_F(GameTest, ThePilotSteersTowardPreyAndAwayFromPredatorsUnlessProtected) {
  struct Fish {
    float x, y, z, size;
  };
  struct Case {
    const char* layout;
    std::vector<Fish> fish;
    bool isProtected;
    bool left, right, up, down;
  };
  const Case cases[] = {
      {"prey ahead to the left", {{-50, 0, -100, 1}}, false, true, false, false, false},
      {"prey ahead to the right", {{50, 0, -100, 1}}, false, false, true, false, false},
      {"prey ahead and above", {{0, 60, -100, 1}}, false, false, false, false, true},
      {"prey ahead and below", {{0, -60, -100, 1}}, false, false, false, true, false},
      {"the nearer of two", {{-40, 0, -60, 1}, {60, 0, -300, 1}}, false, true, false, false, false},
      {"a predator just ahead, a little to the right, prey behind it",
       {{5, 0, -20, 3}, {0, 0, -150, 1}}, false, true, false, false, false},
      {"the same, protected: straight on to the prey",
       {{5, 0, -20, 3}, {0, 0, -150, 1}}, true, false, false, false, false},
      {"a predator to the left and prey to the left beside it",
       {{-60, 0, -60, 3}, {-70, 0, -90, 1}, {40, 0, -120, 1}}, false, false, true, false, false},
  };
  StartPlaying();
  for (const Case& c : cases) {
    fishPopulation().fish.clear();
    for (const Fish& f : c.fish) {
      fishPopulation().fish.push_back(testsupport::PlaceFish(&boxModel_, f.x, f.y, f.z));
      fishPopulation().fish.back()->size = f.size;
    }
    progress().player->invulnerableUpdates = c.isProtected ? 100 : 0;
    DemoPilot pilot;
    const PilotKeys keys = pilot.Decide(*game, 16);
    EXPECT_EQ(keys.left, c.left) << c.layout;
    EXPECT_EQ(keys.right, c.right) << c.layout;
    EXPECT_EQ(keys.up, c.up) << c.layout;
    EXPECT_EQ(keys.down, c.down) << c.layout;
    EXPECT_FALSE(keys.enter) << c.layout;
  }
}

TEST_F(GameTest, APreyGivenUpOnIsLeftAloneButANewFishMadeAtItsAddressIsChased) {
  StartPlaying();
  fishPopulation().fish.clear();
  fishPopulation().fish.push_back(testsupport::PlaceFish(&boxModel_, -50, 0, -100));
  fishPopulation().fish.back()->size = 1;
  // Nothing moves between decisions, so the prey ahead to the left is never caught: the pilot
  // turns toward it until it gives up on it.
  DemoPilot pilot;
  int turns = 0;
  while (turns < 200 && pilot.Decide(*game, 100).left) ++turns;
  EXPECT_GT(turns, 10) << "the pilot went for the prey for a while";
  EXPECT_LT(turns, 200) << "and then gave up on it";
  EXPECT_FALSE(pilot.Decide(*game, 100).left) << "the prey given up on is left alone";

  // The prey is eaten and a new fish made in its very storage, at the same place: a fish the
  // pilot has never given up on.
  std::unique_ptr<ModelInstance>& slot = fishPopulation().fish[0];
  ModelInstance* storage = slot.release();
  const Transform placement = storage->transform;
  storage->~ModelInstance();
  new (storage) ModelInstance(&boxModel_, 0.0f, 0, placement, 0.0f, 1.0f);
  slot.reset(storage);
  EXPECT_TRUE(pilot.Decide(*game, 100).left);
}

TEST_F(GameTest, ThePilotDrivesOnlyThroughTheKeyTable) {
  StartPlaying();
  OnlyFishAt(-50, 0, -100);
  progress().player->invulnerableUpdates = 0;
  game->StartDemo(false);
  Run(1, 16);
  EXPECT_EQ(game->keys[vk::Left], 1);
  EXPECT_EQ(game->keys[vk::Right], 0);
  EXPECT_GT(game->yaw, 0.0f) << "the held key turned the player as a player's would";
}

TEST_F(GameTest, AKeyPressAtTheKeyboardHandsTheGameToThePlayer) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  StartPlaying();
  OnlyFishAt(-50, 0, -100);
  progress().player->invulnerableUpdates = 0;
  game->StartDemo(true, out);
  Run(1, 16);
  ASSERT_EQ(game->keys[vk::Left], 1);

  // The player presses the very key the pilot holds: a press, not a repeat.
  platform::Message press;
  press.type = platform::MessageType::KeyDown;
  press.wParam = vk::Left;
  game->WindowProc(press);
  EXPECT_FALSE(game->InDemo());
  EXPECT_EQ(game->keys[vk::Left], 1);
  platform::Message release = press;
  release.type = platform::MessageType::KeyUp;
  game->WindowProc(release);
  EXPECT_EQ(game->keys[vk::Left], 0);
  const float yaw = game->yaw;
  Run(10, 16);
  EXPECT_EQ(game->yaw, yaw) << "nobody steers now";
  const std::vector<std::string> lines = LinesOf(out);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "{\"demo\":\"handed over\",\"level\":1}");

  // Nor does anyone press Enter on the next screen.
  progress().levelFood = progress().levelTarget;
  Run(300, 16);
  ASSERT_NE(game->nextLevelScreen, nullptr);
  EXPECT_EQ(progress().levelNumber, 1);
  std::fclose(out);
}

TEST_F(GameTest, TheReportWritesALineOfFiguresPerLevelAndOneAtTheEndOfTheGame) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  StartPlaying();
  // Nothing moves: one fish in sight ahead, one out to the side, for 60 updates of 16 ms.
  game->speedFactor = 0.0f;
  OnlyFishAt(0, 0, -50);
  fishPopulation().fish.push_back(testsupport::PlaceFish(&boxModel_, 500, 0, 0));
  progress().fishEaten = 3;
  game->report = std::make_unique<DemoReport>(out);
  Run(60, 16);
  EXPECT_TRUE(LinesOf(out).empty()) << "the level is still on";
  progress().levelFood = progress().levelTarget;
  progress().timesHurt = 1;
  Run(1, 16);
  std::vector<std::string> lines = LinesOf(out);
  ASSERT_EQ(lines.size(), 1u);
  const std::optional<testsupport::Json> level = testsupport::ParseJson(lines[0]);
  ASSERT_TRUE(level) << lines[0];
  EXPECT_EQ((*level)["level"].number, 1);
  EXPECT_NEAR((*level)["seconds"].number, 0.96, 0.05);
  EXPECT_EQ((*level)["fishEaten"].number, 3);
  EXPECT_EQ((*level)["livesLost"].number, 1);
  EXPECT_EQ((*level)["meanInSight"].number, 1);
  EXPECT_EQ((*level)["leastInSight"].number, 1);
  EXPECT_NEAR((*level)["longestSparseSeconds"].number, 0.96, 0.05);
  EXPECT_EQ((*level)["meanPlayerShare"].number,
            std::round(game->renderer->camera().ScreenShare(*progress().player, game->WorldView()) * 1e4) /
                1e4);
  EXPECT_GT((*level)["meanPlayerShare"].number, 0.0);
  EXPECT_TRUE((*level)["cleared"].flag);

  // Level 2, the last, is lost with the last life.
  game->OnKeyDown(vk::Return);
  Run(20, 16);
  ASSERT_EQ(progress().levelNumber, 2);
  ASSERT_EQ(game->nextLevelScreen, nullptr);
  Run(5, 16);
  progress().lives = 0;
  Run(2, 16);
  lines = LinesOf(out);
  ASSERT_EQ(lines.size(), 3u);
  const std::optional<testsupport::Json> lost = testsupport::ParseJson(lines[1]);
  ASSERT_TRUE(lost) << lines[1];
  EXPECT_EQ((*lost)["level"].number, 2);
  EXPECT_FALSE((*lost)["cleared"].flag);
  EXPECT_EQ(lines[2].rfind("{\"game\":\"over\",\"levels\":2,\"lives\":0,", 0), 0u) << lines[2];
  std::fclose(out);
}

TEST_F(GameTest, AfterTheEndScreenThePilotStartsANewGameOnTheStartScreen) {
  game->StartDemo(false);
  Run(120, 16);
  ASSERT_EQ(game->startScreen, nullptr);
  progress().lives = 0;
  Run(DemoPilot::EndScreenMs / 16 - 1, 16);
  ASSERT_NE(game->gameOverScreen, nullptr);
  Run(2, 16);
  EXPECT_EQ(game->gameOverScreen, nullptr);
  ASSERT_NE(game->startScreen, nullptr);
  EXPECT_EQ(progress().levelNumber, 1);
  EXPECT_EQ(progress().lives, 3);
  EXPECT_EQ(progress().totalScore, 0.0f);
  EXPECT_TRUE(game->InDemo());
}

}  // namespace

namespace {

TEST_F(GameTest, PAndThePauseKeyPauseAndResumePlayButNotUnderAnyScreen) {
  for (const uint32_t key : {vk::Letter('P'), vk::Pause}) {
    game->OnKeyDown(key);
    EXPECT_FALSE(game->Paused()) << "under the start screen, key " << key;
  }
  StartPlaying();
  for (const uint32_t key : {vk::Letter('P'), vk::Pause}) {
    game->OnKeyDown(key);
    EXPECT_TRUE(game->Paused()) << key;
    EXPECT_TRUE(textOverlay()->pauseNoticeVisible);
    game->OnKeyDown(key);
    EXPECT_FALSE(game->Paused()) << key;
    EXPECT_FALSE(textOverlay()->pauseNoticeVisible);
  }

  progress().levelFood = progress().levelTarget;
  Frames(1);
  ASSERT_NE(game->nextLevelScreen, nullptr);
  game->OnKeyDown(vk::Letter('P'));
  EXPECT_FALSE(game->Paused()) << "under the next-level screen";
  game->OnKeyDown(vk::Return);
  Frames(40);
  ASSERT_EQ(game->nextLevelScreen, nullptr);

  for (uint32_t key : Guppex::LevelClearKeys) Hold(key);
  Frames(1);
  ASSERT_NE(game->victoryScreen, nullptr);
  game->OnKeyDown(vk::Pause);
  EXPECT_FALSE(game->Paused()) << "under the victory screen";
}

TEST_F(GameTest, PauseIsRefusedOnTheGameOverScreen) {
  StartPlaying();
  progress().lives = 0;
  progress().levelFood = 1000.0f;
  OnlyFishAt(30.0f, 0.0f, -100.0f);
  Run(1, 100);
  ASSERT_NE(game->gameOverScreen, nullptr);
  game->OnKeyDown(vk::Letter('P'));
  EXPECT_FALSE(game->Paused());
}

TEST_F(GameTest, PausedPlayResumesExactlyWhereItStopped) {
  StartPlaying();
  ModelInstance& fish = OnlyFishAt(30.0f, 0.0f, -100.0f);
  Hold(vk::Left);
  Run(2, 100);
  game->OnKeyDown(vk::Letter('P'));
  const float yaw = game->yaw;
  const float z = fish.transform.matrix[14];
  // The shell neither updates nor resumes the music while paused; keys still reach the game.
  game->OnKeyDown(vk::Function(3));
  game->OnKeyDown(vk::Return);
  EXPECT_TRUE(game->Paused());
  EXPECT_EQ(game->yaw, yaw);
  game->OnKeyDown(vk::Letter('P'));
  Run(1, 100);
  EXPECT_FLOAT_EQ(game->yaw, yaw + 10.0f) << "one update's turn further";
  EXPECT_NE(fish.transform.matrix[14], z);
}

TEST_F(GameTest, APausedFrameDarkensTheSceneUnderTheCentredPauseNotice) {
  testsupport::OffscreenTarget target(kWidth, kHeight);
  StartPlaying();
  fishPopulation().fish.clear();
  game->Draw();
  ASSERT_TRUE(testsupport::PixelNear(target.ReadPixel(kWidth - 5, 420), {0, 96, 128, 255}, 3));
  game->OnKeyDown(vk::Letter('P'));
  game->Draw();
  // The window has no alpha channel; only the colour counts.
  testsupport::Rgba veiled = target.ReadPixel(kWidth - 5, 420);
  veiled[3] = 255;
  EXPECT_TRUE(testsupport::PixelNear(veiled, {0, 48, 64, 255}, 3)) << "half as bright";
  // White letters in the two lines around the middle, spread evenly about the centre line.
  int left = kWidth, right = -1, lit = 0;
  for (int y = kHeight / 2 - 30; y < kHeight / 2 + 30; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const testsupport::Rgba pixel = target.ReadPixel(x, y);
      if (pixel[0] < 200 || pixel[1] < 200 || pixel[2] < 200) continue;
      ++lit;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  EXPECT_GT(lit, 40);
  EXPECT_NEAR(left + right, kWidth, 8) << "centred: " << left << " to " << right;
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The game heard through SDL's disk driver, with a jingle of its own loudness for each turn.
class TurnJingleTest : public GameTest {
 protected:
  using Runs = std::vector<std::pair<int16_t, size_t>>;
  static constexpr size_t kJingleFrames = 44100 / 10;

  void SetUp() override {
    disk_ = std::make_unique<testsupport::DiskAudio>((dir_.path() / "output.raw").string());
    for (const auto& [jingle, level] : kLevels)
      testsupport::WriteStereoWav(
          platform::NativePath(jingle->path),
          std::vector<testsupport::StereoFrame>(kJingleFrames, {level, level}));
    GameTest::SetUp();
  }

  void TearDown() override {
    GameTest::TearDown();
    disk_.reset();
  }

  // The loudness a jingle's samples are heard at, through the mixer's volume steps of 1/128.
  static int16_t LoudnessOf(const SoundEffect& jingle) {
    for (const auto& [kind, level] : kLevels)
      if (kind == &jingle) return static_cast<int16_t>(level * std::lround(jingle.volume * 128) / 128);
    return 0;
  }

  // Lets the mixer play on for twice a jingle's length, with updates halfway through: a jingle
  // started again by a later update would be heard for longer than its file lasts.
  void Listen() {
    ASSERT_TRUE(disk_->WaitForMore(kJingleFrames / 2));
    Frames(10);
    ASSERT_TRUE(disk_->WaitForMore(3 * 1024 + 2 * kJingleFrames));
  }

  // What was heard from output frame `from` on: each stretch of one loudness between silences,
  // as its loudness and its length in frames.
  Runs HeardSince(size_t from) const {
    const std::vector<testsupport::StereoFrame> frames = disk_->Frames();
    Runs runs;
    for (size_t i = from; i < frames.size(); ++i) {
      if (frames[i].left == 0) continue;
      if (runs.empty() || runs.back().first != frames[i].left || frames[i - 1].left == 0)
        runs.push_back({frames[i].left, 0});
      ++runs.back().second;
    }
    return runs;
  }

  static constexpr std::pair<const SoundEffect*, int16_t> kLevels[] = {
      {&LevelClearedJingle, 10000}, {&VictoryJingle, 20000}, {&GameOverJingle, 30000}};
  std::unique_ptr<testsupport::DiskAudio> disk_;
};

TEST_F(TurnJingleTest, ALevelClearedPlaysItsJingleOnceAndTheLastLevelTheVictoryJingle) {
  StartPlaying();
  size_t from = disk_->FrameCount();
  for (uint32_t key : Guppex::LevelClearKeys) Hold(key);
  Frames(1);
  ASSERT_NE(game->nextLevelScreen, nullptr);
  for (uint32_t key : Guppex::LevelClearKeys) Hold(key, false);
  Listen();
  EXPECT_EQ(HeardSince(from), (Runs{{LoudnessOf(LevelClearedJingle), kJingleFrames}}));

  game->OnKeyDown(vk::Return);
  Frames(40);
  ASSERT_EQ(progress().levelNumber, 2);
  from = disk_->FrameCount();
  for (uint32_t key : Guppex::LevelClearKeys) Hold(key);
  Frames(1);
  ASSERT_NE(game->victoryScreen, nullptr);
  Listen();
  EXPECT_EQ(HeardSince(from), (Runs{{LoudnessOf(VictoryJingle), kJingleFrames}}));
}

TEST_F(TurnJingleTest, LosingTheLastLifePlaysTheGameOverJingleOnce) {
  StartPlaying();
  const size_t from = disk_->FrameCount();
  progress().lives = 0;
  Frames(1);
  ASSERT_NE(game->gameOverScreen, nullptr);
  Listen();
  EXPECT_EQ(HeardSince(from), (Runs{{LoudnessOf(GameOverJingle), kJingleFrames}}));
}

}  // namespace

namespace {

TEST_F(GameTest, ASettingChangedIsWrittenAndTheNextGameStartsWithIt) {
  const testsupport::TempDir home;
  RestartKeepingSettingsIn(home);
  const RenderOptions defaults = game->renderer->options();
  game->OnKeyDown(vk::Function(3));
  game->OnKeyDown(vk::Function(5));  // linear between mipmaps to none
  game->OnKeyDown(vk::Letter('M'));
  EXPECT_EQ(textOverlay()->message, "Sound: muted");
  game->OnKeyDown(vk::OemMinus);
  EXPECT_EQ(textOverlay()->message, "Volume: 90 % (muted)");
  game->OnKeyDown(vk::Letter('I'));
  EXPECT_EQ(textOverlay()->message, "Pitch keys: Up climbs");
  EXPECT_EQ(MusicVolume(), 0.0f);
  EXPECT_EQ(EffectVolume(), 0.0f);

  RestartKeepingSettingsIn(home);
  const RenderOptions& options = game->renderer->options();
  EXPECT_TRUE(options.wireframe);
  EXPECT_EQ(options.mipmapQuality, 0);
  EXPECT_EQ(options.textureQuality, defaults.textureQuality);
  EXPECT_EQ(options.renderMode, defaults.renderMode);
  EXPECT_EQ(options.shadersEnabled, defaults.shadersEnabled);
  EXPECT_TRUE(game->playerSettings.muted);
  EXPECT_EQ(game->playerSettings.musicVolume, 90);
  EXPECT_TRUE(game->playerSettings.pitchInverted);
  EXPECT_EQ(MusicVolume(), 0.0f) << "still muted";
  game->OnKeyDown(vk::Letter('M'));
  EXPECT_EQ(textOverlay()->message, "Sound: on");
  EXPECT_FLOAT_EQ(MusicVolume(), 0.9f);
  EXPECT_FLOAT_EQ(EffectVolume(), 0.9f);

  // A state pressed back to its default is kept too, and what --option presses is not.
  game->OnKeyDown(vk::Function(3));
  RestartKeepingSettingsIn(home, {vk::Function(11)});
  EXPECT_FALSE(game->renderer->options().wireframe);
  EXPECT_EQ(game->renderer->options().shadersEnabled, !defaults.shadersEnabled);
  const SettingsStore store{platform::KeptFile(home.path().string(), "settings.xml")};
  const PlayerSettings kept = store.Load(nullptr);
  EXPECT_EQ(kept.renderOptions.at("F3"), "disabled");
  EXPECT_EQ(kept.renderOptions.count("F11"), 0u);
  EXPECT_FALSE(kept.muted);
}

// Where the window was made without samples, anti-aliasing starting off, F10 chooses it for the
// next start: the note says so and the kept state is the choice alone, which the next start
// reads (here, in a target with no samples to be had, it says so on standard error).
TEST_F(GameTest, AntiAliasingChosenForTheNextStartIsKeptAsItsState) {
  const testsupport::TempDir home;
  RestartKeepingSettingsIn(home);
  game->renderer->options().samplesLeftOut = true;
  game->OnKeyDown(vk::Function(10));
  EXPECT_EQ(textOverlay()->message, "Anti-aliasing: enabled (from the next start)");
  const SettingsStore store{platform::KeptFile(home.path().string(), "settings.xml")};
  EXPECT_EQ(store.Load(nullptr).renderOptions.at("F10"), "enabled");
  testing::internal::CaptureStderr();
  RestartKeepingSettingsIn(home);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "the kept setting F10 'enabled' is not to be had here"),
            std::string::npos);
  EXPECT_FALSE(game->renderer->options().antiAliasing);
}

TEST_F(GameTest, TheDemoNeitherReadsNorWritesTheKeptSettings) {
  const testsupport::TempDir home;
  PlayerSettings settings;
  settings.pitchInverted = true;
  const SettingsStore store{platform::KeptFile(home.path().string(), "settings.xml")};
  ASSERT_TRUE(store.Save(settings).written);
  const std::string before = store.file().Read(nullptr).value_or("");
  EndGame();
  testsupport::ResetGameState();
  game = testsupport::MakeOffscreenGame(kWidth, kHeight);
  game->settingsStore = std::make_unique<SettingsStore>(store);
  game->StartDemo(false);
  ASSERT_TRUE(game->Init());
  EXPECT_FALSE(game->playerSettings.pitchInverted) << "the pilot steers with the default keys";
  game->OnKeyDown(vk::Letter('M'));
  game->OnKeyDown(vk::Function(3));
  EXPECT_EQ(textOverlay()->message, "Wireframe: enabled");
  EXPECT_EQ(store.file().Read(nullptr).value_or(""), before);
}

TEST_F(GameTest, AKeptStateTheDriverLacksLeavesTheOptionAsItWas) {
  const testsupport::TempDir home;
  PlayerSettings settings;
  settings.renderOptions = {{"F6", "Warp Drive"}, {"F4", "Nearest Texel"}};
  const SettingsStore store{platform::KeptFile(home.path().string(), "settings.xml")};
  ASSERT_TRUE(store.Save(settings).written);
  const RenderMode mode = game->renderer->options().renderMode;
  RestartKeepingSettingsIn(home);
  EXPECT_EQ(game->renderer->options().renderMode, mode);
  EXPECT_EQ(game->renderer->options().textureQuality, 0);
}

TEST_F(GameTest, TheVolumeKeysStepByTenAndStopAtNoneAndFull) {
  struct Case {
    uint32_t key;
    int presses;
    int32_t volume;
  };
  const Case cases[] = {
      {vk::OemPlus, 1, 100},  {vk::OemMinus, 1, 90}, {vk::Subtract, 3, 60},
      {vk::OemMinus, 12, 0},  {vk::Add, 1, 10},      {vk::OemPlus, 15, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.presses);
    for (int i = 0; i < c.presses; ++i) game->OnKeyDown(c.key);
    EXPECT_EQ(game->playerSettings.musicVolume, c.volume);
    EXPECT_EQ(game->playerSettings.effectVolume, c.volume);
    EXPECT_FLOAT_EQ(MusicVolume(), c.volume / 100.0f);
    EXPECT_EQ(textOverlay()->message, "Volume: " + std::to_string(c.volume) + " %");
  }
  // Volumes set apart by hand step from their nearest tens.
  game->playerSettings.musicVolume = 34;
  game->playerSettings.effectVolume = 97;
  game->OnKeyDown(vk::OemPlus);
  EXPECT_EQ(textOverlay()->message, "Volume: music 40 %, effects 100 %");
}

TEST_F(GameTest, InvertedPitchKeysClimbWithUp) {
  StartPlaying();
  game->OnKeyDown(vk::Letter('I'));
  const struct {
    uint32_t key;
    float pitch;
  } cases[] = {{vk::Up, 10.0f}, {vk::Letter('W'), 10.0f}, {vk::Down, -10.0f}};
  for (const auto& c : cases) {
    game->pitch = 0.0f;
    Hold(c.key);
    Run(1, 100);
    Hold(c.key, false);
    EXPECT_FLOAT_EQ(game->pitch, c.pitch);
  }
  game->OnKeyDown(vk::Letter('I'));
  EXPECT_EQ(textOverlay()->message, "Pitch keys: Up dives");
  game->pitch = 0.0f;
  Hold(vk::Up);
  Run(1, 100);
  EXPECT_FLOAT_EQ(game->pitch, -10.0f);
}

TEST_F(GameTest, TheScoreTakesTheKeptPlayersName) {
  const testsupport::TempDir home;
  game->playerSettings.playerName = "Zo\xC3\xAB";
  KeepScoresIn(home);
  StartPlaying();
  ASSERT_NE(LoseWith(500.0f), nullptr);
  const ScoreTable table = game->scoreStore->Read(nullptr);
  ASSERT_EQ(table.entries.size(), 1u);
  EXPECT_EQ(table.entries[0].name, "Zo\xC3\xAB");
}

}  // namespace
