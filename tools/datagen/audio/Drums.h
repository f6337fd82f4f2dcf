// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Percussion made from noise and swept sines, and the bubbles that give the sea its sound.

#include "Dsp.h"
#include "pictures/Random.h"

namespace datagen::audio {

enum class Drum {
  Kick,      // punchy, a sine falling from 160 to 48 Hz
  SoftKick,  // round and low, for the calm pieces
  Snare,
  Clap,
  ClosedHat,
  OpenHat,
  Shaker,
  Rim,
  WoodBlock,
  LowTom,
  MidTom,
  HighTom,
  Crash,
};

struct Sweep {
  float startHz;
  float endHz;
  float sweepTime;  // seconds for the pitch to fall most of the way
  float t60;        // seconds for the level to fall by 60 dB
};

// A sine gliding from startHz towards endHz as it decays: the body of kicks, toms and jaws.
Samples RenderSweptSine(const Sweep& sweep, float seconds);

// One hit of the drum at velocity 0 to 1.
Samples RenderDrum(Drum drum, float velocity, Random& random);

// One air bubble: a short sine whose pitch rises as it leaves, around hz.
Samples RenderBubble(float hz, float velocity);

}  // namespace datagen::audio
