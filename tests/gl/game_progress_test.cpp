// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// Starting levels: the record's counters and lives, the sea floor, the music, the fish placed
// around the player and the player's own fish, from fish files, models and skins on disk.
#include "game/GameProgress.h"

#include "assets/ModelCache.h"
#include "assets/Texture.h"
#include "assets/TextureCache.h"
#include "audio/SoundPlayer.h"
#include "config/GameSettings.h"
#include "game/FishPopulation.h"
#include "geometry/Angles.h"
#include "platform/CalendarTime.h"
#include "platform/Random.h"
#include "render/OceanFloor.h"
#include "support/GameState.h"
#include "support/DiskAudio.h"
#include "support/GlContext.h"
#include "support/MessageBoxRecorder.h"
#include "support/ModelFixtures.h"
#include "support/TempDir.h"
#include "support/TextureFixtures.h"

#include "DdsWriter.h"
#include "FileWriter.h"
#include "ModelWriter.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A fish file over the square model and one DXT1 skin, or two, the second of another picture.
std::string FishXml(float size, float playerScale, bool secondSkin = false) {
  // Size, player scale and the second skin are the only parts that vary. The fixed fps of 12 and
  // speed of 40 are per second; the player test finds them again per millisecond, as 0.012 and
  // 0.04.
  return "<?xml version=\"1.0\"?>\n<fish>\n  <file>square.gpx</file>\n  <size>" +
         std::to_string(size) +
         "</size>\n  <standardScaleFactor>1.5</standardScaleFactor>\n  <playerScaleFactor>" +
         std::to_string(playerScale) +
         "</playerScaleFactor>\n  <randomScaleRange>0.25</randomScaleRange>\n  <fps>12</fps>\n"
         "  <speed>40</speed>\n  <skins><skin><standardtexture>skin.dds</standardtexture>"
         "<detailtexture>skin.dds</detailtexture><normalmap>skin.dds</normalmap></skin>" +
         std::string(secondSkin ? "<skin><standardtexture>other.dds</standardtexture>"
                                  "<detailtexture>other.dds</detailtexture>"
                                  "<normalmap>other.dds</normalmap></skin>"
                                : "") +
         "</skins>\n</fish>\n";
}

// Each test gets its own data folder and reset process-wide game state. startLevel takes the
// levels as raw pointers, so the fixture owns them and keeps them until TearDown has reset that
// state.
class GameProgressTest : public testsupport::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    testsupport::ResetGameState();
    Write("Models/square.gpx", writers::EncodeGpxf(testsupport::SquareMesh()));
    Write("Models/skin.dds", writers::EncodeDdsWithMips(testsupport::PatternImage(8, 8),
                                                        writers::DdsFormat::Dxt1));
    // At 4 x 4 instead of 8 x 8 this picture differs from skin.dds, so a test can tell which of
    // the player's two skins was taken.
    Write("Models/other.dds", writers::EncodeDdsWithMips(testsupport::PatternImage(4, 4),
                                                         writers::DdsFormat::Dxt1));
    std::filesystem::create_directories(dir.path() / "Textures");
    ASSERT_TRUE(testsupport::WritePicture((dir.path() / "Textures/sand.png").string(), 8, 8, 3));
    testsupport::WriteStereoWav((dir.path() / "Audio/music.wav").string(),
                                std::vector<testsupport::StereoFrame>(4410, {1000, -1000}));
    // The sizes matter as an order: prey 1 is below the player's 2 and shark 5 above it. A level
    // needs at least one fish smaller than the player to start.
    dir.Write("Models/player.xml", FishXml(2.0f, 0.75f, true));
    dir.Write("Models/prey.xml", FishXml(1.0f, 1.0f));
    dir.Write("Models/shark.xml", FishXml(5.0f, 1.0f));
    // The two levels differ in scale factor, sea height and fish count, so a value left over from
    // the first shows up after the second has started.
    first = MakeLevel(2.0f, 300.0f, 10);
    second = MakeLevel(4.0f, 500.0f, 6);
  }

  void TearDown() override {
    // The reverse of SetUp's order: the game state goes while what the base class set up still
    // stands.
    testsupport::ResetGameState();
    GlTest::TearDown();
  }

  // Every process-wide object a level start touches, back to its state before the first start;
  // fish and the player go before the caches that hold their models and skins.
  static std::unique_ptr<LevelDesc> MakeLevel(float scaleFactor, float oceanHeight, int fish) {
    auto level = std::make_unique<LevelDesc>();
    // Fish files are named without a folder, and the loader's error texts show them looked up
    // under Models. The music path below carries its folder itself.
    level->player = "player.xml";
    level->fishes = {"prey.xml", "shark.xml"};
    level->oceanHeight = oceanHeight;
    level->maxFeed = 2000.0f;
    level->scaleFactor = scaleFactor;
    level->maxVisisbleFishes = fish;
    level->foodRatio = 0.6f;
    level->backgroundmusic = "Audio\\music.wav";
    return level;
  }

  void Write(const std::string& relative, const std::vector<uint8_t>& bytes) {
    // A fatal assertion leaves only this helper, so SetUp runs on to its end; googletest then
    // skips the test body because a fatal failure was recorded.
    ASSERT_TRUE(writers::WriteBytes((dir.path() / relative).string(), bytes));
  }

  // Members are destroyed in reverse order, so the folder, declared first, outlasts the others.
  testsupport::TempDir dir{true};
  // SDL's dummy driver accepts audio without a sound card, so music can be opened and checked on a
  // machine that has none.
  testsupport::ScopedEnvironment audioDriver{"SDL_AUDIODRIVER", "dummy"};
  testsupport::MessageBoxRecorder boxes;
  std::unique_ptr<LevelDesc> first;
  std::unique_ptr<LevelDesc> second;
};

TEST_F(GameProgressTest, FreshRecordHasTwoLivesAndNothingElse) {
  const GameProgress& progress = gameProgress();
  EXPECT_EQ(progress.level, nullptr);
  EXPECT_EQ(progress.levelNumber, 0);
  // One fewer than play begins with: each level start adds a life, the first one included.
  EXPECT_EQ(progress.lives, 2);
  EXPECT_EQ(progress.totalScore, 0.0f);
  EXPECT_EQ(progress.player, nullptr);
  EXPECT_FALSE(progress.floorReady);
  EXPECT_EQ(&gameProgress(), &progress);
}

TEST_F(GameProgressTest, FirstLevelStartSetsUpCountersFloorMusicAndFish) {
  GameProgress& progress = gameProgress();
  // Values other than zero, so that the zeros expected below prove a reset and not merely an
  // untouched record.
  progress.levelFood = 5.0f;
  progress.levelScore = 6.0f;
  progress.fishEaten = 7;
  progress.timesHurt = 8;
  progress.extraTally = 9;
  // The clock has to be fixed before the start, which reads it for levelStartTime.
  platform::FixCalendarSeconds(1234567890);
  startLevel(first.get(), progress);
  EXPECT_EQ(progress.level, first.get());
  EXPECT_EQ(progress.levelNumber, 1);
  EXPECT_EQ(progress.lives, 3);
  // Taken from the level's maxFeed.
  EXPECT_EQ(progress.levelTarget, 2000.0f);
  EXPECT_EQ(progress.levelFood, 0.0f);
  EXPECT_EQ(progress.levelScore, 0.0f);
  EXPECT_EQ(progress.fishEaten, 0);
  EXPECT_EQ(progress.timesHurt, 0);
  EXPECT_EQ(progress.extraTally, 0);
  EXPECT_EQ(progress.levelStartTime, 1234567890);

  ASSERT_TRUE(progress.floorReady);
  const OceanFloor* floor = oceanFloor();
  ASSERT_NE(floor, nullptr);
  // Half of 750 over the level's scale factor of 2, which is 375; the texture repeat comes to 20 /
  // 4 = 5.
  EXPECT_FLOAT_EQ(floor->halfSize, 750.0f / 2.0f);
  EXPECT_FLOAT_EQ(floor->textureRepeat, 20.0f / (2.0f * 2.0f));
  // Half of the 300-unit sea height, so the player begins midway between floor and surface.
  EXPECT_FLOAT_EQ(floor->depth, 150.0f);
  ASSERT_NE(floor->sand, nullptr);
  EXPECT_NE(floor->sand->textureId, 0u);

  EXPECT_TRUE(GetSoundPlayer().HasMusic());
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ(fishPopulation().fish.size(), 10u);
  EXPECT_EQ(fishPopulation().kinds.size(), 2u);
}

TEST_F(GameProgressTest, EachLevelStartSeedsItsFishWithItsStartTime) {
  // Elements 12 to 14 of the matrix are the translation, so this lists the fish positions in
  // population order for exact comparison.
  const auto placements = [] {
    std::vector<std::array<float, 3>> placed;
    for (const std::unique_ptr<ModelInstance>& fish : fishPopulation().fish)
      placed.push_back({fish->transform.matrix[12], fish->transform.matrix[13],
                        fish->transform.matrix[14]});
    return placed;
  };
  platform::FixCalendarSeconds(1700000000);
  startLevel(first.get(), gameProgress());
  const std::vector<std::array<float, 3>> placed = placements();
  ASSERT_FALSE(placed.empty());

  // Without a new seed at the level start, this extra draw would shift the sequence and the second
  // placement would differ from the first.
  platform::Rand();  // the sequence moves on during play
  startLevel(first.get(), gameProgress());
  EXPECT_EQ(placements(), placed) << "the same start time places the same fish";

  // One second later is already another seed.
  platform::FixCalendarSeconds(1700000001);
  startLevel(first.get(), gameProgress());
  EXPECT_NE(placements(), placed);
}

TEST_F(GameProgressTest, PlayerFishIsProtectedTurnedAndDrawnAtItsPlayerScale) {
  startLevel(first.get(), gameProgress());
  const ModelInstance* player = gameProgress().player.get();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->invulnerableUpdates, 250);
  EXPECT_EQ(player->size, 2.0f);
  // The file's playerScaleFactor as it stands; neither its standard factor of 1.5 nor its random
  // range of 0.25 enters into it.
  EXPECT_FLOAT_EQ(player->transform.scale, 0.75f);
  EXPECT_FLOAT_EQ(player->framesPerMs, 0.012f);
  EXPECT_FLOAT_EQ(player->speed, 0.04f);
  // Half a turn about the vertical axis, at the origin.
  EXPECT_FLOAT_EQ(player->transform.rotation.y, std::sin(Pi / 2.0f));
  // The quaternion's w is the cosine of half the angle, here cos(Pi / 2), which in floating point
  // is only nearly zero; hence the tolerance.
  EXPECT_NEAR(player->transform.rotation.w, 0.0f, 1e-6f);
  for (int element = 12; element < 15; ++element)
    EXPECT_EQ(player->transform.matrix[element], 0.0f);
  // The first of its two skins.
  Texture* skin = GetDdsTexture("Models\\skin.dds");
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(player->texture, skin->textureId);
  // The kind record goes once the fish is built; its model stays cached.
  EXPECT_EQ(first->playerKind, nullptr);
  EXPECT_EQ(player->model, GetGpxModel("Models\\square.gpx"));
}

TEST_F(GameProgressTest, FirstFishLieOnTheFirstPlacementRing) {
  startLevel(first.get(), gameProgress());
  FishPopulation& population = fishPopulation();
  for (std::size_t index = 0; index < population.fish.size(); ++index) {
    const float* m = population.fish[index]->transform.matrix;
    // Distance is measured in the horizontal plane alone: from 100 up to 250 units. Height is
    // checked separately and lies from -100 up to 100, 50 units clear of both the floor and the
    // surface at 150.
    const float distance = std::hypot(m[12], m[14]);
    EXPECT_GE(distance, 200.0f / 2.0f);
    EXPECT_LT(distance, 500.0f / 2.0f);
    EXPECT_GE(m[13], 50.0f - 150.0f);
    EXPECT_LT(m[13], 150.0f - 50.0f);
  }
}

TEST_F(GameProgressTest, SecondLevelStartKeepsTheScoreAddsALifeAndShrinksTheFloorAgain) {
  GameProgress& progress = gameProgress();
  startLevel(first.get(), progress);
  progress.totalScore = 1234.0f;
  // Setting 1 here makes the 2 expected below show an added life, not a fixed number handed out
  // per level.
  progress.lives = 1;
  // Marks on the first level's fish, which the new ones must not carry.
  progress.player->turnTime = 1234;
  for (std::size_t index = 0; index < fishPopulation().fish.size(); ++index)
    fishPopulation().fish[index]->turnTime = 1234;
  // A depth changed during play must give way to half of the new level's height, 500 / 2 = 250.
  oceanFloor()->depth = 20.0f;
  startLevel(second.get(), progress);
  EXPECT_EQ(progress.levelNumber, 2);
  EXPECT_EQ(progress.level, second.get());
  EXPECT_EQ(progress.totalScore, 1234.0f);
  EXPECT_EQ(progress.lives, 2);
  const OceanFloor* floor = oceanFloor();
  EXPECT_FLOAT_EQ(floor->depth, 250.0f);
  // The scale factors multiply from level to level: 750 / (2 * 4) = 93.75. Starting the floor
  // afresh would give 750 / 4 instead.
  EXPECT_FLOAT_EQ(floor->halfSize, 750.0f / (2.0f * 4.0f));
  EXPECT_FLOAT_EQ(floor->textureRepeat, 20.0f / (2.0f * 2.0f * 4.0f));
  // Equal to the repeat over the floor's full width, 1.25 / 187.5. The first level's 5 / 750 gives
  // the same figure, so the sand keeps its density while the floor shrinks.
  EXPECT_FLOAT_EQ(floor->textureUnitsPerWorldUnit, 10.0f / 1500.0f);
  // The new population replaces the old ten fish and does not add to them.
  EXPECT_EQ(fishPopulation().fish.size(), 6u);
  for (std::size_t index = 0; index < fishPopulation().fish.size(); ++index)
    EXPECT_EQ(fishPopulation().fish[index]->turnTime, 0);
  ASSERT_NE(progress.player, nullptr);
  EXPECT_EQ(progress.player->turnTime, 0);
  EXPECT_EQ(progress.player->invulnerableUpdates, 250);
}

TEST_F(GameProgressTest, LevelWithoutFishStartsEmpty) {
  // The limit counts only the surrounding fish; the player's own is built regardless.
  first->maxVisisbleFishes = 0;
  startLevel(first.get(), gameProgress());
  EXPECT_EQ(fishPopulation().fish.size(), 0u);
  EXPECT_NE(gameProgress().player, nullptr);
}

TEST_F(GameProgressTest, MissingMusicIsShownAndTheLevelStartsAnyway) {
  first->backgroundmusic = "Audio\\none.ogg";
  startLevel(first.get(), gameProgress());
  // Exactly one box: the failure is reported once and the start carries on to place the fish.
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Could not open stream for playing.");
  EXPECT_EQ(fishPopulation().fish.size(), 10u);
}

TEST_F(GameProgressTest, NoLevelIsRefusedAndChangesNothing) {
  try {
    startLevel(nullptr, gameProgress());
    // Reached only when startLevel returns normally, which would otherwise let the test pass
    // without checking the text.
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Level is null.");
  }
  // The refusal comes before any change, so the record still holds its fresh values and neither
  // floor nor population exists.
  EXPECT_EQ(gameProgress().levelNumber, 0);
  EXPECT_EQ(gameProgress().lives, 2);
  EXPECT_EQ(oceanFloor(), nullptr);
  EXPECT_FALSE(hasFishPopulation());
}

TEST_F(GameProgressTest, LevelOfOnlyLargerFishCanNeverBeFinished) {
  first->fishes = {"shark.xml"};
  try {
    startLevel(first.get(), gameProgress());
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(),
                 "No eatable fishes in level configuration. Can't process: level can never be "
                 "finished.");
  }
  // The start fails before a single fish has been placed.
  EXPECT_EQ(fishPopulation().fish.size(), 0u);
}

TEST_F(GameProgressTest, APlayerFishThatDoesNotLoadNamesTheFileThatFailedAndWhy) {
  std::string noModel = FishXml(2.0f, 0.75f);
  // The 10 is the length of "square.gpx", so the whole name is swapped and the rest of the file
  // stays valid.
  noModel.replace(noModel.find("square.gpx"), 10, "gone.gpx");
  dir.Write("Models/nomodel.xml", noModel);
  struct Case {
    const char* player;
    const char* text;
  };
  // Each text has two lines: the fish file that was asked for, then the cause. In the second case
  // that file opens and the cause lies one step further, in its model.
  const Case cases[] = {
      {"nobody.xml",
       "The player's fish could not be loaded from Models\\nobody.xml.\n"
       "Models\\nobody.xml could not be opened: file not found."},
      {"nomodel.xml",
       "The player's fish could not be loaded from Models\\nomodel.xml.\n"
       "Models\\nomodel.xml: its model Models\\gone.gpx could not be opened."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player);
    first->player = c.player;
    try {
      startLevel(first.get(), gameProgress());
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), c.text);
    }
    // A failed start must leave no half-built player behind; the next case runs on the same
    // record.
    EXPECT_EQ(gameProgress().player, nullptr);
  }
}

}  // namespace
