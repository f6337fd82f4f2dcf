// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// One looping piece of music under construction: its tempo and metre on a grid of sixteenth
// notes, its key and the chord of every bar, and the mix its parts play into. The piece is a
// whole number of bars, so the loop's length is exact and its end meets its start on a
// downbeat.

#include "LoopMix.h"
#include "pictures/Random.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace datagen::audio {

// Semitones above the tonic of each of the seven degrees of a scale.
using Scale = std::array<int, 7>;

constexpr Scale kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr Scale kDorian = {0, 2, 3, 5, 7, 9, 10};
constexpr Scale kAeolian = {0, 2, 3, 5, 7, 8, 10};
constexpr Scale kHarmonicMinor = {0, 2, 3, 5, 7, 8, 11};

struct SongSetup {
  uint64_t seed = 1;
  double bpm = 100.0;
  int beatsPerBar = 4;
  int tonicMidi = 60;  // the tonic in the melody's octave
  Scale scale = kMajor;
  std::vector<int> chords;  // the scale degree (0 to 6) each bar's chord is built on
  float swing = 0.0f;       // delay of off-beat eighths, in sixteenths (0 straight, 0.33 triplet)
};

class Song {
 public:
  explicit Song(const SongSetup& setup);

  // Bars in one pass of the loop.
  int bars() const { return static_cast<int>(setup_.chords.size()); }
  // Sixteenth-note steps in a bar.
  int stepsPerBar() const { return setup_.beatsPerBar * 4; }
  // Samples in one sixteenth note.
  int stepSamples() const { return stepSamples_; }
  // Samples in one pass of the loop.
  size_t length() const;

  // Sample at which a step of a bar starts, swing included; steps past the bar's end run on
  // into the following bars.
  int64_t StepStart(int bar, int step) const;
  // Samples from one step to a later one, for note lengths.
  int StepsToSamples(int steps) const { return steps * stepSamples_; }

  // The degree the chord of a bar is built on (bars wrap around the loop).
  int ChordRoot(int bar) const;
  // The degrees of a chord's tones, root first, stacking thirds: 3 a triad, 4 a seventh chord.
  std::vector<int> ChordDegrees(int bar, int tones) const;
  // True when the degree is one of the bar's triad tones, in any octave.
  bool IsChordTone(int bar, int degree) const;
  // MIDI note of a scale degree counted from the tonic (7 is the tonic an octave up).
  int DegreeMidi(int degree) const;

  Random& random() { return random_; }
  LoopMix& mix() { return mix_; }

 private:
  SongSetup setup_;
  int stepSamples_;
  Random random_;
  LoopMix mix_;
};

// Floor division and its remainder, for degrees below the tonic.
int FloorDiv(int a, int b);
int FloorMod(int a, int b);

}  // namespace datagen::audio
