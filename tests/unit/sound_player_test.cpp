// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The sound player heard through SDL's disk audio driver: music streams from its start and
// loops, a new music replaces the old, a pause remembers where the music was and a resume plays
// on from there, an effect cuts off the one before it and plays once at its volume, the bite is
// chosen by one random draw, a jingle plays once like an effect, and missing files or a missing
// device show their box and leave the game silent but running (a missing jingle is one line on
// standard error instead).
#include "audio/SoundPlayer.h"
#include "platform/FileSystem.h"
#include "platform/Random.h"
#include "support/DiskAudio.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using testsupport::StereoFrame;

constexpr size_t kRate = 44100;         // frames per second of the fixtures and the output
constexpr size_t kMusicFrames = kRate;  // one second of music
constexpr size_t kLongFrames = 10 * kRate;
// Output written after this many frames beyond a call surely reflects the call: one buffer
// may sit unwritten in the file's buffer and one may be mixing while the call is made.
constexpr size_t kSettle = 3 * 1024;
const std::string kStreamError = "Could not open stream for playing.";

// Fixture music marks every frame with its own index, so the output tells which frame of which
// music was playing: frame n is (1 + n % 16384, 1 + n / 16384), negated for the second music.
constexpr int kIndexSplit = 16384;

std::vector<StereoFrame> IndexedMusic(int sign, size_t length = kMusicFrames) {
  std::vector<StereoFrame> frames(length);
  for (size_t n = 0; n < frames.size(); ++n) {
    frames[n] = {static_cast<int16_t>(sign * (1 + static_cast<int>(n) % kIndexSplit)),
                 static_cast<int16_t>(sign * (1 + static_cast<int>(n) / kIndexSplit))};
  }
  return frames;
}

std::vector<StereoFrame> Constant(int16_t value, size_t frames) {
  return std::vector<StereoFrame>(frames, StereoFrame{value, value});
}

// What one output frame is: silence, frame `index` of the first (sign 1) or second (sign -1)
// music, or something else.
struct Heard {
  bool silent = false;
  int sign = 0;
  long index = -1;
};

Heard Identify(const StereoFrame& frame) {
  if (frame.left == 0 && frame.right == 0) return {true, 0, -1};
  const int sign = frame.left > 0 ? 1 : -1;
  const long low = sign * frame.left - 1;
  const long high = sign * frame.right - 1;
  if (low < 0 || high < 0 || low >= kIndexSplit) return {};
  return {false, sign, low + high * kIndexSplit};
}

// True when every frame from `from` on is silence.
bool SilentFrom(const std::vector<StereoFrame>& frames, size_t from) {
  for (size_t i = from; i < frames.size(); ++i) {
    if (frames[i].left != 0 || frames[i].right != 0) return false;
  }
  return true;
}

// Index of the first frame at or after `from` that is not silence.
std::optional<size_t> FirstSound(const std::vector<StereoFrame>& frames, size_t from) {
  for (size_t i = from; i < frames.size(); ++i) {
    if (frames[i].left != 0 || frames[i].right != 0) return i;
  }
  return std::nullopt;
}

// Checks that music of `sign` plays on frame by frame from `start` to the end of the output,
// wrapping from its last frame to its first; returns how often it wrapped.
int CheckPlaysOn(const std::vector<StereoFrame>& frames, size_t start, int sign) {
  int wraps = 0;
  long previous = Identify(frames[start]).index;
  for (size_t i = start + 1; i < frames.size(); ++i) {
    const Heard heard = Identify(frames[i]);
    const long expected = previous + 1 == static_cast<long>(kMusicFrames) ? 0 : previous + 1;
    if (heard.sign != sign || heard.index != expected) {
      ADD_FAILURE() << "output frame " << i << " is music " << heard.sign << " frame "
                    << heard.index << ", expected music " << sign << " frame " << expected;
      return wraps;
    }
    wraps += expected == 0 ? 1 : 0;
    previous = heard.index;
  }
  return wraps;
}

class SoundPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSoundPlayer();
    testsupport::WriteStereoWav("Audio/music.wav", IndexedMusic(1));
    testsupport::WriteStereoWav("Audio/other.wav", IndexedMusic(-1));
    // Ten seconds, so that a busy machine stalling the test never lets it end by itself.
    testsupport::WriteStereoWav("Audio/long.wav", Constant(8000, kLongFrames));
    testsupport::WriteStereoWav("Audio/short.wav", Constant(16000, kRate / 10));
    testsupport::WriteStereoWav("Audio/bite1.wav", Constant(10000, kRate / 10));
    testsupport::WriteStereoWav("Audio/bite2.wav", Constant(20000, kRate / 10));
    testsupport::WriteStereoWav("Audio/bite3.wav", Constant(30000, kRate / 10));
    dir.Write("Audio/noise.ogg", "not a sound at all");
  }
  void TearDown() override {
    ResetSoundPlayer();
    SetSoundVolumes(1.0f, 1.0f);
  }

  // Routes the output to the disk and opens the player's device.
  SoundPlayer& Open(int delayMs = 1) {
    disk = std::make_unique<testsupport::DiskAudio>((dir.path() / "output.raw").string(),
                                                    delayMs);
    SoundPlayer& player = GetSoundPlayer();
    EXPECT_TRUE(player.HasDevice());
    return player;
  }

  // Lets the output run on for `frames` beyond everything a call just changed.
  void Play(size_t frames) { ASSERT_TRUE(disk->WaitForMore(kSettle + frames)); }

  testsupport::TempDir dir{true};
  testsupport::MessageBoxRecorder boxes;
  std::unique_ptr<testsupport::DiskAudio> disk;
};

TEST_F(SoundPlayerTest, MusicPlaysFromItsStartAndLoops) {
  SoundPlayer& player = Open();
  player.PlayMusic("Audio\\music.wav");
  Play(kMusicFrames * 5 / 2);

  const std::vector<StereoFrame> frames = disk->Frames();
  const std::optional<size_t> start = FirstSound(frames, 0);
  ASSERT_TRUE(start);
  EXPECT_EQ(Identify(frames[*start]).index, 0);
  EXPECT_GE(CheckPlaysOn(frames, *start, 1), 2);
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(SoundPlayerTest, NewMusicStopsTheOldAndStartsFromItsBeginning) {
  SoundPlayer& player = Open();
  player.PlayMusic("Audio/music.wav");
  Play(kRate / 4);
  const size_t change = disk->FrameCount();
  player.PlayMusic("Audio/other.wav");
  Play(kMusicFrames * 3 / 2);

  const std::vector<StereoFrame> frames = disk->Frames();
  size_t first = change;
  while (first < frames.size() && Identify(frames[first]).sign != -1) ++first;
  ASSERT_LT(first, frames.size());
  EXPECT_EQ(Identify(frames[first]).index, 0);
  CheckPlaysOn(frames, first, -1);
}

TEST_F(SoundPlayerTest, PauseRemembersThePositionAndResumePlaysOnFromThereStillLooping) {
  // Buffers 10 ms apart: the output cannot run on far past the wait while a busy machine holds
  // the test back, so the pause comes before the music's end.
  SoundPlayer& player = Open(10);
  player.PlayMusic("Audio\\music.wav");
  Play(kRate * 2 / 5);
  PauseGameMusic();
  const int32_t saved = player.SavedPosition();
  EXPECT_GT(saved, 300);
  EXPECT_LT(saved, 1000);
  EXPECT_TRUE(player.HasMusic());
  const size_t paused = disk->FrameCount();
  Play(kRate / 5);
  const size_t resumed = disk->FrameCount();
  ResumeGameMusic();
  EXPECT_EQ(player.SavedPosition(), 0);
  Play(kMusicFrames * 3 / 2);

  const std::vector<StereoFrame> frames = disk->Frames();
  ASSERT_TRUE(SilentFrom(std::vector<StereoFrame>(frames.begin(), frames.begin() + resumed),
                         paused + kSettle));
  long lastHeard = -1;
  for (size_t i = 0; i < paused + kSettle; ++i) {
    if (!Identify(frames[i]).silent) lastHeard = Identify(frames[i]).index;
  }
  const std::optional<size_t> again = FirstSound(frames, paused + kSettle);
  ASSERT_TRUE(again);
  EXPECT_EQ(Identify(frames[*again]).index, lastHeard + 1);
  // The remembered position is where decoding had got to, a little ahead of what was heard.
  EXPECT_GE(saved, lastHeard * 1000 / static_cast<long>(kRate));
  EXPECT_GE(CheckPlaysOn(frames, *again, 1), 1);
}

TEST_F(SoundPlayerTest, MusicPausedRightAtItsStartStaysSilentUntilTheNextMusic) {
  // A long delay holds the output still between two buffers, so nothing of the music is mixed
  // between its start and the pause.
  SoundPlayer& player = Open(400);
  ASSERT_TRUE(disk->WaitForMore(1));
  player.PlayMusic("Audio\\music.wav");
  player.PauseMusic();
  EXPECT_EQ(player.SavedPosition(), 0);
  player.ResumeMusic();
  ASSERT_TRUE(disk->WaitForMore(2 * 1024));

  EXPECT_TRUE(SilentFrom(disk->Frames(), 0));
  EXPECT_TRUE(player.HasMusic());
}

TEST_F(SoundPlayerTest, NewMusicAfterAPausePlaysFromItsStart) {
  SoundPlayer& player = Open();
  player.PlayMusic("Audio\\music.wav");
  Play(kRate / 4);
  player.PauseMusic();
  Play(kRate / 10);
  const size_t paused = disk->FrameCount();
  player.PlayMusic("Audio\\other.wav");
  Play(kRate / 4);

  const std::vector<StereoFrame> frames = disk->Frames();
  const std::optional<size_t> start = FirstSound(frames, paused);
  ASSERT_TRUE(start);
  EXPECT_EQ(Identify(frames[*start]).sign, -1);
  EXPECT_EQ(Identify(frames[*start]).index, 0);
  CheckPlaysOn(frames, *start, -1);
}

TEST_F(SoundPlayerTest, AfterStopMusicPauseAndResumeLeaveTheGameSilent) {
  SoundPlayer& player = Open();
  player.ResumeMusic();
  player.PlayMusic("Audio\\music.wav");
  Play(kRate / 4);
  player.StopMusic();
  EXPECT_FALSE(player.HasMusic());
  const size_t stopped = disk->FrameCount();
  player.PauseMusic();
  EXPECT_EQ(player.SavedPosition(), 0);
  player.ResumeMusic();
  Play(kRate / 4);

  const std::vector<StereoFrame> frames = disk->Frames();
  const std::optional<size_t> start = FirstSound(frames, 0);
  ASSERT_TRUE(start);
  EXPECT_EQ(Identify(frames[*start]).index, 0);
  EXPECT_TRUE(SilentFrom(frames, stopped + kSettle));
}

TEST_F(SoundPlayerTest, StopMusicKeepsARememberedPosition) {
  // Music too long to come round to its start again, however long a busy machine holds the
  // test back, mixed with 10 ms between buffers: the pause never finds it at position 0.
  testsupport::WriteStereoWav("Audio/long-music.wav", IndexedMusic(1, kLongFrames));
  SoundPlayer& player = Open(10);
  player.PlayMusic("Audio\\long-music.wav");
  Play(kRate / 4);
  player.PauseMusic();
  const int32_t saved = player.SavedPosition();
  ASSERT_GT(saved, 0);
  player.StopMusic();
  player.ResumeMusic();
  EXPECT_EQ(player.SavedPosition(), saved);
  EXPECT_FALSE(player.HasMusic());
}

TEST_F(SoundPlayerTest, ANewEffectCutsOffThePreviousOneAndPlaysOnce) {
  SoundPlayer& player = Open();
  player.PlayEffect("Audio\\long.wav", 1.0f);
  Play(kRate / 10);
  player.PlayEffect("Audio\\short.wav", 1.0f);
  Play(kRate / 2);

  const std::vector<StereoFrame> frames = disk->Frames();
  size_t i = 0;
  while (i < frames.size() && frames[i].left == 0) ++i;
  size_t longFrames = 0;
  for (; i < frames.size() && frames[i].left == 8000; ++i) ++longFrames;
  EXPECT_GT(longFrames, kRate / 10);
  EXPECT_LT(longFrames, kLongFrames) << "the long effect was cut off";
  // The device may mix silence while the new file loads.
  while (i < frames.size() && frames[i].left == 0) ++i;
  size_t shortFrames = 0;
  for (; i < frames.size() && frames[i].left == 16000; ++i) ++shortFrames;
  EXPECT_EQ(shortFrames, kRate / 10);
  EXPECT_TRUE(SilentFrom(frames, i));
  EXPECT_TRUE(boxes.boxes().empty());
}

struct VolumeCase {
  float volume;
  int16_t heard;  // the short effect's 16000 at that volume
};

class EffectVolumeTest : public SoundPlayerTest, public ::testing::WithParamInterface<VolumeCase> {
};

TEST_P(EffectVolumeTest, VolumeScalesTheEffectAndIsHeldBetweenSilenceAndFull) {
  SoundPlayer& player = Open();
  player.PlayEffect("Audio\\short.wav", GetParam().volume);
  Play(kRate / 5);

  const std::vector<StereoFrame> frames = disk->Frames();
  const std::optional<size_t> start = FirstSound(frames, 0);
  if (GetParam().heard == 0) {
    EXPECT_FALSE(start);
    return;
  }
  ASSERT_TRUE(start);
  EXPECT_NEAR(frames[*start].left, GetParam().heard, 2);
}

INSTANTIATE_TEST_SUITE_P(Volumes, EffectVolumeTest,
                         ::testing::Values(VolumeCase{1.0f, 16000}, VolumeCase{0.5f, 8000},
                                           VolumeCase{0.0f, 0}, VolumeCase{-0.5f, 0},
                                           VolumeCase{2.0f, 16000}));

// The player's volumes: the effect's own volume times the effect volume, the music at the
// music volume, and both at none while muted, the playing music falling silent at once.
TEST_F(SoundPlayerTest, ThePlayersVolumesScaleTheEffectsAndTheMusic) {
  SoundPlayer& player = Open();
  SetSoundVolumes(0.5f, 0.25f);
  player.PlayEffect("Audio/short.wav", 1.0f);
  Play(kRate / 5);
  std::vector<StereoFrame> frames = disk->Frames();
  std::optional<size_t> start = FirstSound(frames, 0);
  ASSERT_TRUE(start);
  EXPECT_NEAR(frames[*start].left, 4000, 2);

  const size_t musicFrom = disk->FrameCount();
  player.PlayMusic("Audio/long.wav");
  Play(kRate / 5);
  frames = disk->Frames();
  start = FirstSound(frames, musicFrom);
  ASSERT_TRUE(start);
  EXPECT_NEAR(frames[*start + 100].left, 4000, 40);

  SetSoundVolumes(0.0f, 0.0f);
  const size_t muted = disk->FrameCount();
  Play(kRate / 5);
  EXPECT_TRUE(SilentFrom(disk->Frames(), muted + kSettle));
  SetSoundVolumes(1.0f, 1.0f);
}

// A fixed seed gives a known first draw; the draws at the edges of the thirds pick the bites.
struct BiteCase {
  uint32_t seed;
  int draw;      // the first number the seed yields
  int16_t heard;  // the bite's sample at its volume: 10000, 20000 at 0.3 and 30000 at 0.5
};

class BiteSoundTest : public SoundPlayerTest, public ::testing::WithParamInterface<BiteCase> {};

TEST_P(BiteSoundTest, OneDrawPicksTheBiteByThirdsAndItsVolume) {
  SoundPlayer& player = Open();
  platform::Srand(GetParam().seed);
  player.PlayBiteSound();
  const int next = platform::Rand();
  Play(kRate / 5);

  const std::vector<StereoFrame> frames = disk->Frames();
  const std::optional<size_t> start = FirstSound(frames, 0);
  ASSERT_TRUE(start);
  EXPECT_NEAR(frames[*start].left, GetParam().heard, 2);
  platform::Srand(GetParam().seed);
  EXPECT_EQ(platform::Rand(), GetParam().draw);
  EXPECT_EQ(platform::Rand(), next) << "the bite takes exactly one number";
}

INSTANTIATE_TEST_SUITE_P(Draws, BiteSoundTest,
                         ::testing::Values(BiteCase{20057, 0, 2968}, BiteCase{3333, 10922, 2968},
                                           BiteCase{23402, 10923, 5937},
                                           BiteCase{36781, 21845, 5937},
                                           BiteCase{6678, 21846, 15000},
                                           BiteCase{30091, 32767, 15000}));

TEST_F(SoundPlayerTest, MusicThatCannotBeOpenedShowsItsBoxAndLeavesSilence) {
  SoundPlayer& player = Open();
  player.PlayMusic("Audio\\music.wav");
  Play(kRate / 4);
  // Each file that fails shows its box once, however often it is played.
  for (const char* path : {"Audio\\missing.ogg", "Audio\\noise.ogg", "Audio\\missing.ogg"}) {
    player.PlayMusic(path);
    EXPECT_FALSE(player.HasMusic()) << path;
  }
  const size_t failed = disk->FrameCount();
  player.PauseMusic();
  player.ResumeMusic();
  Play(kRate / 4);

  ASSERT_EQ(boxes.boxes().size(), 2u);
  for (const testsupport::RecordedBox& box : boxes.boxes()) {
    EXPECT_EQ(box.caption, "Guppex");
    EXPECT_EQ(box.text, kStreamError);
    EXPECT_EQ(box.icon, platform::BoxIcon::Error);
  }
  EXPECT_TRUE(SilentFrom(disk->Frames(), failed + kSettle));
}

TEST_F(SoundPlayerTest, AnEffectThatCannotBeOpenedShowsAnUncaptionedBoxAndCutsTheOldOneOff) {
  SoundPlayer& player = Open();
  player.PlayEffect("Audio\\long.wav", 1.0f);
  Play(kRate / 10);
  player.PlayEffect("Audio\\missing.wav", 1.0f);
  const size_t failed = disk->FrameCount();
  Play(kRate / 4);

  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "");
  EXPECT_EQ(boxes.boxes()[0].text, kStreamError);
  EXPECT_EQ(boxes.boxes()[0].icon, platform::BoxIcon::Error);
  EXPECT_TRUE(SilentFrom(disk->Frames(), failed + kSettle));
}

// Every sound file that cannot be used, as music and as an effect: its box, nothing held, and
// a line on standard error naming the file and the reason, the first time only (a bite plays
// many times a minute); a FIFO or a device never blocks the game, and a file above the limit is
// not read.
TEST_F(SoundPlayerTest, AnUnusableSoundFileIsNamedWithItsReasonOnStandardError) {
  ASSERT_EQ(mkfifo((dir.path() / "Audio/pipe.ogg").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir.path() / "Audio/zero.wav");
  const std::string huge = dir.Write("Audio/huge.wav", "RIFF");
  std::filesystem::resize_file(huge, platform::kMusicFileLimit.bytes + 1);
  struct UnusableCase {
    const char* path;
    std::string reason;
  };
  const UnusableCase cases[] = {
      {"Audio\\missing.ogg", "No such file or directory"},
      {"Audio\\pipe.ogg", "it is a FIFO, not a regular file"},
      {"Audio\\zero.wav", "it is a character device, not a regular file"},
      {"Audio\\huge.wav", "it is larger than "},
      {"Audio\\noise.ogg", ""},  // the mixer's own words
  };
  for (const bool music : {true, false}) {
    SCOPED_TRACE(music ? "music" : "effect");
    ResetSoundPlayer();
    disk.reset();  // its environment goes before the next one's is set
    SoundPlayer& player = Open();
    for (const UnusableCase& row : cases) {
      SCOPED_TRACE(row.path);
      const size_t before = boxes.boxes().size();
      testing::internal::CaptureStderr();
      for (int play = 0; play < 3; ++play) {
        if (music) {
          player.PlayMusic(row.path);
          EXPECT_FALSE(player.HasMusic());
        } else {
          player.PlayEffect(row.path, 1.0f);
        }
      }
      const std::string errors = testing::internal::GetCapturedStderr();
      ASSERT_EQ(boxes.boxes().size(), before + 1);
      EXPECT_EQ(boxes.boxes().back().caption, music ? "Guppex" : "");
      EXPECT_EQ(boxes.boxes().back().text, kStreamError);
      const std::string start = std::string("guppex: ") + row.path + ": " + row.reason;
      EXPECT_EQ(errors.rfind(start, 0), 0u) << errors;
      EXPECT_GT(errors.size(), start.size() + 1) << errors;
      EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 2) << "its line and the box's";
    }
  }
}

// No sound card: the device's box and its line once, then a silent game, without a box or a line
// at every music, bite or scream.
TEST_F(SoundPlayerTest, WithoutADeviceOneBoxAndOneLineThenEverySoundIsSilent) {
  const testsupport::ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
  testing::internal::CaptureStderr();
  SoundPlayer& player = GetSoundPlayer();
  GetSoundPlayer();
  player.PlayMusic("Audio\\music.wav");
  player.PauseMusic();
  player.ResumeMusic();
  player.StopMusic();
  player.PlayMusic("Audio\\music.wav");
  player.PlayMusic("Audio\\missing.ogg");
  player.PlayEffect("Audio\\short.wav", 1.0f);
  player.PlayEffect("Audio\\missing.wav", 1.0f);
  for (int bite = 0; bite < 10; ++bite) player.PlayBiteSound();
  player.PlayJingle(VictoryJingle);
  const std::string errors = testing::internal::GetCapturedStderr();

  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Guppex");
  EXPECT_EQ(boxes.boxes()[0].text, "Could not create audio device.");
  EXPECT_EQ(boxes.boxes()[0].icon, platform::BoxIcon::Error);
  EXPECT_EQ(errors, "guppex: Guppex: Could not create audio device.\n");
  EXPECT_FALSE(player.HasDevice());
  EXPECT_FALSE(player.HasMusic());
}

TEST_F(SoundPlayerTest, TheSilentDriverPlaysWithoutBoxes) {
  const testsupport::ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
  SoundPlayer& player = GetSoundPlayer();
  EXPECT_TRUE(player.HasDevice());
  player.PlayMusic("Audio\\music.wav");
  player.PlayBiteSound();
  player.PlayEffect("Audio\\short.wav", 1.0f);
  EXPECT_TRUE(player.HasMusic());
  EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace

// The jingles at the turns of the game: each plays once, whole, at its volume, as an effect.
class JingleTest : public SoundPlayerTest, public ::testing::WithParamInterface<SoundEffect> {};

TEST_P(JingleTest, AJinglePlaysOnceAtItsVolumeAndCutsOffTheEffectBeforeIt) {
  const SoundEffect& jingle = GetParam();
  testsupport::WriteStereoWav(platform::NativePath(jingle.path), Constant(20000, kRate / 10));
  SoundPlayer& player = Open();
  player.PlayEffect("Audio\\long.wav", 1.0f);
  Play(kRate / 10);
  player.PlayJingle(jingle);
  Play(kRate / 2);

  const std::vector<StereoFrame> frames = disk->Frames();
  size_t i = 0;
  while (i < frames.size() && frames[i].left != 8000) ++i;
  while (i < frames.size() && frames[i].left == 8000) ++i;
  ASSERT_LT(i, frames.size());
  EXPECT_LT(i, kLongFrames) << "the long effect was cut off";
  while (i < frames.size() && frames[i].left == 0) ++i;
  ASSERT_LT(i, frames.size());
  const int16_t heard = frames[i].left;
  EXPECT_NEAR(heard, 20000.0f * jingle.volume, 160.0f);
  size_t jingleFrames = 0;
  for (; i < frames.size() && frames[i].left == heard; ++i) ++jingleFrames;
  EXPECT_EQ(jingleFrames, kRate / 10);
  EXPECT_TRUE(SilentFrom(frames, i));
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_P(JingleTest, AJingleThatCannotBeOpenedIsOneLineOnStandardErrorOnlyOnceAndNoBox) {
  const SoundEffect& jingle = GetParam();
  SoundPlayer& player = Open();
  player.PlayEffect("Audio\\long.wav", 1.0f);
  Play(kRate / 10);
  ::testing::internal::CaptureStderr();
  player.PlayJingle(jingle);
  const size_t failed = disk->FrameCount();
  player.PlayJingle(jingle);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  Play(kRate / 4);

  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_EQ(errors.rfind("guppex: " + platform::NativePath(jingle.path) + ": ", 0), 0u) << errors;
  EXPECT_TRUE(SilentFrom(disk->Frames(), failed + kSettle)) << "the effect before it still plays";
}

std::string TurnName(const ::testing::TestParamInfo<SoundEffect>& info) {
  const char* const names[] = {"LevelCleared", "Victory", "GameOver"};
  return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Turns, JingleTest,
                         ::testing::Values(LevelClearedJingle, VictoryJingle, GameOverJingle),
                         TurnName);

