// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The pitched instruments of the music. Each renders one note into fresh samples starting at
// the note's onset; the caller places them in the mix.

#include "Dsp.h"
#include "pictures/Random.h"

#include <vector>

namespace datagen::audio {

struct Note {
  float hz = 440.0f;
  int gate = kSampleRate / 4;  // samples the note is held
  float velocity = 1.0f;       // 0 to 1
};

// Plucked string (Karplus-Strong): brightness 0 to 1 from soft thumb to bright pick, t60 the
// seconds the held string takes to fall by 60 dB; it is damped when the gate ends.
Samples RenderPluck(const Note& note, float brightness, float t60, Random& random);

enum class MalletKind { Marimba, Kalimba, Glockenspiel };

// A struck bar or tine that rings out on its own, whatever the gate.
Samples RenderMallet(const Note& note, MalletKind kind, Random& random);

// A glassy bell from two-operator FM; ratio sets the overtones' colour (3.5 glass, 1.4 metal).
Samples RenderBell(const Note& note, float ratio, float t60);

// A soft wooden flute with breath noise and a vibrato that grows in.
Samples RenderFlute(const Note& note, Random& random);

enum class LeadKind { Square, Saw };

// A synthesiser lead with a delayed vibrato.
Samples RenderSynthLead(const Note& note, LeadKind kind);

enum class BassKind { Round, Synth };

// A bass note: Round is a soft sine bass, Synth a filtered sawtooth with a square sub.
Samples RenderBass(const Note& note, BassKind kind);

struct PadTone {
  float cutoff = 1200.0f;  // low-pass cutoff, Hz
  float attack = 0.6f;     // seconds
  float release = 1.2f;    // seconds
  float detuneCents = 9.0f;
};

// A sustained chord of detuned sawtooth voices spread across the stereo field.
StereoSamples RenderPad(const std::vector<float>& chordHz, int gate, float velocity,
                        const PadTone& tone, Random& random);

}  // namespace datagen::audio
