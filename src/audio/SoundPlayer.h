// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The game's sound: one looping music stream per level and one short effect at a time, played
// by SDL_mixer in the background once started. A missing audio device is shown in one box, and
// the game then plays silent; a sound file that cannot be opened is shown in a box the first
// time only, and the game goes on without that sound.

#include <cstdint>
#include <memory>
#include <string>
#include <set>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

// An effect file and the volume (0 to 1) the game plays it at.
struct SoundEffect {
  const char* path;
  float volume;
};

// The bites, one of which PlayBiteSound picks; the third is the loud one.
extern const SoundEffect BiteSounds[3];
// A lost life.
extern const SoundEffect ScreamSound;
// The jingles at the turns of the game: a level cleared, the victory, the game over.
extern const SoundEffect LevelClearedJingle;
extern const SoundEffect VictoryJingle;
extern const SoundEffect GameOverJingle;

class SoundPlayer {
 public:
  // Opens the default audio device; without one, shows "Could not create audio device." and
  // keeps going with every later sound silent, without further boxes or lines.
  SoundPlayer();
  // Stops every sound and closes the device.
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // Stops and drops the current music, then streams the file from its start, looping forever.
  // A file that cannot be opened is named with the reason on standard error and shown in a box
  // ("Could not open stream for playing.", caption "Guppex"), the first time only.
  void PlayMusic(const std::string& path);
  // Stops and drops the current music; a remembered pause position stays as it is.
  void StopMusic();
  // Remembers where the playing music is and stops it; does nothing when no music plays.
  void PauseMusic();
  // Plays the held music on from the position remembered by PauseMusic, looping; does nothing
  // when no position (or position 0) is remembered.
  void ResumeMusic();
  // Cuts off the current effect and plays the file once at volume (0 to 1). A file that cannot
  // be opened is reported as PlayMusic does, with an empty caption, the first time only.
  void PlayEffect(const std::string& path, float volume);
  // Plays one of the three bite effects, chosen by one draw of platform::Rand().
  void PlayBiteSound();
  // Plays a jingle once, as an effect (it cuts off the current one). A jingle that cannot be
  // opened is one line on standard error, the first time only, never a box: the game goes on
  // without it.
  void PlayJingle(const SoundEffect& jingle);

  // True while an audio device is open.
  bool HasDevice() const { return device != nullptr; }
  // True while a music stream is held (playing or paused).
  bool HasMusic() const { return music != nullptr; }
  // The music position remembered by PauseMusic in milliseconds; 0 when there is none.
  int32_t SavedPosition() const { return savedPosition; }

 private:
  class AudioDevice;
  struct MusicRelease {
    void operator()(Mix_Music* stream) const;
  };
  struct ChunkRelease {
    void operator()(Mix_Chunk* chunk) const;
  };

  // Cuts off the current effect and plays the file once at volume; false, with the reason, when
  // it cannot be opened (or there is no device).
  bool StartEffect(const std::string& path, float volume, std::string& reason);
  // True the first time path is said to have failed, false after.
  bool FirstFailure(const std::string& path);
  // The line naming path and the reason, and the box, for its first failure only.
  void ReportUnopened(const std::string& path, const std::string& reason, const char* caption);
  bool MusicIsPlaying() const;
  bool EffectIsPlaying() const;

  std::unique_ptr<AudioDevice> device;
  std::unique_ptr<Mix_Music, MusicRelease> music;
  int32_t savedPosition = 0;  // milliseconds into the music; 0 means nothing to resume
  std::unique_ptr<Mix_Chunk, ChunkRelease> effect;
  std::set<std::string> failedFiles;  // the sound files already reported as not opening
};

// The process-wide sound player, created (and the audio device opened) on the first call.
SoundPlayer& GetSoundPlayer();

// Drops the process-wide sound player with its device, so that the next GetSoundPlayer() opens
// a fresh one; for tests that start each case from a clean state.
void ResetSoundPlayer();

// The player's volumes, 0 to 1 each (0 and 0 while muted), over every sound from now on: the
// music as it plays and each effect on top of its own volume. Opens no device.
void SetSoundVolumes(float music, float effects);
float MusicVolume();
float EffectVolume();

// The shell's hook while the window is inactive: GetSoundPlayer().PauseMusic().
void PauseGameMusic();

// The shell's hook at each active frame: GetSoundPlayer().ResumeMusic().
void ResumeGameMusic();
