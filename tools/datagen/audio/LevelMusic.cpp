// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "LevelMusic.h"

#include "Parts.h"

#include <string>
#include <vector>

namespace datagen::audio {

namespace {

// Chord roots of sections, one per bar, concatenated in the order given.
std::vector<int> Form(const std::vector<std::vector<int>>& sections) {
  // Copies the sections end to end, so a repeated section repeats its chords exactly and an empty
  // list gives an empty result. Three sections of eight bars give 24 entries, the total that the
  // bar ranges in each piece have to match.
  std::vector<int> chords;
  for (const std::vector<int>& section : sections) {
    chords.insert(chords.end(), section.begin(), section.end());
  }
  return chords;
}

// Wraps the renderer in the common Voice signature so that the Play functions can take any
// instrument. The kind is captured by value, because the returned Voice outlives this call's
// parameter.
Voice Mallet(MalletKind kind) {
  return [kind](const Note& note, Random& random) { return RenderMallet(note, kind, random); };
}

// Brightness and decay are fixed here for the whole part, while pitch, gate and velocity arrive
// with each Note. Both settings are captured by value, since the lambda is used after this
// function returns.
Voice Pluck(float brightness, float t60) {
  return [brightness, t60](const Note& note, Random& random) {
    return RenderPluck(note, brightness, t60, random);
  };
}

// RenderBell takes no random source, so the Random parameter stays unnamed; it is there to keep
// the signature the same as the other voices.
Voice Bell(float ratio, float t60) {
  return [ratio, t60](const Note& note, Random&) { return RenderBell(note, ratio, t60); };
}

Voice Flute() {
  return [](const Note& note, Random& random) { return RenderFlute(note, random); };
}

// As with Bell, the renderer draws no random numbers and the Random argument is ignored.
Voice Lead(LeadKind kind) {
  return [kind](const Note& note, Random&) { return RenderSynthLead(note, kind); };
}

// Builds a 24-bar piece in the form A B A. The flute has the tune in both A sections and the
// glockenspiel answers in B. The bar numbers passed to ComposePhrase follow the order of sections
// given to Form, so changing the form means moving them too.
StereoSamples Calm() {
  const std::vector<int> a = {0, 5, 3, 4, 0, 2, 3, 4};
  const std::vector<int> b = {3, 4, 2, 5, 1, 4, 0, 4};
  Song song({101, 88.0, 4, 65, kMajor, Form({a, b, a}), 0.0f});
  // A Bars value is a first bar and a count, not an end: {8, 16} below covers bars 8 to 23, the
  // last two sections.
  const Bars all{0, 24};
  const Bars firstA{0, 8};
  const Bars later{8, 16};

  PadPart pad;
  pad.lowestMidi = 53;
  pad.velocity = 0.5f;
  // In PadTone order this is a 1500 Hz cutoff, a 0.9 s attack, a 1.6 s release and 8 cents of
  // detuning.
  pad.tone = {1500.0f, 0.9f, 1.6f, 8.0f};
  PlayPad(song, all, pad, {0.8f, 0.0f, 0.5f, 0.0f});
  // A pattern string describes one bar, one character to a step. This song has 16 steps in a bar,
  // so each of its patterns needs 16 characters.
  PlayArpeggio(song, all, "0.1.2.3.4.3.2.1.", 65, 4, 4, Mallet(MalletKind::Kalimba), 0.5f,
               {0.7f, -0.35f, 0.4f, 0.3f});
  PlayBassLine(song, all, "R-------5-----A-", 41, BassKind::Round, 0.8f, {0.8f, 0.0f, 0.1f, 0.0f});
  PlayArpeggio(song, later, "2.......4...3...", 77, 3, 8, Mallet(MalletKind::Glockenspiel), 0.4f,
               {0.5f, 0.5f, 0.6f, 0.5f});

  MelodyShape tune;
  tune.density = 0.55f;
  tune.centre = 4;
  tune.range = 5;
  PlayMelody(song, ComposePhrase(song, 0, 8, tune, 11, 12), Flute(), {0.85f, 0.15f, 0.5f, 0.2f});
  // The reprise in bars 16 to 23 uses the same shape and the same 11 as the opening phrase; what
  // differs is the last number, 13 instead of 12, and the extra -2 given to PlayMelody.
  PlayMelody(song, ComposePhrase(song, 16, 8, tune, 11, 13), Flute(), {0.85f, 0.15f, 0.5f, 0.2f},
             -2);
  // Starts as a copy so that the range of 5 carries over; the answer is sparser and centred higher
  // than the tune.
  MelodyShape answer = tune;
  answer.density = 0.4f;
  answer.centre = 7;
  PlayMelody(song, ComposePhrase(song, 8, 8, answer, 14, 15), Mallet(MalletKind::Glockenspiel),
             {0.7f, 0.3f, 0.6f, 0.4f});

  PlayDrums(song, all, Drum::SoftKick, "x.......o.......", 0.7f, {0.4f, 0.0f, 0.05f, 0.0f});
  PlayDrums(song, all, Drum::Shaker, "g.o.g.o.g.o.g.og", 0.35f, {2.5f, 0.45f, 0.2f, 0.0f});
  PlayDrums(song, later, Drum::Rim, "....o.......o...", 0.3f, {0.6f, -0.2f, 0.35f, 0.1f});
  PlayDrums(song, firstA, Drum::WoodBlock, "...........g....", 0.3f, {0.6f, 0.5f, 0.4f, 0.3f});
  PlayBubbles(song, all, 1.6f, 500.0f, 1800.0f, {0.5f, 0.0f, 0.6f, 0.3f});

  MasterSettings master;
  master.reverb = {0.85f, 0.3f, 1.0f};
  // The delay is counted in steps so that the echo stays on the grid if the tempo changes. In
  // CircularEcho a note sent at step 0 comes back on the left at step 3, on the right at step 6
  // scaled by 0.35, and on the left again at step 9 at about 0.12, duller each time. The delay
  // must be at least one sample, because the echo indexes a line of that length.
  master.echo = {3 * song.stepSamples(), 0.35f, 4500.0f};
  // Rendering comes last, since a part played after this call would be missing from the returned
  // samples.
  return song.mix().Render(master);
}

// Builds 32 bars in the form A A B A. The marimba plays the tune in the three A sections and hands
// over to the glockenspiel in the bridge, bars 16 to 23.
StereoSamples Playful() {
  const std::vector<int> a = {0, 5, 1, 4, 0, 3, 1, 4};
  const std::vector<int> b = {3, 0, 3, 4, 3, 0, 1, 4};
  Song song({202, 116.0, 4, 67, kMajor, Form({a, a, b, a}), 0.45f});
  const Bars all{0, 32};
  const Bars first{0, 8};
  const Bars bridge{16, 8};
  const Bars fromSecond{8, 24};

  PadPart pad;
  pad.lowestMidi = 55;
  pad.tones = 3;
  pad.velocity = 0.4f;
  pad.tone = {1500.0f, 0.2f, 0.6f, 6.0f};
  PlayPad(song, all, pad, {0.7f, 0.0f, 0.4f, 0.0f});
  PlayStabs(song, all, "..x...x...x...x.", 60, 1, Pluck(0.6f, 0.6f), 0.5f,
            {0.5f, 0.1f, 0.25f, 0.0f});
  PlayBassLine(song, all, "R...5...R.R.5.A.", 43, BassKind::Round, 0.85f,
               {0.65f, 0.0f, 0.05f, 0.0f});

  MelodyShape tune;
  tune.density = 0.65f;
  tune.centre = 4;
  tune.range = 5;
  // No note of the tune is meant to exceed six steps; the bridge copies this shape and so inherits
  // the limit.
  tune.longestSteps = 6;
  const Voice marimba = Mallet(MalletKind::Marimba);
  const Send lead{0.75f, -0.1f, 0.3f, 0.15f};
  PlayMelody(song, ComposePhrase(song, 0, 8, tune, 21, 22), marimba, lead);
  PlayMelody(song, ComposePhrase(song, 8, 8, tune, 21, 23), marimba, lead, -2);
  MelodyShape bridgeTune = tune;
  bridgeTune.density = 0.5f;
  bridgeTune.centre = 7;
  PlayMelody(song, ComposePhrase(song, 16, 8, bridgeTune, 24, 25), Mallet(MalletKind::Glockenspiel),
             {0.8f, 0.3f, 0.4f, 0.35f});
  PlayMelody(song, ComposePhrase(song, 24, 8, tune, 21, 26), marimba, lead, 7);

  PlayDrums(song, all, Drum::Kick, "x.....x.x.......", 0.7f, {0.35f, 0.0f, 0.0f, 0.0f});
  PlayDrums(song, all, Drum::Snare, "....x.......x...", 0.55f, {0.7f, 0.05f, 0.25f, 0.0f});
  // The closed hat takes over at bar 8 from the shaker, which covers bars 0 to 7, so the two never
  // share a bar.
  PlayDrums(song, fromSecond, Drum::ClosedHat, "x.o.x.o.x.o.x.oo", 0.3f, {0.5f, 0.35f, 0.1f, 0.0f});
  PlayDrums(song, first, Drum::Shaker, "x.o.x.o.x.o.x.o.", 0.3f, {0.7f, 0.35f, 0.1f, 0.0f});
  // The clap falls on steps 4 and 12, the same as the snare, and so thickens the backbeat during
  // the bridge.
  PlayDrums(song, bridge, Drum::Clap, "....x.......x...", 0.35f, {0.6f, -0.1f, 0.3f, 0.0f});
  PlayDrums(song, bridge, Drum::WoodBlock, "...o..o.......o.", 0.35f, {0.6f, -0.5f, 0.3f, 0.2f});
  // A one-bar fill at the end of the first section, just before the closed hat enters at bar 8.
  PlayDrums(song, {7, 1}, Drum::WoodBlock, "........x.x.x.xx", 0.35f, {0.6f, 0.5f, 0.3f, 0.0f});
  // Bar 31 is the last of the loop, so this fill leads back into bar 0: high tom on steps 8 and
  // 10, then mid tom on 12 and 14.
  PlayDrums(song, {31, 1}, Drum::HighTom, "........x.x.....", 0.4f, {0.5f, 0.4f, 0.2f, 0.0f});
  PlayDrums(song, {31, 1}, Drum::MidTom, "............x.x.", 0.4f, {0.5f, -0.4f, 0.2f, 0.0f});
  PlayBubbles(song, all, 0.7f, 600.0f, 2000.0f, {0.4f, 0.0f, 0.5f, 0.2f});

  MasterSettings master;
  master.reverb = {0.6f, 0.5f, 1.0f};
  master.reverbReturn = 0.8f;
  master.echo = {2 * song.stepSamples(), 0.25f, 3500.0f};
  return song.mix().Render(master);
}

// Builds 32 bars in the form A B A B, with bells on the tune in A and the flute in B. The third
// Song value is 3 rather than 4, which makes a bar 12 steps long, so patterns here have 12
// characters and cannot be swapped with those of the other pieces.
StereoSamples Curious() {
  const std::vector<int> a = {0, 3, 0, 6, 0, 3, 2, 4};
  const std::vector<int> b = {2, 6, 3, 0, 2, 6, 4, 4};
  Song song({303, 92.0, 3, 62, kDorian, Form({a, b, a, b}), 0.0f});
  const Bars all{0, 32};
  const Bars a1{0, 8};
  const Bars b1{8, 8};
  const Bars a2{16, 8};
  const Bars b2{24, 8};

  PadPart pad;
  pad.lowestMidi = 50;
  pad.tones = 3;
  pad.velocity = 0.5f;
  pad.tone = {700.0f, 1.2f, 2.0f, 10.0f};
  PlayPad(song, all, pad, {0.8f, 0.0f, 0.6f, 0.0f});
  const Send harp{0.6f, -0.3f, 0.4f, 0.35f};
  // Both A sections share this arpeggio and both B sections the sparser one below; the bass is
  // written per section because its pattern changes between the first and second A.
  for (Bars section : {a1, a2}) {
    PlayArpeggio(song, section, "0.1.2.3.2.1.", 62, 3, 3, Pluck(0.45f, 2.5f), 0.5f, harp);
  }
  for (Bars section : {b1, b2}) {
    PlayArpeggio(song, section, "0..2..4..3..", 62, 3, 3, Pluck(0.55f, 2.5f), 0.55f, harp);
  }
  const Send bass{0.8f, 0.0f, 0.1f, 0.0f};
  PlayBassLine(song, a1, "R-----------", 38, BassKind::Round, 0.8f, bass);
  PlayBassLine(song, b1, "R-------5---", 38, BassKind::Round, 0.8f, bass);
  PlayBassLine(song, a2, "R-----R---5-", 38, BassKind::Round, 0.8f, bass);
  PlayBassLine(song, b2, "R-------5---", 38, BassKind::Round, 0.8f, bass);

  MelodyShape tune;
  tune.density = 0.4f;
  tune.centre = 7;
  tune.range = 5;
  tune.longestSteps = 12;
  const Send bell{0.9f, 0.25f, 0.5f, 0.5f};
  PlayMelody(song, ComposePhrase(song, 0, 8, tune, 31, 32), Bell(3.5f, 2.5f), bell);
  PlayMelody(song, ComposePhrase(song, 16, 8, tune, 31, 33), Bell(3.5f, 2.5f), bell);
  MelodyShape low = tune;
  low.centre = 2;
  low.density = 0.45f;
  const Send flute{0.9f, 0.1f, 0.5f, 0.3f};
  PlayMelody(song, ComposePhrase(song, 8, 8, low, 34, 35), Flute(), flute);
  PlayMelody(song, ComposePhrase(song, 24, 8, low, 34, 36), Flute(), flute, 2);

  PlayDrums(song, all, Drum::LowTom, "x.......o...", 0.45f, {0.5f, 0.0f, 0.4f, 0.0f});
  PlayDrums(song, all, Drum::Rim, "......o.....", 0.3f, {0.6f, 0.4f, 0.5f, 0.3f});
  PlayDrums(song, {8, 24}, Drum::Shaker, "g.o.g.o.g.o.", 0.3f, {0.7f, -0.4f, 0.3f, 0.0f});
  PlayDrums(song, all, Drum::WoodBlock, "..........g.", 0.35f, {0.6f, -0.6f, 0.5f, 0.4f});
  PlayBubbles(song, all, 0.6f, 300.0f, 900.0f, {0.5f, 0.0f, 0.7f, 0.4f});

  MasterSettings master;
  master.reverb = {0.92f, 0.6f, 1.0f};
  master.reverbReturn = 1.2f;
  // Six of the bar's 12 steps make the echo half a bar long: a note on step 0 repeats on the left
  // at step 6 and on the right at the start of the next bar.
  master.echo = {6 * song.stepSamples(), 0.45f, 2500.0f};
  return song.mix().Render(master);
}

// Builds 32 bars in the form A A B A that thicken by stages: the first eight bars have no tune and
// no snare, both enter at bar 8, and the bridge adds stabs, low toms and an unbroken bass.
StereoSamples Tense() {
  const std::vector<int> a = {0, 0, 5, 4, 0, 0, 3, 4};
  const std::vector<int> b = {3, 3, 0, 0, 5, 5, 4, 4};
  Song song({404, 126.0, 4, 69, kHarmonicMinor, Form({a, a, b, a}), 0.0f});
  const Bars all{0, 32};
  const Bars a1{0, 8};
  const Bars a2{8, 8};
  const Bars bridge{16, 8};
  const Bars a3{24, 8};

  PadPart pad;
  pad.lowestMidi = 57;
  pad.tones = 3;
  pad.velocity = 0.5f;
  pad.tone = {800.0f, 0.4f, 0.8f, 7.0f};
  PlayPad(song, all, pad, {0.8f, 0.0f, 0.45f, 0.0f});
  const Send bass{0.8f, 0.0f, 0.05f, 0.0f};
  for (Bars section : {a1, a2, a3}) {
    PlayBassLine(song, section, "R.RRO.RRR.RRO.RR", 40, BassKind::Synth, 0.7f, bass);
  }
  // The bridge fills all 16 steps, where the A sections leave gaps and use O on steps 4 and 12.
  PlayBassLine(song, bridge, "RRRRRRRRRRRRRRRR", 40, BassKind::Synth, 0.7f, bass);
  PlayStabs(song, bridge, "x..x..x.........", 57, 2, Pluck(0.7f, 0.5f), 0.6f,
            {0.25f, 0.0f, 0.4f, 0.3f});

  MelodyShape tune;
  tune.density = 0.32f;
  tune.centre = 2;
  tune.range = 4;
  tune.longestSteps = 12;
  const Send lead{0.9f, 0.15f, 0.4f, 0.3f};
  PlayMelody(song, ComposePhrase(song, 8, 8, tune, 41, 42), Lead(LeadKind::Square), lead);
  PlayMelody(song, ComposePhrase(song, 24, 8, tune, 41, 43), Lead(LeadKind::Square), lead, -2);
  // The copy keeps the range of 4 and the longest note of 12 steps; the bridge line is centred
  // higher and is sparser than the lead.
  MelodyShape high = tune;
  high.centre = 7;
  high.density = 0.25f;
  PlayMelody(song, ComposePhrase(song, 16, 8, high, 44, 45), Bell(1.4f, 1.8f),
             {0.4f, -0.3f, 0.5f, 0.4f});

  const Send kick{0.45f, 0.0f, 0.0f, 0.0f};
  // Bars 0 to 15 are the first two A sections. The kick is split over three calls that together
  // cover the 32 bars without overlap, so a changed range here must be matched in the other two.
  PlayDrums(song, {0, 16}, Drum::Kick, "x..x............", 0.8f, kick);
  PlayDrums(song, bridge, Drum::Kick, "x..x....x..x....", 0.8f, kick);
  PlayDrums(song, a3, Drum::Kick, "x..x......x.....", 0.8f, kick);
  PlayDrums(song, all, Drum::ClosedHat, "xgogxgogxgogxgog", 0.3f, {0.5f, 0.3f, 0.1f, 0.0f});
  PlayDrums(song, {8, 24}, Drum::Snare, "............x...", 0.6f, {0.7f, 0.0f, 0.35f, 0.0f});
  PlayDrums(song, bridge, Drum::LowTom, "........o..o.o.o", 0.5f, {0.5f, -0.3f, 0.3f, 0.0f});
  PlayDrums(song, all, Drum::Rim, "..o...o...o...o.", 0.2f, {0.6f, -0.5f, 0.3f, 0.2f});
  // A fill in bar 15, leading into the bridge at bar 16.
  PlayDrums(song, {15, 1}, Drum::MidTom, "........x.x.x.x.", 0.5f, {0.5f, 0.3f, 0.3f, 0.0f});
  PlayBubbles(song, all, 0.4f, 400.0f, 1200.0f, {0.35f, 0.0f, 0.5f, 0.3f});

  MasterSettings master;
  master.reverb = {0.7f, 0.5f, 1.0f};
  master.reverbReturn = 0.8f;
  master.echo = {3 * song.stepSamples(), 0.3f, 3000.0f};
  return song.mix().Render(master);
}

// Builds 32 bars in the form A A B A. Kick, snare, open hat, bass and pad run throughout, while
// the arpeggio, clap and closed hat join at bar 8. The saw lead carries the A sections and the
// square lead the bridge.
StereoSamples Driving() {
  const std::vector<int> a = {0, 5, 2, 6, 0, 5, 2, 6};
  const std::vector<int> b = {3, 5, 6, 0, 3, 5, 6, 6};
  Song song({505, 144.0, 4, 60, kAeolian, Form({a, a, b, a}), 0.0f});
  const Bars all{0, 32};
  const Bars fromSecond{8, 24};

  PadPart pad;
  pad.lowestMidi = 55;
  pad.tones = 3;
  pad.velocity = 0.5f;
  pad.tone = {2200.0f, 0.1f, 0.5f, 9.0f};
  PlayPad(song, all, pad, {0.7f, 0.0f, 0.35f, 0.0f});
  PlayBassLine(song, all, "R.R.O.R.R.R.O.R.", 36, BassKind::Synth, 0.75f, {0.8f, 0.0f, 0.0f, 0.0f});
  PlayArpeggio(song, fromSecond, "0123012301230123", 60, 3, 2, Pluck(0.9f, 0.4f), 0.4f,
               {0.5f, 0.35f, 0.25f, 0.25f});

  MelodyShape tune;
  tune.density = 0.55f;
  tune.centre = 7;
  tune.range = 5;
  const Send lead{1.0f, -0.1f, 0.35f, 0.25f};
  PlayMelody(song, ComposePhrase(song, 0, 8, tune, 51, 52), Lead(LeadKind::Saw), lead);
  PlayMelody(song, ComposePhrase(song, 8, 8, tune, 51, 53), Lead(LeadKind::Saw), lead, 7);
  MelodyShape bridgeTune = tune;
  bridgeTune.density = 0.4f;
  // The bridge is sparser, and its notes may last up to 12 steps.
  bridgeTune.longestSteps = 12;
  PlayMelody(song, ComposePhrase(song, 16, 8, bridgeTune, 54, 55), Lead(LeadKind::Square),
             {1.0f, 0.1f, 0.4f, 0.3f});
  PlayMelody(song, ComposePhrase(song, 24, 8, tune, 51, 56), Lead(LeadKind::Saw), lead, -2);

  PlayDrums(song, all, Drum::Kick, "x...x...x...x...", 0.85f, {0.5f, 0.0f, 0.0f, 0.0f});
  PlayDrums(song, all, Drum::Snare, "....x.......x...", 0.7f, {0.8f, 0.05f, 0.25f, 0.0f});
  PlayDrums(song, fromSecond, Drum::Clap, "....x.......x...", 0.35f, {0.6f, -0.1f, 0.3f, 0.0f});
  PlayDrums(song, all, Drum::OpenHat, "..x...x...x...x.", 0.3f, {0.5f, 0.3f, 0.1f, 0.0f});
  PlayDrums(song, fromSecond, Drum::ClosedHat, "g.g.g.g.g.g.g.g.", 0.5f,
            {0.5f, -0.3f, 0.05f, 0.0f});
  // A crash opens each eight-bar section; bar 0 also receives the fill from bar 31 when the piece
  // loops.
  for (int bar : {0, 8, 16, 24}) {
    PlayDrums(song, {bar, 1}, Drum::Crash, "x...............", 0.5f, {0.6f, 0.2f, 0.3f, 0.0f});
  }
  // These are the last bars of the four sections. The fill descends from high tom on steps 8 and
  // 10 to mid on 12 and 14 and low on 14 and 15, so mid and low sound together on step 14.
  for (int bar : {7, 15, 23, 31}) {
    PlayDrums(song, {bar, 1}, Drum::HighTom, "........x.x.....", 0.55f, {0.5f, 0.4f, 0.2f, 0.0f});
    PlayDrums(song, {bar, 1}, Drum::MidTom, "............x.x.", 0.55f, {0.5f, 0.0f, 0.2f, 0.0f});
    PlayDrums(song, {bar, 1}, Drum::LowTom, "..............xx", 0.6f, {0.5f, -0.4f, 0.2f, 0.0f});
  }
  PlayBubbles(song, all, 0.3f, 500.0f, 1500.0f, {0.3f, 0.0f, 0.5f, 0.3f});

  MasterSettings master;
  master.reverb = {0.7f, 0.4f, 1.0f};
  master.reverbReturn = 0.7f;
  master.echo = {3 * song.stepSamples(), 0.3f, 3500.0f};
  return song.mix().Render(master);
}

}  // namespace

// Each call composes and renders the whole piece afresh; nothing is cached here.
StereoSamples ComposeLevelMusic(int level) {
  switch (level) {
    case 1: return Calm();
    case 2: return Playful();
    case 3: return Curious();
    case 4: return Tense();
    // Level 5 lands here, and so does any number outside 1 to 5, such as 0 or 6, without an error.
    // A new piece needs its own case above this one.
    default: return Driving();
  }
}

}  // namespace datagen::audio
