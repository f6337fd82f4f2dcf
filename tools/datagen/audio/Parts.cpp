// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "Parts.h"

#include <algorithm>
#include <cstdlib>

namespace datagen::audio {

namespace {

float Velocity(char symbol) {
  switch (symbol) {
    case 'X': return 1.0f;
    case 'x': return 0.75f;
    case 'o': return 0.5f;
    case 'g': return 0.28f;
    // Rests and unknown symbols alike come out as 0, which PlayDrums takes as no hit.
    default: return 0.0f;
  }
}

// Chord tones of a bar as MIDI notes, ascending from lowestMidi.
std::vector<int> ChordMidiFrom(const Song& song, int bar, int tones, int lowestMidi, int count) {
  // Reducing the tones to pitch classes drops their octaves, so the search below can find them in
  // any register.
  std::vector<int> pitchClasses;
  for (int degree : song.ChordDegrees(bar, tones)) {
    pitchClasses.push_back(FloorMod(song.DegreeMidi(degree), 12));
  }
  std::vector<int> notes;
  // Climbs a semitone at a time and keeps each note that belongs to the chord. Classes 0, 4 and 7
  // from 52 give 52, 55, 60, 64 and so on. The chord must have at least one tone, or the loop
  // would never reach its count.
  for (int midi = lowestMidi; static_cast<int>(notes.size()) < count; ++midi) {
    if (std::find(pitchClasses.begin(), pitchClasses.end(), FloorMod(midi, 12)) !=
        pitchClasses.end()) {
      notes.push_back(midi);
    }
  }
  return notes;
}

// The chord's voicing (one note per tone, closed position) nearest to the previous one.
std::vector<int> Voicing(const Song& song, int bar, int tones, int lowestMidi,
                         const std::vector<int>& previous) {
  // Twice the tones leaves room for every inversion: each is a window of neighbouring notes on the
  // ladder, starting one rung higher than the last.
  const std::vector<int> ladder = ChordMidiFrom(song, bar, tones, lowestMidi, 2 * tones);
  std::vector<int> best;
  int bestCost = 1 << 30;
  for (int inversion = 0; inversion < tones; ++inversion) {
    const std::vector<int> candidate(ladder.begin() + inversion,
                                     ladder.begin() + inversion + tones);
    int cost = 0;
    for (size_t i = 0; i < candidate.size(); ++i) {
      // With no chord before it, the lowest inversion is the cheapest. Otherwise the cost is the
      // total movement of the voices: from 52 55 60 to 53 57 60 it is 1 + 2 + 0 = 3. The previous
      // chord must have as many notes as this one.
      cost += previous.empty() ? candidate[i] - lowestMidi : std::abs(candidate[i] - previous[i]);
    }
    // On a tie the lower inversion stays, since only a smaller cost replaces it.
    if (cost < bestCost) {
      bestCost = cost;
      best = candidate;
    }
  }
  return best;
}

// Pattern length in steps of a note starting at index i: up to the next symbol that is not
// a hold ('-'), capped at cap.
int HeldSteps(const std::string& pattern, size_t i, int cap) {
  size_t end = i + 1;
  while (end < pattern.size() && pattern[end] == '-') ++end;
  // In "R--." the note at index 0 lasts 3 steps. The end of the pattern also ends the note, so a
  // hold does not carry into the next bar.
  return std::min(static_cast<int>(end - i), cap);
}

// Jitters an onset by up to a couple of milliseconds, as a player would.
int64_t Humanise(int64_t start, Random& random) {
  // An onset close to 0 can turn negative here; LoopMix::Wrap then places it at the end of the
  // loop.
  return start + static_cast<int64_t>(random.Range(-0.002f, 0.002f) * kSampleRate);
}

}  // namespace

void PlayPad(Song& song, Bars bars, const PadPart& part, const Send& send) {
  // Starts empty on each call, so the voice leading does not carry over from one PlayPad call to
  // the next.
  std::vector<int> previous;
  for (int bar = bars.first; bar < bars.first + bars.count; ++bar) {
    const std::vector<int> voicing = Voicing(song, bar, part.tones, part.lowestMidi, previous);
    previous = voicing;
    std::vector<float> hz;
    for (int midi : voicing) hz.push_back(MidiToHz(static_cast<float>(midi)));
    const int gate = song.StepsToSamples(song.stepsPerBar());
    song.mix().Add(RenderPad(hz, gate, part.velocity, part.tone, song.random()),
                   song.StepStart(bar, 0), send);
  }
}

void PlayArpeggio(Song& song, Bars bars, const std::string& pattern, int lowestMidi, int tones,
                  int gateSteps, const Voice& voice, float velocity, const Send& send) {
  for (int bar = bars.first; bar < bars.first + bars.count; ++bar) {
    // Ten rungs, one for each digit a pattern can hold. With triads '3' is the tone of '0' an
    // octave higher.
    const std::vector<int> ladder = ChordMidiFrom(song, bar, tones, lowestMidi, 10);
    for (size_t i = 0; i < pattern.size(); ++i) {
      if (pattern[i] < '0' || pattern[i] > '9') continue;
      const int index = pattern[i] - '0';
      size_t next = i + 1;
      while (next < pattern.size() && pattern[next] == '.') ++next;
      // Dots after a digit lengthen its note up to the cap: in "0...2" the first note could last 4
      // steps, but with a gateSteps of 2 it stops after 2.
      const int steps = std::min(static_cast<int>(next - i), gateSteps);
      const float accent = i % 4 == 0 ? 1.0f : 0.8f;
      Note note{MidiToHz(static_cast<float>(ladder[static_cast<size_t>(index)])),
                song.StepsToSamples(steps), velocity * accent * song.random().Range(0.9f, 1.0f)};
      song.mix().Add(voice(note, song.random()),
                     Humanise(song.StepStart(bar, static_cast<int>(i)), song.random()), send);
    }
  }
}

void PlayStabs(Song& song, Bars bars, const std::string& pattern, int lowestMidi, int gateSteps,
               const Voice& voice, float velocity, const Send& send) {
  // Each pass plays one tone of the triad as an arpeggio of its own, so the three tones of a stab
  // get separate small shifts in time and level.
  for (int index = 0; index < 3; ++index) {
    std::string voiced = pattern;
    // On the second pass "x..x" becomes "1..1". Symbols other than 'x' turn into rests.
    for (char& c : voiced) c = c == 'x' ? static_cast<char>('0' + index) : '.';
    Send spread = send;
    // The tones sit 0.25 to the left of the part's pan, on it, and 0.25 to the right, from lowest
    // to highest.
    spread.pan += 0.25f * static_cast<float>(index - 1);
    PlayArpeggio(song, bars, voiced, lowestMidi, 3, gateSteps, voice, velocity, spread);
  }
}

void PlayBassLine(Song& song, Bars bars, const std::string& pattern, int lowestMidi, BassKind kind,
                  float velocity, const Send& send) {
  for (int bar = bars.first; bar < bars.first + bars.count; ++bar) {
    const int root = song.ChordRoot(bar);
    // Folds the root into the octave from lowestMidi: with 28 as the lowest, a root at 60 becomes
    // 28 + 32 mod 12 = 36.
    const int rootMidi = lowestMidi + FloorMod(song.DegreeMidi(root) - lowestMidi, 12);
    const int nextRootMidi =
        lowestMidi + FloorMod(song.DegreeMidi(song.ChordRoot(bar + 1)) - lowestMidi, 12);
    for (size_t i = 0; i < pattern.size(); ++i) {
      int midi = 0;
      switch (pattern[i]) {
        case 'R': midi = rootMidi; break;
        case 'O': midi = rootMidi + 12; break;
        // Counted as four scale degrees, so the interval follows the song's scale and is not fixed
        // at 7 semitones.
        case '5': midi = rootMidi + song.DegreeMidi(root + 4) - song.DegreeMidi(root); break;
        case 'A': {
          const int nextRoot = song.ChordRoot(bar + 1);
          // The distance is negative: one scale step down from the next root. The leading note can
          // therefore fall below lowestMidi when that root lies at the bottom of the octave.
          const int below = song.DegreeMidi(nextRoot - 1) - song.DegreeMidi(nextRoot);
          midi = nextRootMidi + below;
          break;
        }
        // This continues the loop over the pattern, so no note is played. A '-' ends up here too,
        // its time already counted by HeldSteps for the note before it.
        default: continue;
      }
      const int steps = HeldSteps(pattern, i, 16);
      // Staccato: a bass note stops a little before the next one.
      const int gate =
          std::max(song.StepsToSamples(steps) - song.stepSamples() / 3, song.stepSamples() / 2);
      const float accent = i % 4 == 0 ? 1.0f : 0.85f;
      Note note{MidiToHz(static_cast<float>(midi)), gate, velocity * accent};
      song.mix().Add(RenderBass(note, kind), song.StepStart(bar, static_cast<int>(i)), send);
    }
  }
}

void PlayDrums(Song& song, Bars bars, Drum drum, const std::string& pattern, float velocity,
               const Send& send) {
  for (int bar = bars.first; bar < bars.first + bars.count; ++bar) {
    for (size_t i = 0; i < pattern.size(); ++i) {
      const float hit = Velocity(pattern[i]);
      // Rests are skipped before the random level is drawn, so they do not use up random numbers.
      if (hit <= 0.0f) continue;
      const float level = velocity * hit * song.random().Range(0.92f, 1.0f);
      song.mix().Add(RenderDrum(drum, level, song.random()),
                     song.StepStart(bar, static_cast<int>(i)), send);
    }
  }
}

void PlayMelody(Song& song, const std::vector<MelodyNote>& notes, const Voice& voice,
                const Send& send, int harmonyDegrees) {
  for (const MelodyNote& m : notes) {
    // Drawn once per note, so the harmony voice below starts on the same sample as the tune.
    const int64_t start = Humanise(song.StepStart(m.bar, m.step), song.random());
    const int gate = song.StepsToSamples(m.lengthSteps) - song.stepSamples() / 4;
    const int midi = song.DegreeMidi(m.degree);
    song.mix().Add(voice(Note{MidiToHz(static_cast<float>(midi)), gate, m.velocity}, song.random()),
                   start, send);
    if (harmonyDegrees == 0) continue;
    // The shift is in scale degrees, so the harmony stays in the scale while its distance in
    // semitones varies.
    const int second = song.DegreeMidi(m.degree + harmonyDegrees);
    Send quieter = send;
    quieter.gain *= 0.6f;
    // A tune in the centre has its harmony in the centre as well, as there is no side to mirror.
    quieter.pan = -send.pan;
    song.mix().Add(
        voice(Note{MidiToHz(static_cast<float>(second)), gate, m.velocity}, song.random()), start,
        quieter);
  }
}

void PlayBubbles(Song& song, Bars bars, float perBar, float lowHz, float highHz, const Send& send) {
  // A reference, so the draws here advance the song's own generator, which the other parts use
  // too. Adding, removing or reordering draws changes what is drawn after them.
  Random& random = song.random();
  const int64_t barSamples = song.StepsToSamples(song.stepsPerBar());
  for (int bar = bars.first; bar < bars.first + bars.count; ++bar) {
    // The fraction is the chance of one more: 2.3 gives 2, and a third with probability 0.3. This
    // counts groups, and the trail below can add bubbles to each.
    const int count =
        static_cast<int>(perBar) + (random.Unit() < perBar - static_cast<int>(perBar) ? 1 : 0);
    for (int i = 0; i < count; ++i) {
      // A bubble often comes with a smaller one or two just behind it.
      int64_t start = song.StepStart(bar, 0) + static_cast<int64_t>(random.Unit() * barSamples);
      float hz = random.Range(lowHz, highHz);
      Send placed = send;
      // Replaces the pan of the send passed in; its gain and effect amounts still apply.
      placed.pan = random.Range(-0.8f, 0.8f);
      const int trail = random.Below(3);
      for (int k = 0; k <= trail; ++k) {
        song.mix().Add(RenderBubble(hz, random.Range(0.5f, 1.0f)), start, placed);
        start += static_cast<int64_t>(random.Range(0.03f, 0.09f) * kSampleRate);
        // Each follower is higher than the one before, so a trail can climb past highHz.
        hz *= random.Range(1.1f, 1.4f);
      }
    }
  }
}

}  // namespace datagen::audio
