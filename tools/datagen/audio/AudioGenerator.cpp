// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "Generator.h"

#include "FileWriter.h"
#include "Jingles.h"
#include "LevelMusic.h"
#include "OggVorbisEncoder.h"
#include "SoundEffects.h"
#include "WavEncoder.h"
#include "platform/FileSystem.h"

#include <string>
#include <vector>

namespace datagen {

namespace {

using audio::Samples;

// Vorbis quality: about 128 kbit/s for stereo, small files that still sound clean.
constexpr float kMusicQuality = 0.4f;
// Each level's stream gets its own fixed serial number, so every run writes the same bytes.
constexpr int kFirstSerialNumber = 0x47505831;

bool WriteGameFile(const std::string& dataDir, const std::string& gamePath,
                   const std::vector<uint8_t>& bytes) {
  return !bytes.empty() &&
         writers::WriteBytes(dataDir + "/" + platform::NativePath(gamePath), bytes);
}

bool GenerateEffects(const std::string& dataDir) {
  struct Effect {
    const char* path;
    Samples (*render)();
  };
  const Effect effects[] = {{"Audio\\bite1.wav", audio::RenderBiteSnap},
                            {"Audio\\bite2.wav", audio::RenderBiteChomp},
                            {"Audio\\bite3.wav", audio::RenderBiteCrunch},
                            {"Audio\\scream.wav", audio::RenderScream},
                            {"Audio\\cleared.wav", audio::RenderLevelClearedJingle},
                            {"Audio\\victory.wav", audio::RenderVictoryJingle},
                            {"Audio\\gameover.wav", audio::RenderGameOverJingle}};
  for (const Effect& effect : effects) {
    if (!WriteGameFile(dataDir, effect.path,
                       audio::EncodeWav16(effect.render(), audio::kSampleRate)))
      return false;
  }
  return true;
}

std::vector<uint8_t> EncodeLevelMusic(int level, const audio::StereoSamples& music) {
  const std::string title = "Guppex level " + std::to_string(level);
  return audio::EncodeOggVorbis(music, kMusicQuality, kFirstSerialNumber + level - 1,
                                title.c_str());
}

}  // namespace

bool GenerateAudio(const std::string& dataDir) {
  if (!GenerateEffects(dataDir)) return false;
  // Composing a piece takes far more memory than its finished samples: one piece at a time.
  for (int level = 1; level <= audio::kMusicLevels; ++level) {
    const std::string path = "Audio\\music" + std::to_string(level) + ".ogg";
    if (!WriteGameFile(dataDir, path, EncodeLevelMusic(level, audio::ComposeLevelMusic(level))))
      return false;
  }
  return true;
}

}  // namespace datagen
