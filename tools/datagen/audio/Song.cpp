// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "Song.h"

#include <cmath>

namespace datagen::audio {

// Turns bars and steps into sample positions, and bars and scale degrees into chords and MIDI
// notes. The constructor fixes a step length in whole samples, and both the mix's size and the
// steps' starts are built from it. Floored division keeps negative bars and degrees in range: -1
// divided by 7 gives -1 with remainder 6.
int FloorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

int FloorMod(int a, int b) { return a - b * FloorDiv(a, b); }

Song::Song(const SongSetup& setup)
    : setup_(setup),
      stepSamples_(static_cast<int>(std::lround(kSampleRate * 15.0 / setup.bpm))),
      random_(setup.seed),
      mix_(static_cast<size_t>(stepSamples_) * static_cast<size_t>(setup.beatsPerBar * 4) *
           setup.chords.size()) {}

size_t Song::length() const { return mix_.length(); }

int64_t Song::StepStart(int bar, int step) const {
  const int64_t absolute = static_cast<int64_t>(bar) * stepsPerBar() + step;
  int64_t start = absolute * stepSamples_;
  if (FloorMod(static_cast<int>(absolute), 4) == 2) {
    start += static_cast<int64_t>(std::lround(setup_.swing * stepSamples_));
  }
  return start;
}

int Song::ChordRoot(int bar) const {
  return setup_.chords[static_cast<size_t>(FloorMod(bar, bars()))];
}

std::vector<int> Song::ChordDegrees(int bar, int tones) const {
  std::vector<int> degrees;
  const int root = ChordRoot(bar);
  for (int i = 0; i < tones; ++i) degrees.push_back(root + 2 * i);
  return degrees;
}

bool Song::IsChordTone(int bar, int degree) const {
  const int fromRoot = FloorMod(degree - ChordRoot(bar), 7);
  return fromRoot == 0 || fromRoot == 2 || fromRoot == 4;
}

// In a major scale with the tonic at 60, degree -1 is octave -1, index 6: 60 - 12 + 11 = 59, the
// note just below.
int Song::DegreeMidi(int degree) const {
  return setup_.tonicMidi + 12 * FloorDiv(degree, 7) +
         setup_.scale[static_cast<size_t>(FloorMod(degree, 7))];
}

}  // namespace datagen::audio
