// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The generated sounds: every effect, jingle and level's music opens with SDL_mixer the way the
// game opens it, the music lasts 30 to 90 seconds and loops without a click, nothing clips, the
// three bites differ, the three jingles differ and every effect and jingle stands out over the
// music at the volume the game uses.
#include "audio/SoundPlayer.h"
#include "platform/FileSystem.h"
#include "support/DiskAudio.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kLevels = 5;

std::string DataPath(const std::string& gamePath) {
  return std::string(GUPPEX_DATA_DIR) + "/" + platform::NativePath(gamePath);
}

std::string MusicPath(int level) { return "Audio\\music" + std::to_string(level) + ".ogg"; }

// Every effect the game plays, at the game's own volumes, with the longest each may last: a bite
// or the scream under a second, a jingle a few seconds.
struct Effect {
  SoundEffect sound;
  float longestSeconds;
};
const Effect kEffects[] = {{BiteSounds[0], 1.0f},       {BiteSounds[1], 1.0f},
                           {BiteSounds[2], 1.0f},       {ScreamSound, 1.0f},
                           {LevelClearedJingle, 4.0f},  {VictoryJingle, 4.0f},
                           {GameOverJingle, 4.0f}};
const SoundEffect kJingles[] = {LevelClearedJingle, VictoryJingle, GameOverJingle};

// Samples of one channel in [-1, 1].
using Channel = std::vector<float>;

struct DecodedMusic {
  bool opened = false;
  double seconds = 0.0;
  std::vector<Channel> channels;
};

// The whole music file decoded by libvorbisfile; kept, as every test reads the same files.
const DecodedMusic& Decode(int level) {
  static std::map<int, DecodedMusic> decoded;
  auto found = decoded.find(level);
  if (found != decoded.end()) return found->second;
  DecodedMusic& music = decoded[level];
  OggVorbis_File file;
  if (ov_fopen(DataPath(MusicPath(level)).c_str(), &file) != 0) return music;
  music.opened = true;
  music.seconds = ov_time_total(&file, -1);
  music.channels.resize(static_cast<size_t>(ov_info(&file, -1)->channels));
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    const long frames = ov_read_float(&file, &pcm, 4096, &section);
    if (frames <= 0) break;
    for (size_t c = 0; c < music.channels.size(); ++c) {
      music.channels[c].insert(music.channels[c].end(), pcm[c], pcm[c] + frames);
    }
  }
  ov_clear(&file);
  return music;
}

// The effect's samples in [-1, 1], read as 16-bit mono PCM by SDL; empty when it is not.
Channel LoadEffect(const char* gamePath) {
  SDL_AudioSpec wav;
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (SDL_LoadWAV(DataPath(gamePath).c_str(), &wav, &buffer, &bytes) == nullptr) return {};
  Channel samples;
  if (wav.format == AUDIO_S16LSB && wav.channels == 1) {
    const Sint16* pcm = reinterpret_cast<const Sint16*>(buffer);
    for (Uint32 i = 0; i < bytes / 2; ++i) samples.push_back(pcm[i] / 32768.0f);
  }
  SDL_FreeWAV(buffer);
  return samples;
}

float Rms(const Channel& samples, size_t from, size_t count) {
  double sum = 0.0;
  for (size_t i = from; i < from + count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return count == 0 ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
}

float Peak(const Channel& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

// The sound played through the loop point: the last span samples, then the first span.
Channel AcrossSeam(const Channel& samples, size_t span) {
  Channel joined(samples.end() - static_cast<std::ptrdiff_t>(span), samples.end());
  joined.insert(joined.end(), samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(span));
  return joined;
}

// The 99th percentile of the sample-to-sample steps, the size of an ordinary step.
float TypicalLargeStep(const Channel& samples) {
  std::vector<float> steps;
  for (size_t i = 1; i < samples.size(); ++i) {
    steps.push_back(std::fabs(samples[i] - samples[i - 1]));
  }
  std::sort(steps.begin(), steps.end());
  return steps[steps.size() * 99 / 100];
}

// Largest normalised cross-correlation of two sounds over shifts up to maxLag samples.
float Similarity(const Channel& a, const Channel& b, int maxLag) {
  const double energy = std::sqrt(static_cast<double>(Rms(a, 0, a.size())) * Rms(a, 0, a.size()) *
                                  a.size() * Rms(b, 0, b.size()) * Rms(b, 0, b.size()) * b.size());
  double best = 0.0;
  for (int lag = -maxLag; lag <= maxLag; lag += 4) {
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
      const long j = static_cast<long>(i) + lag;
      if (j >= 0 && j < static_cast<long>(b.size())) {
        sum += static_cast<double>(a[i]) * b[static_cast<size_t>(j)];
      }
    }
    best = std::max(best, std::fabs(sum) / energy);
  }
  return static_cast<float>(best);
}

// What SDL_mixer played into SDL's disk driver: the music looping from half a second before
// its end, as 16-bit stereo frames (left channel only), from just before the music began.
Channel PlayThroughLoopPoint(int level, const testsupport::TempDir& dir) {
  // Mixed as fast as the machine can, not in real time.
  const testsupport::DiskAudio capture((dir.path() / "capture.raw").string(), 0);
  if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 1024) != 0) return {};
  Mix_Init(MIX_INIT_OGG);
  Mix_Music* music = Mix_LoadMUS(DataPath(MusicPath(level)).c_str());
  // What the device mixed before the music started is silence.
  size_t first = 0;
  if (music != nullptr) {
    first = capture.FrameCount();
    Mix_FadeInMusicPos(music, -1, 0, Mix_MusicDuration(music) - 0.5);
    // Three seconds from the call: well past the loop point.
    capture.WaitForMore(3 * 44100);
    Mix_HaltMusic();
    Mix_FreeMusic(music);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  const std::vector<testsupport::StereoFrame> frames = capture.Frames();
  Channel left;
  for (size_t i = first; i < frames.size() && left.size() < 5 * 44100; ++i)
    left.push_back(frames[i].left / 32768.0f);
  return left;
}

// An audio device on SDL's silent driver, opened like the game's and closed after each test.
class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
    Mix_Init(MIX_INIT_OGG);
  }
  void TearDown() override {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  testsupport::ScopedEnvironment driver_{"SDL_AUDIODRIVER", "dummy"};
};

TEST_F(MixerTest, EveryEffectOpensAsAChunk) {
  for (const auto& [effect, longest] : kEffects) {
    Mix_Chunk* chunk = Mix_LoadWAV(DataPath(effect.path).c_str());
    EXPECT_NE(chunk, nullptr) << effect.path << ": " << Mix_GetError();
    Mix_FreeChunk(chunk);
  }
}

TEST_F(MixerTest, EveryLevelsMusicOpensAsAnOggStreamThatStartsPlaying) {
  for (int level = 1; level <= kLevels; ++level) {
    Mix_Music* music = Mix_LoadMUS(DataPath(MusicPath(level)).c_str());
    ASSERT_NE(music, nullptr) << MusicPath(level) << ": " << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_OGG) << MusicPath(level);
    EXPECT_EQ(Mix_PlayMusic(music, -1), 0) << MusicPath(level) << ": " << Mix_GetError();
    EXPECT_EQ(Mix_PlayingMusic(), 1) << MusicPath(level);
    Mix_HaltMusic();
    Mix_FreeMusic(music);
  }
}

TEST(GeneratedEffects, AreSixteenBitMonoPcmThatNeverClips) {
  for (const auto& [effect, longest] : kEffects) {
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    ASSERT_NE(SDL_LoadWAV(DataPath(effect.path).c_str(), &wav, &buffer, &bytes), nullptr)
        << effect.path;
    SDL_FreeWAV(buffer);
    EXPECT_EQ(wav.format, AUDIO_S16LSB) << effect.path;
    EXPECT_EQ(wav.channels, 1) << effect.path;
    EXPECT_TRUE(wav.freq == 22050 || wav.freq == 44100)
        << effect.path << " at " << wav.freq << " Hz";

    const Channel samples = LoadEffect(effect.path);
    const float seconds = static_cast<float>(samples.size()) / static_cast<float>(wav.freq);
    EXPECT_GT(seconds, 0.05f) << effect.path;
    EXPECT_LT(seconds, longest) << effect.path;
    EXPECT_LT(Peak(samples), 32767.0f / 32768.0f) << effect.path << " reaches full scale";
    EXPECT_GT(Peak(samples), 0.5f) << effect.path << " is not normalised";
  }
}

TEST(GeneratedEffects, TheThreeBitesSoundDifferent) {
  const Channel bites[3] = {LoadEffect(BiteSounds[0].path), LoadEffect(BiteSounds[1].path),
                            LoadEffect(BiteSounds[2].path)};
  for (int a = 0; a < 3; ++a) {
    for (int b = a + 1; b < 3; ++b) {
      ASSERT_FALSE(bites[a].empty() || bites[b].empty());
      // Shifted by up to 10 ms, no bite is a near copy of another.
      EXPECT_LT(Similarity(bites[a], bites[b], 441), 0.6f)
          << "bite" << a + 1 << " and bite" << b + 1;
    }
  }
}

TEST(GeneratedEffects, TheThreeJinglesSoundDifferentAndLastOverHalfASecond) {
  std::vector<Channel> jingles;
  for (const SoundEffect& jingle : kJingles) {
    jingles.push_back(LoadEffect(jingle.path));
    ASSERT_GT(jingles.back().size(), 44100u / 2) << jingle.path;
  }
  for (size_t a = 0; a < jingles.size(); ++a)
    for (size_t b = a + 1; b < jingles.size(); ++b)
      EXPECT_LT(Similarity(jingles[a], jingles[b], 441), 0.6f)
          << kJingles[a].path << " and " << kJingles[b].path;
}

TEST(GeneratedMusic, EveryLevelLastsThirtyToNinetySecondsInStereo) {
  for (int level = 1; level <= kLevels; ++level) {
    const DecodedMusic& music = Decode(level);
    ASSERT_TRUE(music.opened) << MusicPath(level);
    EXPECT_GE(music.seconds, 30.0) << MusicPath(level);
    EXPECT_LE(music.seconds, 90.0) << MusicPath(level);
    EXPECT_EQ(music.channels.size(), 2u) << MusicPath(level);
  }
}

TEST(GeneratedMusic, LoopsWithoutAClickOrAGap) {
  const size_t span = 44100 / 20;   // 50 ms either side of the loop point
  const size_t edge = 44100 / 100;  // the 10 ms that meet at the loop point
  for (int level = 1; level <= kLevels; ++level) {
    const DecodedMusic& music = Decode(level);
    ASSERT_TRUE(music.opened) << MusicPath(level);
    for (const Channel& channel : music.channels) {
      ASSERT_GT(channel.size(), 2 * span);
      const Channel seam = AcrossSeam(channel, span);
      const float step = std::fabs(seam[span] - seam[span - 1]);
      EXPECT_LE(step, 2.0f * TypicalLargeStep(seam))
          << MusicPath(level) << ": a click at the loop point";
      // The music plays on through the loop point: tails ring on into the start, which does
      // not begin from silence, and the end does not fade out.
      const float whole = Rms(channel, 0, channel.size());
      EXPECT_GT(Rms(seam, span - edge, edge), 0.1f * whole)
          << MusicPath(level) << ": the end falls silent";
      EXPECT_GT(Rms(seam, span, edge), 0.1f * whole) << MusicPath(level) << ": the start is silent";
    }
  }
}

TEST(GeneratedMusic, TheMixerPlaysOnThroughTheLoopPointWithoutAGap) {
  const size_t half = 44100 / 2;
  for (int level = 1; level <= kLevels; ++level) {
    const DecodedMusic& music = Decode(level);
    ASSERT_TRUE(music.opened) << MusicPath(level);
    const Channel expected = AcrossSeam(music.channels[0], half);
    testsupport::TempDir dir;
    const Channel played = PlayThroughLoopPoint(level, dir);
    ASSERT_GT(played.size(), 3 * half) << MusicPath(level);
    // Where the music starts in the capture, after the silence the device mixed before it.
    size_t start = 0;
    float bestError = 1e9f;
    for (size_t offset = 0; offset + expected.size() <= played.size(); ++offset) {
      float error = 0.0f;
      for (size_t i = 0; i < 256; i += 4) error += std::fabs(played[offset + i] - expected[i]);
      if (error < bestError) {
        bestError = error;
        start = offset;
      }
    }
    ASSERT_LE(start + expected.size(), played.size()) << MusicPath(level);
    float worst = 0.0f;
    for (size_t i = 0; i < expected.size(); ++i) {
      worst = std::max(worst, std::fabs(played[start + i] - expected[i]));
    }
    EXPECT_LT(worst, 0.02f) << MusicPath(level) << ": the mixer's loop differs from end-then-start";
  }
}

TEST(GeneratedMusic, NeverClipsAndLeavesHeadroomForTheEffects) {
  for (int level = 1; level <= kLevels; ++level) {
    const DecodedMusic& music = Decode(level);
    ASSERT_TRUE(music.opened) << MusicPath(level);
    for (const Channel& channel : music.channels) {
      EXPECT_LT(Peak(channel), 0.7f) << MusicPath(level);
      EXPECT_GT(Rms(channel, 0, channel.size()), 0.02f) << MusicPath(level) << " is nearly silent";
    }
  }
}

TEST(GeneratedMusic, EveryEffectAtItsGameVolumeIsLouderThanAnyMusic) {
  float loudestMusic = 0.0f;
  for (int level = 1; level <= kLevels; ++level) {
    const DecodedMusic& music = Decode(level);
    ASSERT_TRUE(music.opened) << MusicPath(level);
    for (const Channel& channel : music.channels) {
      loudestMusic = std::max(loudestMusic, Rms(channel, 0, channel.size()));
    }
  }
  for (const auto& [effect, longest] : kEffects) {
    const Channel samples = LoadEffect(effect.path);
    ASSERT_FALSE(samples.empty()) << effect.path;
    // Loudness over the effect's body: the 100 ms around its loudest moment.
    const size_t window = std::min<size_t>(samples.size(), 4410);
    float loudest = 0.0f;
    for (size_t from = 0; from + window <= samples.size(); from += 441) {
      loudest = std::max(loudest, Rms(samples, from, window));
    }
    // At least 3 dB louder than the loudest music.
    EXPECT_GT(effect.volume * loudest, 1.41f * loudestMusic) << effect.path;
  }
}

}  // namespace
