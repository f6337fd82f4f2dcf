// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Reverb and echo for music that loops: the effects run over the loop twice and keep the
// second pass, so the tails from the end of the loop ring on into its start exactly as they
// would while the music repeats.

#include "Dsp.h"

namespace datagen::audio {

struct ReverbSettings {
  float roomSize = 0.8f;  // 0 to 1: how long the tail rings
  float damping = 0.4f;   // 0 to 1: how fast the highs die away
  float width = 1.0f;     // 0 mono to 1 wide
};

// The wet reverb of a loop-long stereo send, as long as the send.
StereoSamples CircularReverb(const StereoSamples& send, const ReverbSettings& settings);

struct EchoSettings {
  int delaySamples = kSampleRate / 4;  // between repeats, and between the two sides
  float feedback = 0.35f;              // each repeat's level relative to the one before
  float toneHz = 3500.0f;              // repeats lose the highs above this
};

// The wet ping-pong echo of a loop-long stereo send, as long as the send.
StereoSamples CircularEcho(const StereoSamples& send, const EchoSettings& settings);

// Removes rumble below hz from a looping signal, in place, without a step at the loop point.
void CircularHighpass(StereoSamples& loop, float hz);

}  // namespace datagen::audio
