// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The generated level music through the sound player, heard on SDL's disk audio driver and
// compared with the same file decoded by libvorbisfile: it streams from its start, a pause
// falls silent and a resume goes on at the very frame where it stopped, and music started
// after a pause jumps to the remembered position at the next resume.
#include "audio/SoundPlayer.h"
#include "support/DiskAudio.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

namespace {

using testsupport::StereoFrame;

constexpr long kRate = 44100;
constexpr long kWindow = 512;  // frames compared to place a stretch of output in the music
// Output written this many frames after a call surely reflects it (see the unit tests).
constexpr long kSettle = 3 * 1024;
const char* const kMusic = "Audio\\music1.ogg";

// The first `seconds` of the music as 16-bit stereo frames, decoded the way SDL_mixer does.
std::vector<StereoFrame> DecodeStart(const std::string& path, int seconds) {
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) return {};
  std::vector<StereoFrame> frames;
  const vorbis_info* info = ov_info(&file, -1);
  if (info->channels == 2 && info->rate == kRate) {
    char buffer[4096];
    int section = 0;
    while (frames.size() < static_cast<size_t>(seconds * kRate)) {
      const long bytes = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
      if (bytes <= 0) break;
      const auto* samples = reinterpret_cast<const StereoFrame*>(buffer);
      frames.insert(frames.end(), samples, samples + bytes / 4);
    }
  }
  ov_clear(&file);
  return frames;
}

struct Match {
  long position = -1;  // music frame the output window starts at
  double meanDifference = std::numeric_limits<double>::max();  // per sample, in 16-bit units
};

// Where in music[from, to) the output frames from `start` on are found.
Match Place(const std::vector<StereoFrame>& output, long start,
            const std::vector<StereoFrame>& music, long from, long to) {
  Match best;
  for (long p = std::max(0L, from); p < to && p + kWindow <= static_cast<long>(music.size());
       ++p) {
    double sum = 0.0;
    for (long k = 0; k < kWindow; ++k) {
      sum += std::abs(output[start + k].left - music[p + k].left) +
             std::abs(output[start + k].right - music[p + k].right);
      if (sum / (2.0 * kWindow) >= best.meanDifference) break;
    }
    const double mean = sum / (2.0 * kWindow);
    if (mean < best.meanDifference) best = {p, mean};
  }
  return best;
}

bool IsSilent(const StereoFrame& frame) { return frame.left == 0 && frame.right == 0; }

class LevelMusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    music = DecodeStart(std::string(GUPPEX_DATA_DIR) + "/Audio/music1.ogg", 4);
    ASSERT_GE(music.size(), static_cast<size_t>(3 * kRate)) << "44.1 kHz stereo level music";
    previous = std::filesystem::current_path();
    std::filesystem::current_path(GUPPEX_DATA_DIR);
    ResetSoundPlayer();
    disk = std::make_unique<testsupport::DiskAudio>((dir.path() / "output.raw").string());
  }
  void TearDown() override {
    ResetSoundPlayer();
    std::filesystem::current_path(previous);
  }

  long Count() const { return static_cast<long>(disk->FrameCount()); }
  void Play(long frames) { ASSERT_TRUE(disk->WaitForMore(kSettle + frames)); }

  // Places the output window at `start` in the music between `from` and `to` and checks that
  // it is the music, not merely something like it.
  long PlaceWell(const std::vector<StereoFrame>& output, long start, long from, long to) {
    const Match match = Place(output, start, music, from, to);
    EXPECT_LT(match.meanDifference, 4.0) << "output at " << start;
    return match.position;
  }

  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  std::vector<StereoFrame> music;
  std::filesystem::path previous;
  std::unique_ptr<testsupport::DiskAudio> disk;
};

TEST_F(LevelMusicTest, ResumeGoesOnAtTheFrameWhereThePauseFellSilent) {
  SoundPlayer& player = GetSoundPlayer();
  const long started = Count();
  player.PlayMusic(kMusic);
  Play(kRate);
  const long paused = Count();
  player.PauseMusic();
  const int32_t saved = player.SavedPosition();
  Play(kRate / 4);
  const long resumed = Count();
  player.ResumeMusic();
  Play(kRate / 2);
  const std::vector<StereoFrame> output = disk->Frames();

  // Before the pause the output is the music from its first frame.
  const long before = paused - 2 * kWindow;
  const long beforeAt = PlaceWell(output, before, before - started - kSettle, before - started + 1);
  const long musicStart = before - beforeAt;
  EXPECT_GE(musicStart, started);
  EXPECT_LE(musicStart, started + kSettle);

  long lastHeard = resumed - 1;
  while (lastHeard > musicStart && IsSilent(output[lastHeard])) --lastHeard;
  EXPECT_GE(lastHeard, paused - 1) << "what was written before the pause is music";
  const long heardFrames = lastHeard - musicStart + 1;
  for (long i = lastHeard + 1; i < resumed; ++i) ASSERT_TRUE(IsSilent(output[i])) << i;
  // The remembered position is where decoding had got to, a little ahead of what was heard.
  EXPECT_GE(saved, heardFrames * 1000 / kRate);
  EXPECT_LE(saved, (heardFrames + kSettle) * 1000 / kRate);

  long firstAgain = resumed;
  while (firstAgain < static_cast<long>(output.size()) && IsSilent(output[firstAgain])) {
    ++firstAgain;
  }
  const long after = firstAgain + kSettle;
  const long afterAt = PlaceWell(output, after, heardFrames, heardFrames + 2 * kSettle);
  EXPECT_EQ(afterAt - (after - firstAgain), heardFrames) << "no frame is lost or repeated";
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(LevelMusicTest, MusicStartedAfterAPauseJumpsToTheRememberedPositionAtTheNextResume) {
  SoundPlayer& player = GetSoundPlayer();
  player.PlayMusic(kMusic);
  Play(kRate * 3 / 2);
  player.PauseMusic();
  const long saved = player.SavedPosition() * kRate / 1000;
  ASSERT_GT(saved, kRate);
  player.StopMusic();
  player.PlayMusic(kMusic);
  Play(kRate / 4);
  const long jumped = Count();
  player.ResumeMusic();
  Play(kRate / 4);
  const std::vector<StereoFrame> output = disk->Frames();

  const long after = jumped + 2 * kSettle;
  const long at = PlaceWell(output, after, saved, saved + 3 * kSettle);
  EXPECT_GE(at - (after - jumped), saved - kSettle);
  EXPECT_LE(at - (after - jumped), saved + kSettle);
}

}  // namespace
