// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Tunes made from a seed: a two-bar motif, the same motif moved onto the next chords, a
// contrasting motif and a cadence make an eight-bar phrase. Notes on the beat are chord tones,
// the notes between move by step through the scale.

#include "Song.h"

#include <cstdint>
#include <vector>

namespace datagen::audio {

struct MelodyNote {
  int bar = 0;
  int step = 0;         // sixteenth within the bar
  int lengthSteps = 1;  // sixteenths it is held
  int degree = 0;       // scale degree counted from the tonic
  float velocity = 0.8f;
};

struct MelodyShape {
  float density = 0.5f;     // how busy: the chance of a note on a beat, less between beats
  bool sixteenths = false;  // whether notes may fall on the odd sixteenths
  int centre = 4;           // the degree the tune hovers around
  int range = 5;            // degrees it may stray from the centre either way
  int longestSteps = 8;     // no note is held longer, but the phrase's final one
};

// A phrase over bars [firstBar, firstBar + bars), bars a multiple of 2. The motifs come from
// motifSeed, so two phrases with the same seed over the same chords share their tune; the
// small changes between them come from variationSeed.
std::vector<MelodyNote> ComposePhrase(const Song& song, int firstBar, int bars,
                                      const MelodyShape& shape, uint64_t motifSeed,
                                      uint64_t variationSeed);

}  // namespace datagen::audio
