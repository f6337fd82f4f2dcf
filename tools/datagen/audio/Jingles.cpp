// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "Jingles.h"

#include "Drums.h"
#include "Instruments.h"
#include "pictures/Random.h"

#include <algorithm>
#include <cmath>

namespace datagen::audio {

namespace {

// As loud as the scream: a jingle is heard over the music or alone on a silent screen.
constexpr float kJinglePeak = 0.8f;

Note At(float midi, float seconds, float velocity) {
  Note note;
  note.hz = MidiToHz(midi);
  note.gate = SecondsToSamples(seconds);
  note.velocity = velocity;
  return note;
}

// One note of the sad trombone: a muted sawtooth that swells in, with its pitch sagging by
// `sagCents` over the note and a wobble of `wobbleHz` growing in after `wobbleFrom` seconds.
Samples Trombone(float midi, float seconds, float sagCents, float wobbleHz, float wobbleFrom) {
  const int length = SecondsToSamples(seconds);
  Oscillator first(0.0f);
  Oscillator second(0.31f);
  Svf mute;
  Samples out(static_cast<size_t>(length));
  for (int n = 0; n < length; ++n) {
    const float t = static_cast<float>(n) / kSampleRate;
    const float along = t / seconds;
    const float wobble = t > wobbleFrom ? std::min(1.0f, (t - wobbleFrom) / 0.2f) : 0.0f;
    const float cents = -sagCents * along + 35.0f * wobble * std::sin(kTwoPi * wobbleHz * t);
    const float hz = MidiToHz(midi) * std::pow(2.0f, cents / 1200.0f);
    // The mute opens as the note swells, the "wah" of a plunger.
    const float swell = std::min(1.0f, t / 0.08f);
    const float release = std::clamp((seconds - t) / 0.12f, 0.0f, 1.0f);
    if (n % 16 == 0) mute.Set(350.0f + 1300.0f * swell * (1.0f - 0.4f * along), 0.5f);
    const float source = first.Saw(hz) + 0.6f * second.Saw(hz * 1.004f);
    out[static_cast<size_t>(n)] = swell * release * mute.Lowpass(source);
  }
  return out;
}

}  // namespace

Samples RenderLevelClearedJingle() {
  Random random(7101);
  Samples out;
  // C major climbing two octaves in sixteenths at 150 beats a minute.
  const float notes[] = {72.0f, 76.0f, 79.0f, 84.0f, 88.0f, 91.0f};
  const float step = 0.1f;
  for (size_t i = 0; i < std::size(notes); ++i)
    MixAt(out, RenderMallet(At(notes[i], step, 0.7f + 0.05f * static_cast<float>(i)),
                            MalletKind::Marimba, random),
          step * static_cast<float>(i), 1.0f);
  const float last = step * static_cast<float>(std::size(notes));
  MixAt(out, RenderBell(At(96.0f, 0.9f, 0.8f), 3.5f, 0.9f), last, 0.6f);
  MixAt(out, RenderMallet(At(84.0f, 0.4f, 0.9f), MalletKind::Glockenspiel, random), last, 0.5f);
  out.resize(std::min(out.size(), static_cast<size_t>(SecondsToSamples(last + 0.9f))));
  return FinishEffect(out, kJinglePeak);
}

Samples RenderVictoryJingle() {
  Random random(7102);
  Samples out;
  // "Da da da daaa" and a climb to the top: G G G C, then E G and the long high C.
  struct Step {
    float midi, at, seconds;
  };
  const Step lead[] = {{67.0f, 0.0f, 0.12f},  {67.0f, 0.15f, 0.12f}, {67.0f, 0.3f, 0.12f},
                       {72.0f, 0.45f, 0.4f},  {76.0f, 0.9f, 0.15f},  {79.0f, 1.05f, 0.15f},
                       {84.0f, 1.2f, 1.3f}};
  for (const Step& s : lead)
    MixAt(out, RenderSynthLead(At(s.midi, s.seconds, 0.8f), LeadKind::Square), s.at, 0.5f);
  // Plucked chords under it: C on the first beat, F, G, and C again under the long note.
  struct Chord {
    float at;
    float root;
  };
  const Chord chords[] = {{0.0f, 48.0f}, {0.45f, 53.0f}, {0.9f, 55.0f}, {1.2f, 48.0f}};
  for (const Chord& c : chords)
    for (float interval : {0.0f, 4.0f, 7.0f, 12.0f})  // major chords, strummed upward
      MixAt(out, RenderPluck(At(c.root + interval, 0.4f, 0.7f), 0.6f, 1.2f, random),
            c.at + 0.0025f * interval, 0.35f);
  for (float midi : {84.0f, 88.0f, 91.0f, 96.0f})
    MixAt(out, RenderBell(At(midi, 1.6f, 0.7f), 3.5f, 1.6f), 1.2f, 0.25f);
  for (int k = 0; k < 6; ++k)
    MixAt(out, RenderBubble(random.Range(900.0f, 2000.0f), random.Range(0.2f, 0.4f)),
          1.5f + 0.18f * static_cast<float>(k) + random.Range(0.0f, 0.05f), 0.6f);
  out.resize(std::min(out.size(), static_cast<size_t>(SecondsToSamples(3.0f))));
  return FinishEffect(out, kJinglePeak);
}

Samples RenderGameOverJingle() {
  Random random(7103);
  Samples out;
  // G, F sharp, F and a long E that sags and wobbles: "wah wah wah waaah".
  MixAt(out, Trombone(55.0f, 0.38f, 20.0f, 0.0f, 1.0f), 0.0f, 1.0f);
  MixAt(out, Trombone(54.0f, 0.38f, 20.0f, 0.0f, 1.0f), 0.45f, 1.0f);
  MixAt(out, Trombone(53.0f, 0.38f, 20.0f, 0.0f, 1.0f), 0.9f, 1.0f);
  MixAt(out, Trombone(52.0f, 1.2f, 60.0f, 6.0f, 0.25f), 1.35f, 1.0f);
  for (int k = 0; k < 4; ++k)
    MixAt(out, RenderBubble(random.Range(400.0f, 900.0f), random.Range(0.15f, 0.3f)),
          2.0f + 0.12f * static_cast<float>(k) + random.Range(0.0f, 0.04f), 0.5f);
  return FinishEffect(out, kJinglePeak);
}

}  // namespace datagen::audio
