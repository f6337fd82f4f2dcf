// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The mixing desk of one looping piece: sounds are placed on the loop (what runs past its end
// wraps around to its start), sent to a shared reverb and echo, and mixed down to a stereo
// loop at a set loudness.

#include "Dsp.h"
#include "LoopEffects.h"

#include <cstddef>
#include <cstdint>

namespace datagen::audio {

// Where one sound goes: its level, its place left to right (-1 to 1) and how much of it
// feeds the reverb and the echo.
struct Send {
  float gain = 1.0f;
  float pan = 0.0f;
  float reverb = 0.0f;
  float echo = 0.0f;
};

struct MasterSettings {
  ReverbSettings reverb;
  float reverbReturn = 1.0f;
  EchoSettings echo;
  float echoReturn = 1.0f;
  float echoIntoReverb = 0.3f;
  float targetRms = 0.063f;  // loudness of the finished loop (-24 dB), under the effects
  float peakCeiling = 0.5f;  // no sample of the finished loop goes above this (-6 dB)
};

class LoopMix {
 public:
  explicit LoopMix(size_t length);

  // Samples in one pass of the loop.
  size_t length() const { return dry_.left.size(); }

  // Adds a mono sound starting at sample start; the part beyond the loop's end wraps around.
  void Add(const Samples& sound, int64_t start, const Send& send);

  // Adds a stereo sound, placed the same way; pan tilts the balance.
  void Add(const StereoSamples& sound, int64_t start, const Send& send);

  // The finished loop: dry mix plus effect returns, rumble removed, scaled to the target
  // loudness unless that would pass the peak ceiling.
  StereoSamples Render(const MasterSettings& master) const;

 private:
  void AddFrame(size_t index, float left, float right, const Send& send);

  StereoSamples dry_;
  StereoSamples reverbSend_;
  StereoSamples echoSend_;
};

}  // namespace datagen::audio
