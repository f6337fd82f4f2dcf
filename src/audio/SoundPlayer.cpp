// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "audio/SoundPlayer.h"

#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const char* const kStreamError = "Could not open stream for playing.";

// Every effect plays on this one mixer channel, so a new effect replaces the last one.
constexpr int kEffectChannel = 0;

// 1024 frames at 44.1 kHz keep an effect within about 23 ms of its cause.
constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kOutputFrames = 1024;

// The player's volumes, 0 to 1, over every sound of the process.
float g_musicVolume = 1.0f;
float g_effectVolume = 1.0f;

int MixerVolume(float level) {
  return static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}


// The music file streamed from an open file that was checked to be a regular one within the
// music limit; the stream closes the file when it is freed. Null, with the reason, otherwise.
Mix_Music* OpenMusic(const std::string& path, std::string& reason) {
  platform::OpenedFile opened = platform::OpenRegularFile(path, platform::kMusicFileLimit);
  if (opened.result != platform::FileRead::Done) {
    reason = opened.reason;
    return nullptr;
  }
  SDL_RWops* source = SDL_RWFromFP(opened.file.get(), SDL_TRUE);
  if (!source) {
    reason = SDL_GetError();
    return nullptr;
  }
  opened.file.release();
  // The mixer closes the source itself when it refuses the file.
  Mix_Music* music = Mix_LoadMUS_RW(source, 1);
  if (!music) reason = Mix_GetError();
  return music;
}

// The effect decoded whole from the file's bytes, read within the sound limit; the chunk keeps
// its own copy of the samples. Null, with the reason, otherwise.
Mix_Chunk* OpenEffect(const std::string& path, std::string& reason) {
  const platform::WholeFile file = platform::ReadWholeFile(path, platform::kSoundFileLimit);
  if (file.result != platform::FileRead::Done) {
    reason = file.reason;
    return nullptr;
  }
  SDL_RWops* source = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
  if (!source) {
    reason = SDL_GetError();
    return nullptr;
  }
  Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 1);
  if (!chunk) reason = Mix_GetError();
  return chunk;
}

}  // namespace

const SoundEffect BiteSounds[3] = {
    {"Audio\\bite1.wav", 0.3f},
    {"Audio\\bite2.wav", 0.3f},
    {"Audio\\bite3.wav", 0.5f},
};

const SoundEffect ScreamSound = {"Audio\\scream.wav", 1.0f};

const SoundEffect LevelClearedJingle = {"Audio\\cleared.wav", 0.8f};
const SoundEffect VictoryJingle = {"Audio\\victory.wav", 1.0f};
const SoundEffect GameOverJingle = {"Audio\\gameover.wav", 1.0f};

// The SDL audio subsystem and the mixer's output, open for as long as this object lives.
class SoundPlayer::AudioDevice {
 public:
  // The default device, or null when there is none.
  static std::unique_ptr<AudioDevice> Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      return nullptr;
    }
    if (Mix_OpenAudio(kOutputRate, MIX_DEFAULT_FORMAT, kOutputChannels, kOutputFrames) != 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    return std::unique_ptr<AudioDevice>(new AudioDevice);
  }

  ~AudioDevice() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

 private:
  AudioDevice() = default;
};

void SoundPlayer::MusicRelease::operator()(Mix_Music* stream) const { Mix_FreeMusic(stream); }

void SoundPlayer::ChunkRelease::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

SoundPlayer::SoundPlayer() : device(AudioDevice::Open()) {
  if (!HasDevice()) {
    platform::ShowMessageBox("Guppex", "Could not create audio device.",
                             platform::BoxIcon::Error);
  }
}

// The streams go before the device that plays them.
SoundPlayer::~SoundPlayer() {
  effect.reset();
  music.reset();
}

bool SoundPlayer::MusicIsPlaying() const {
  return HasMusic() && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

bool SoundPlayer::EffectIsPlaying() const {
  return effect && Mix_Playing(kEffectChannel) != 0 && Mix_GetChunk(kEffectChannel) == effect.get();
}

void SoundPlayer::PlayMusic(const std::string& path) {
  StopMusic();
  // Without a device its box has been shown already, and every sound is silent.
  if (!HasDevice()) return;
  std::string reason;
  // Mix_Music decodes as it plays: the file is streamed, never held whole.
  music.reset(OpenMusic(path, reason));
  if (!HasMusic()) {
    ReportUnopened(path, reason, "Guppex");
    return;
  }
  Mix_PlayMusic(music.get(), -1);
  Mix_VolumeMusic(MixerVolume(g_musicVolume));
}

void SoundPlayer::StopMusic() {
  if (MusicIsPlaying()) {
    Mix_HaltMusic();
  }
  // Freeing the current music also halts it when it is paused.
  music.reset();
}

void SoundPlayer::PauseMusic() {
  if (!MusicIsPlaying()) {
    return;
  }
  // Pausing the mixer's music, rather than halting it, keeps what was decoded but not yet
  // heard, so a resume goes on at the very frame where the music fell silent.
  Mix_PauseMusic();
  // Taken once the mixer has stopped: read before, the mixer could decode and play on in
  // between, and the remembered position fall behind what was heard.
  const double seconds = Mix_GetMusicPosition(music.get());
  savedPosition = seconds > 0.0 ? static_cast<int32_t>(seconds * 1000.0) : 0;
}

void SoundPlayer::ResumeMusic() {
  if (SavedPosition() <= 0 || !HasMusic()) {
    return;
  }
  const double seconds = SavedPosition() / 1000.0;
  savedPosition = 0;
  if (Mix_PlayingMusic() != 0 && Mix_PausedMusic() != 0) {
    Mix_ResumeMusic();
    return;
  }
  // Music started after the pause (a stop and a new start) jumps to the remembered position;
  // starting there in one call keeps its first moments from sounding before the jump. It
  // loops from its start.
  Mix_FadeInMusicPos(music.get(), -1, 0, seconds);
  Mix_VolumeMusic(MixerVolume(g_musicVolume));
}

void SoundPlayer::PlayEffect(const std::string& path, float volume) {
  std::string reason;
  if (StartEffect(path, volume, reason) || !HasDevice()) return;
  ReportUnopened(path, reason, "");
}

void SoundPlayer::PlayJingle(const SoundEffect& jingle) {
  std::string reason;
  if (StartEffect(jingle.path, jingle.volume, reason) || !HasDevice()) return;
  // Never a box: a data folder without its jingles plays on, silent at each turn.
  if (!FirstFailure(jingle.path)) return;
  std::fprintf(stderr, "guppex: %s: jingle not played (%s); the game goes on without it\n",
               platform::NativePath(jingle.path).c_str(), reason.c_str());
}

bool SoundPlayer::FirstFailure(const std::string& path) {
  return failedFiles.insert(path).second;
}

void SoundPlayer::ReportUnopened(const std::string& path, const std::string& reason,
                                 const char* caption) {
  // A bite plays many times a minute: one box and one line for the file, then it fails quietly
  // (and is tried again at each play, in case it has been put right).
  if (!FirstFailure(path)) return;
  std::fprintf(stderr, "guppex: %s: %s\n", path.c_str(), reason.c_str());
  platform::ShowMessageBox(caption, kStreamError, platform::BoxIcon::Error);
}

bool SoundPlayer::StartEffect(const std::string& path, float volume, std::string& reason) {
  if (EffectIsPlaying()) {
    Mix_HaltChannel(kEffectChannel);
  }
  effect.reset();
  if (!HasDevice()) return false;
  // A chunk is decoded whole when loaded, so it starts at once whenever it is played.
  effect.reset(OpenEffect(path, reason));
  if (!effect) return false;
  // The mixer reads a negative volume as a query and would leave the chunk at full volume.
  const float level = std::clamp(volume, 0.0f, 1.0f) * g_effectVolume;
  Mix_VolumeChunk(effect.get(), MixerVolume(level));
  Mix_PlayChannel(kEffectChannel, effect.get(), 0);
  return true;
}

void SoundPlayer::PlayBiteSound() {
  const int index = static_cast<int>(platform::RandUnit() * 3);
  PlayEffect(BiteSounds[index].path, BiteSounds[index].volume);
}

namespace {

std::unique_ptr<SoundPlayer>& HeldSoundPlayer() {
  static std::unique_ptr<SoundPlayer> held;
  return held;
}

}  // namespace

SoundPlayer& GetSoundPlayer() {
  std::unique_ptr<SoundPlayer>& held = HeldSoundPlayer();
  if (!held) {
    held = std::make_unique<SoundPlayer>();
  }
  return *held;
}

void SetSoundVolumes(float music, float effects) {
  g_musicVolume = std::clamp(music, 0.0f, 1.0f);
  g_effectVolume = std::clamp(effects, 0.0f, 1.0f);
  const std::unique_ptr<SoundPlayer>& held = HeldSoundPlayer();
  if (held && held->HasDevice()) Mix_VolumeMusic(MixerVolume(g_musicVolume));
}

float MusicVolume() { return g_musicVolume; }

float EffectVolume() { return g_effectVolume; }

void ResetSoundPlayer() { HeldSoundPlayer().reset(); }

void PauseGameMusic() { GetSoundPlayer().PauseMusic(); }

void ResumeGameMusic() { GetSoundPlayer().ResumeMusic(); }
