// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The parts a piece is arranged from: pads, arpeggios, bass lines, drum patterns, tunes and
// bubbles. Patterns are strings with one character per sixteenth of a bar, so an arrangement
// reads like a drum machine's grid.

#include "Drums.h"
#include "Instruments.h"
#include "Melody.h"
#include "Song.h"

#include <functional>
#include <string>
#include <vector>

namespace datagen::audio {

// Renders one note of a pitched part.
using Voice = std::function<Samples(const Note&, Random&)>;

// A span of bars [first, first + count).
struct Bars {
  int first = 0;
  int count = 0;
};

struct PadPart {
  int lowestMidi = 52;  // no chord tone below this
  int tones = 4;        // 3 triads, 4 seventh chords
  float velocity = 0.5f;
  PadTone tone;
};

// A sustained chord for every bar, each moving to the inversion nearest the one before.
void PlayPad(Song& song, Bars bars, const PadPart& part, const Send& send);

// Chord tones in turn: a digit in the pattern picks the chord tone with that index counted up
// from lowestMidi ('0' the lowest), '.' rests. Each note is held until the next one, at most
// gateSteps sixteenths.
void PlayArpeggio(Song& song, Bars bars, const std::string& pattern, int lowestMidi, int tones,
                  int gateSteps, const Voice& voice, float velocity, const Send& send);

// Chord stabs: the bar's triad from lowestMidi up, all three tones together wherever the
// pattern has 'x', each held at most gateSteps sixteenths and spread a little across the field.
void PlayStabs(Song& song, Bars bars, const std::string& pattern, int lowestMidi, int gateSteps,
               const Voice& voice, float velocity, const Send& send);

// A bass line: 'R' the chord's root, 'O' the root an octave up, '5' the fifth above, 'A' a step
// leading into the next bar's root, '-' holds the note before, '.' is silence. Roots lie in the
// octave from lowestMidi.
void PlayBassLine(Song& song, Bars bars, const std::string& pattern, int lowestMidi, BassKind kind,
                  float velocity, const Send& send);

// A drum pattern: 'X' accent, 'x' normal, 'o' soft, 'g' ghost, '.' nothing.
void PlayDrums(Song& song, Bars bars, Drum drum, const std::string& pattern, float velocity,
               const Send& send);

// A tune; when harmonyDegrees is not 0 a second, quieter voice doubles it that many scale steps
// away on the other side of the stereo field.
void PlayMelody(Song& song, const std::vector<MelodyNote>& notes, const Voice& voice,
                const Send& send, int harmonyDegrees = 0);

// A few bubbles per bar at random moments, pitches and places.
void PlayBubbles(Song& song, Bars bars, float perBar, float lowHz, float highHz, const Send& send);

}  // namespace datagen::audio
