// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "Melody.h"

#include <algorithm>
#include <cstdlib>

namespace datagen::audio {

namespace {

constexpr int kMotifBars = 2;

// A motif's note as first composed over the motif's own bars: onset from the motif's start.
struct MotifNote {
  int onset;
  int length;
  int degree;
};

struct Motif {
  int firstBar = 0;  // the bar it was composed over, whose chord its first notes belong to
  std::vector<MotifNote> notes;
};

bool OnBeat(int stepInBar) { return stepInBar % 4 == 0; }

float OnsetChance(int stepInBar, const MelodyShape& shape) {
  if (stepInBar == 0) return std::min(1.0f, 1.5f * shape.density + 0.15f);
  if (OnBeat(stepInBar)) return std::min(1.0f, 1.3f * shape.density);
  if (stepInBar % 2 == 0) return 0.6f * shape.density;
  return shape.sixteenths ? 0.3f * shape.density : 0.0f;
}

// Onsets over two bars, leaving the motif's last beat free to breathe.
std::vector<int> MotifRhythm(int stepsPerBar, const MelodyShape& shape, Random& random) {
  const int total = kMotifBars * stepsPerBar;
  std::vector<int> onsets;
  for (int step = 0; step < total - 4; ++step) {
    if (random.Unit() < OnsetChance(step % stepsPerBar, shape)) onsets.push_back(step);
  }
  if (onsets.empty() || onsets.front() > 4) onsets.insert(onsets.begin(), 0);
  while (onsets.size() < 3) {
    const int step = 2 * random.Below((total - 4) / 2);
    if (std::find(onsets.begin(), onsets.end(), step) == onsets.end()) onsets.push_back(step);
    std::sort(onsets.begin(), onsets.end());
  }
  return onsets;
}

// The tone of the triad built on root nearest to target, leaving out the degrees strictly
// between skipBelow and skipAbove (equal bounds leave out none).
int NearestChordTone(int root, int target, int skipBelow, int skipAbove) {
  int best = target;
  int bestDistance = 1000;
  for (int degree = target - 6; degree <= target + 6; ++degree) {
    const int fromRoot = FloorMod(degree - root, 7);
    if (fromRoot != 0 && fromRoot != 2 && fromRoot != 4) continue;
    if (degree > skipBelow && degree < skipAbove) continue;
    const int distance = std::abs(degree - target);
    if (distance < bestDistance) {
      best = degree;
      bestDistance = distance;
    }
  }
  return best;
}

// The contour's direction at a point of the motif: arches rise then fall, the others keep on.
int ContourDirection(int kind, float position) {
  switch (kind) {
    case 0: return position < 0.5f ? 1 : -1;
    case 1: return -1;
    case 2: return 1;
    default: return position < 0.3f ? -1 : (position < 0.7f ? 1 : -1);
  }
}

Motif MakeMotif(const Song& song, int firstBar, const MelodyShape& shape, Random& random) {
  const int stepsPerBar = song.stepsPerBar();
  const int total = kMotifBars * stepsPerBar;
  const std::vector<int> onsets = MotifRhythm(stepsPerBar, shape, random);
  const int contour = random.Below(4);
  const int low = shape.centre - shape.range;
  const int high = shape.centre + shape.range;

  Motif motif;
  motif.firstBar = firstBar;
  int degree = 0;
  for (size_t i = 0; i < onsets.size(); ++i) {
    const int onset = onsets[i];
    const int bar = firstBar + onset / stepsPerBar;
    const int root = song.ChordRoot(bar);
    const bool strong = OnBeat(onset % stepsPerBar);
    if (i == 0) {
      degree = NearestChordTone(root, shape.centre + random.Below(3) - 1, 0, 0);
    } else {
      int direction = ContourDirection(contour, static_cast<float>(onset) / total);
      if (random.Unit() < 0.15f) direction = -direction;
      if (degree + 2 * direction > high || degree + 2 * direction < low) direction = -direction;
      if (strong) {
        const int leap = random.Unit() < 0.2f ? 3 : 1;
        degree = NearestChordTone(root, degree + direction * leap, degree - 1, degree + 1);
      } else {
        degree += direction * (random.Unit() < 0.8f ? 1 : 2);
      }
    }
    degree = std::clamp(degree, low, high);
    const int next = i + 1 < onsets.size() ? onsets[i + 1] : total - 2;
    const int length = std::clamp(next - onset, 1, shape.longestSteps);
    motif.notes.push_back({onset, length, degree});
  }
  return motif;
}

// Lays a motif over the two bars from firstBar: moved as a whole through the scale by as many
// steps as the chords' roots move (a sequence), its notes on the beat nudged onto the chord
// under them, and moved by an octave where that joins it more smoothly to the tune so far.
void PlaceMotif(const Song& song, const Motif& motif, int firstBar, const MelodyShape& shape,
                std::vector<MelodyNote>& out) {
  const int stepsPerBar = song.stepsPerBar();
  const int move = FloorMod(song.ChordRoot(firstBar) - song.ChordRoot(motif.firstBar) + 3, 7) - 3;
  std::vector<MelodyNote> placed;
  int sum = 0;
  if (motif.notes.empty()) return;
  for (const MotifNote& m : motif.notes) {
    MelodyNote note;
    note.bar = firstBar + m.onset / stepsPerBar;
    note.step = m.onset % stepsPerBar;
    note.lengthSteps = m.length;
    note.degree = m.degree + move;
    if (OnBeat(note.step) && !song.IsChordTone(note.bar, note.degree)) {
      const int toward = placed.empty() ? note.degree : placed.back().degree;
      note.degree += song.IsChordTone(note.bar, note.degree + 1) &&
                             (toward > note.degree || !song.IsChordTone(note.bar, note.degree - 1))
                         ? 1
                         : -1;
    }
    note.velocity = OnBeat(note.step) ? 0.9f : 0.72f;
    sum += note.degree;
    placed.push_back(note);
  }
  // Of the octaves that keep every note within a step of the tune's range, the one that leads
  // on most smoothly from the note before and stays nearest the centre.
  const auto [lowest, highest] = std::minmax_element(
      placed.begin(), placed.end(),
      [](const MelodyNote& x, const MelodyNote& y) { return x.degree < y.degree; });
  const int mean = FloorDiv(sum, static_cast<int>(placed.size()));
  int shift = 0;
  int bestCost = 1 << 30;
  for (int octave : {0, -7, 7}) {
    const bool fits = lowest->degree + octave >= shape.centre - shape.range - 1 &&
                      highest->degree + octave <= shape.centre + shape.range + 1;
    const int drift = std::abs(mean + octave - shape.centre);
    const int leap = out.empty() ? 0 : std::abs(placed.front().degree + octave - out.back().degree);
    const int cost = (fits ? 0 : 1000) + leap + 2 * drift;
    if (cost < bestCost) {
      bestCost = cost;
      shift = octave;
    }
  }
  for (MelodyNote& note : placed) {
    note.degree += shift;
    out.push_back(note);
  }
}

// Small changes that keep a repeated motif fresh: a weak note nudged by a step, a velocity.
void Vary(std::vector<MelodyNote>& notes, size_t from, Random& random) {
  for (size_t i = from; i < notes.size(); ++i) {
    MelodyNote& note = notes[i];
    if (!OnBeat(note.step) && random.Unit() < 0.3f) note.degree += random.Unit() < 0.5f ? 1 : -1;
    note.velocity *= random.Range(0.92f, 1.05f);
  }
}

// The phrase's end: the opening of motif a, then a long chord tone on the last bar's downbeat.
void Cadence(const Song& song, const Motif& a, int firstBar, const MelodyShape& shape,
             std::vector<MelodyNote>& out) {
  const int stepsPerBar = song.stepsPerBar();
  Motif opening;
  opening.firstBar = a.firstBar;
  for (const MotifNote& m : a.notes) {
    if (m.onset < stepsPerBar) {
      opening.notes.push_back({m.onset, std::min(m.length, stepsPerBar - m.onset), m.degree});
    }
  }
  PlaceMotif(song, opening, firstBar, shape, out);
  const int lastBar = firstBar + 1;
  const int previous = out.empty() ? shape.centre : out.back().degree;
  MelodyNote final;
  final.bar = lastBar;
  final.step = 0;
  final.lengthSteps = stepsPerBar - 2;
  // Resolving towards the centre rounds the phrase off rather than leaving it hanging high or low.
  final.degree =
      NearestChordTone(song.ChordRoot(lastBar), FloorDiv(previous + shape.centre, 2), 0, 0);
  final.velocity = 0.85f;
  out.push_back(final);
}

}  // namespace

std::vector<MelodyNote> ComposePhrase(const Song& song, int firstBar, int bars,
                                      const MelodyShape& shape, uint64_t motifSeed,
                                      uint64_t variationSeed) {
  Random motifRandom(motifSeed);
  Random variation(variationSeed);
  const Motif a = MakeMotif(song, firstBar, shape, motifRandom);
  const Motif b = MakeMotif(song, firstBar + 4, shape, motifRandom);
  std::vector<MelodyNote> notes;
  const int groups = bars / kMotifBars;
  for (int g = 0; g < groups; ++g) {
    const int bar = firstBar + g * kMotifBars;
    const size_t from = notes.size();
    if (g == groups - 1) {
      Cadence(song, a, bar, shape, notes);
    } else if (g % 4 == 2) {
      PlaceMotif(song, b, bar, shape, notes);
    } else {
      PlaceMotif(song, a, bar, shape, notes);
      if (g > 0) Vary(notes, from, variation);
    }
  }
  return notes;
}

}  // namespace datagen::audio
