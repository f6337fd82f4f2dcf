// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "Instruments.h"

#include <algorithm>
#include <cmath>

namespace datagen::audio {

namespace {

// Cents to a frequency ratio.
float CentsRatio(float cents) { return std::pow(2.0f, cents / 1200.0f); }

// Vibrato that fades in after delay seconds, as a frequency ratio at time t.
float Vibrato(float t, float delay, float rate, float depth) {
  // The ratio is exactly 1 until delay, then the swing grows to full depth over 0.3 s, so a short
  // note stays steady.
  const float ramp = std::clamp((t - delay) / 0.3f, 0.0f, 1.0f);
  return 1.0f + depth * ramp * std::sin(kTwoPi * rate * t);
}

}  // namespace

// A plucked string as a loop of noise one period long: each pass repeats the last with a small
// loss, which gives both pitch and decay. The gate only switches to a faster loss, so the string
// is damped and not cut.
Samples RenderPluck(const Note& note, float brightness, float t60, Random& random) {
  const float period = kSampleRate / std::max(note.hz, 20.0f);
  const int delay = std::max(2, static_cast<int>(period));
  // The period is rarely a whole number of samples: 440 Hz needs 100.23, so the delay is 100 and
  // the remaining 0.23 is interpolated in the loop. Without it, high notes would be audibly out of
  // tune.
  const float fraction = period - static_cast<float>(delay);
  // The loop reads back delay + 1 samples while writing the current one, so the ring needs delay +
  // 2 slots to keep the oldest value from being overwritten too soon.
  const int size = delay + 2;
  // The loss is applied once per period and there are t60 * hz periods in t60 seconds, hence this
  // root of 0.001. The damped loss does the same for 0.08 s.
  const float heldLoss = std::pow(0.001f, 1.0f / (t60 * note.hz));
  const float dampedLoss = std::pow(0.001f, 1.0f / (0.08f * note.hz));

  std::vector<float> line(static_cast<size_t>(size), 0.0f);
  // The square gives finer control at the dark end: brightness 0.5 gives a cutoff of 3750 Hz, 1
  // gives 12000 Hz.
  OnePole excitationFilter(1000.0f + 11000.0f * brightness * brightness);
  float mean = 0.0f;
  for (int i = 0; i <= delay; ++i) {
    line[static_cast<size_t>(i)] = excitationFilter.Process(random.Range(-1.0f, 1.0f));
    mean += line[static_cast<size_t>(i)];
  }
  mean /= static_cast<float>(delay + 1);
  // Any constant offset in the noise would go round the loop with the tone and shift the whole
  // note off centre, so the mean is taken out first.
  for (int i = 0; i <= delay; ++i) line[static_cast<size_t>(i)] -= mean;

  // The 0.1 s tail is longer than the 0.08 s damping time, so the string is over 60 dB down when
  // the buffer ends.
  const int length = note.gate + SecondsToSamples(0.1f);
  Samples out(static_cast<size_t>(length));
  for (int n = 0; n < length; ++n) {
    const size_t slot = static_cast<size_t>(n % size);
    // The first delay + 1 samples are the noise itself, played straight from the line. From then
    // on each slot is rewritten from the two samples one period back.
    if (n > delay) {
      const float a = line[static_cast<size_t>((n - delay) % size)];
      const float b = line[static_cast<size_t>((n - delay - 1) % size)];
      const float loss = n < note.gate ? heldLoss : dampedLoss;
      line[slot] = loss * ((1.0f - fraction) * a + fraction * b);
    }
    out[static_cast<size_t>(n)] = 3.0f * note.velocity * line[slot];
  }
  return out;
}

namespace {

// One sine of a struck bar: its frequency as a multiple of the note's, its starting level and its
// own ring time in seconds.
struct Partial {
  float ratio;
  float amplitude;
  float t60;
};

// The fundamental must come first and ring longest, because RenderMallet takes the note's length
// from the first entry. Higher bars ring for less time: a marimba at 440 Hz gets about 1.01 s, and
// from 1035 Hz up it stays at 0.35 s.
std::vector<Partial> MalletPartials(MalletKind kind, float hz) {
  switch (kind) {
    case MalletKind::Marimba: {
      const float ring = std::clamp(1.5f - hz / 900.0f, 0.35f, 1.3f);
      return {{1.0f, 1.0f, ring}, {3.99f, 0.28f, ring * 0.3f}, {9.9f, 0.07f, ring * 0.12f}};
    }
    case MalletKind::Kalimba: {
      const float ring = std::clamp(2.0f - hz / 800.0f, 0.6f, 1.8f);
      return {{1.0f, 1.0f, ring}, {5.9f, 0.3f, ring * 0.15f}, {14.3f, 0.1f, ring * 0.06f}};
    }
    // The glockenspiel uses the return below the switch, which also gives the function a result on
    // every path.
    case MalletKind::Glockenspiel: break;
  }
  return {{1.0f, 1.0f, 2.2f}, {2.76f, 0.35f, 0.8f}, {5.4f, 0.2f, 0.35f}, {8.93f, 0.08f, 0.15f}};
}

}  // namespace

Samples RenderMallet(const Note& note, MalletKind kind, Random& random) {
  std::vector<Partial> partials = MalletPartials(kind, note.hz);
  const float nyquistGuard = 0.45f * kSampleRate;
  // Partials above 19845 Hz would fold back as false tones. A glockenspiel at 2500 Hz loses its
  // 8.93 partial (22325 Hz) and keeps the one at 13500 Hz. The note itself must lie below the
  // limit, since front() below needs at least one partial left.
  partials.erase(std::remove_if(partials.begin(), partials.end(),
                                [&](const Partial& p) { return p.ratio * note.hz > nyquistGuard; }),
                 partials.end());
  const int length = SecondsToSamples(std::min(partials.front().t60, 2.5f));
  std::vector<float> gain(partials.size());
  std::vector<float> decay(partials.size());
  std::vector<Oscillator> oscillators(partials.size(), Oscillator(0.0f));
  for (size_t p = 0; p < partials.size(); ++p) {
    gain[p] = partials[p].amplitude;
    decay[p] = DecayPerSample(partials[p].t60);
  }
  // Tines and steel bars ring longer and brighter than wooden bars: they start quieter.
  const float level = note.velocity * (kind == MalletKind::Marimba ? 1.0f : 0.6f);
  const int attack = SecondsToSamples(0.0015f);
  const int clickLength = SecondsToSamples(0.004f);
  OnePole clickFilter(3000.0f);
  Samples out(static_cast<size_t>(length));
  for (int n = 0; n < length; ++n) {
    float sum = 0.0f;
    for (size_t p = 0; p < partials.size(); ++p) {
      sum += gain[p] * oscillators[p].Sine(partials[p].ratio * note.hz);
      gain[p] *= decay[p];
    }
    if (n < attack) sum *= static_cast<float>(n) / attack;
    // The click is added after the attack ramp so that the ramp does not soften it. It takes 176
    // random values per note, whatever the pitch.
    if (n < clickLength) sum += 0.15f * clickFilter.Process(random.Range(-1.0f, 1.0f));
    // Fades the last 200 samples, as the fundamental may still be ringing faintly where the buffer
    // stops.
    const float fadeOut = std::min(1.0f, static_cast<float>(length - n) / 200.0f);
    out[static_cast<size_t>(n)] = level * sum * fadeOut;
  }
  return out;
}

// Frequency modulation: one sine shifts the phase of another, and a ratio that is not a whole
// number gives the clanging overtones.
Samples RenderBell(const Note& note, float ratio, float t60) {
  const int length = SecondsToSamples(t60);
  const float decay = DecayPerSample(t60);
  // The modulation dies in about a third of the note's time, so the strike is bright and the tail
  // settles to a nearly pure sine.
  const float indexDecay = DecayPerSample(t60 * 0.35f);
  float amplitude = 0.8f * note.velocity;
  float index = 2.5f;
  Samples out(static_cast<size_t>(length));
  const int attack = SecondsToSamples(0.002f);
  Oscillator carrier(0.0f);
  Oscillator modulator(0.0f);
  for (int n = 0; n < length; ++n) {
    const float modulation = index * modulator.Sine(ratio * note.hz);
    // The modulation is added to the phase that is read and never stored in the carrier, so the
    // pitch does not drift.
    float s = std::sin(kTwoPi * carrier.Phase(note.hz) + modulation);
    if (n < attack) s *= static_cast<float>(n) / attack;
    const float fadeOut = std::min(1.0f, static_cast<float>(length - n) / 200.0f);
    out[static_cast<size_t>(n)] = amplitude * s * fadeOut;
    amplitude *= decay;
    index *= indexDecay;
  }
  return out;
}

Samples RenderFlute(const Note& note, Random& random) {
  const Envelope envelope{0.045f, 0.4f, 0.8f, 0.14f};
  const int length = envelope.Length(note.gate);
  // The breath noise is centred an octave above the note so that it follows the melody, and stops
  // rising at 9000 Hz.
  Biquad breath = Biquad::Bandpass(std::min(note.hz * 2.0f, 9000.0f), 1.5f);
  float phase = 0.0f;
  Samples out(static_cast<size_t>(length));
  for (int n = 0; n < length; ++n) {
    const float t = static_cast<float>(n) / kSampleRate;
    // The vibrato changes the step, not the finished phase, so the tone stays continuous. The
    // harmonics below share this one phase and remain locked together.
    phase += note.hz * Vibrato(t, 0.25f, 5.2f, 0.0045f) / kSampleRate;
    phase -= std::floor(phase);
    const float w = kTwoPi * phase;
    const float tone = std::sin(w) + 0.3f * std::sin(2.0f * w) + 0.12f * std::sin(3.0f * w);
    // The breath is strongest at the start, 0.38, and falls within a few hundredths of a second to
    // a steady 0.08.
    const float chiff = 0.08f + 0.3f * std::exp(-t / 0.03f);
    const float s = tone + chiff * breath.Process(random.Range(-1.0f, 1.0f)) * 2.0f;
    out[static_cast<size_t>(n)] = note.velocity * 0.4f * envelope.At(n, note.gate) * s;
  }
  return out;
}

Samples RenderSynthLead(const Note& note, LeadKind kind) {
  const Envelope envelope{0.012f, 0.3f, 0.7f, 0.16f};
  const int length = envelope.Length(note.gate);
  Oscillator first(0.0f);
  // A different start phase keeps the two oscillators from beginning as one doubled wave.
  Oscillator second(0.37f);
  Svf filter;
  const float detune = CentsRatio(7.0f);
  // The square is the richer of the two in the low harmonics that the filter lets through.
  const float gain = kind == LeadKind::Square ? 0.45f : 0.9f;
  Samples out(static_cast<size_t>(length));
  for (int n = 0; n < length; ++n) {
    const float t = static_cast<float>(n) / kSampleRate;
    const float hz = note.hz * Vibrato(t, 0.3f, 5.5f, 0.006f);
    float raw = 0.0f;
    if (kind == LeadKind::Square) {
      raw = 0.5f * (first.Pulse(hz, 0.5f) + second.Pulse(hz * detune, 0.3f));
    } else {
      // Detuned both ways, the saws are 14 cents apart: at 440 Hz they beat about 3.6 times a
      // second. The square pair differs by 7 cents only.
      raw = 0.5f * (first.Saw(hz / detune) + second.Saw(hz * detune));
    }
    // Setting the filter costs a tangent, so it is done every 32 samples, under 1 ms. Sample 0 is
    // included, as the filter is silent until set. At 440 Hz the cutoff falls from 5960 towards
    // 2960 Hz.
    if (n % 32 == 0) {
      const float sweep = std::exp(-t / 0.15f);
      filter.Set(std::min(note.hz * 4.0f + 1200.0f + 3000.0f * sweep, 12000.0f), 0.2f);
    }
    out[static_cast<size_t>(n)] =
        note.velocity * gain * envelope.At(n, note.gate) * filter.Lowpass(raw);
  }
  return out;
}

Samples RenderBass(const Note& note, BassKind kind) {
  const Envelope envelope = kind == BassKind::Round ? Envelope{0.004f, 0.35f, 0.55f, 0.07f}
                                                    : Envelope{0.003f, 0.25f, 0.7f, 0.05f};
  const int length = envelope.Length(note.gate);
  const float level = note.velocity * (kind == BassKind::Round ? 0.45f : 0.5f);
  Oscillator saw(0.0f);
  Oscillator sub(0.0f);
  Svf filter;
  float phase = 0.0f;
  Samples out(static_cast<size_t>(length));
  for (int n = 0; n < length; ++n) {
    const float t = static_cast<float>(n) / kSampleRate;
    float s = 0.0f;
    if (kind == BassKind::Round) {
      phase += note.hz / kSampleRate;
      phase -= std::floor(phase);
      const float w = kTwoPi * phase;
      const float bright = 0.25f + 0.35f * std::exp(-t / 0.05f);
      // The tanh rounds the peaks and adds harmonics; dividing by tanh(1.6) brings an input of 1
      // back to 1.
      s = std::tanh(1.6f * (std::sin(w) + bright * std::sin(2.0f * w))) / std::tanh(1.6f);
    } else {
      if (n % 16 == 0) {
        const float sweep = std::exp(-t / 0.12f);
        // Velocity opens the filter as well as raising the level, so harder notes are brighter. At
        // 55 Hz and full velocity the cutoff falls from 2160 towards 260 Hz.
        filter.Set(note.hz * 2.0f + 150.0f + 1900.0f * note.velocity * sweep, 0.35f);
      }
      // The pulse runs an octave below the note and adds weight under the saw.
      s = filter.Lowpass(0.6f * saw.Saw(note.hz) + 0.5f * sub.Pulse(note.hz * 0.5f, 0.5f));
    }
    out[static_cast<size_t>(n)] = level * envelope.At(n, note.gate) * s;
  }
  return out;
}

// chordHz must hold at least one note, since the voice gain divides by the square root of the
// voice count.
StereoSamples RenderPad(const std::vector<float>& chordHz, int gate, float velocity,
                        const PadTone& tone, Random& random) {
  const Envelope envelope{tone.attack, 1.5f, 0.85f, tone.release};
  const int length = envelope.Length(gate);
  struct Voice {
    Oscillator oscillator;
    float hz;
    PanGains pan;
  };
  std::vector<Voice> voices;
  const float detunes[3] = {-tone.detuneCents, 0.0f, tone.detuneCents};
  const float pans[3] = {-0.7f, 0.0f, 0.7f};
  for (float hz : chordHz) {
    for (int v = 0; v < 3; ++v) {
      // Each note becomes three saws: flat on the left, true in the centre, sharp on the right.
      // Random start phases keep them from adding up to one sharp peak at the start.
      voices.push_back({Oscillator(random.Unit()), hz * CentsRatio(detunes[v]), Pan(pans[v])});
    }
  }
  const float lfoPhase = random.Range(0.0f, kTwoPi);
  // Voices with unrelated phases add in power, so the square root keeps big chords about as loud
  // as small ones: four notes make 12 voices at 0.17 each for full velocity.
  const float voiceGain = 0.6f * velocity / std::sqrt(static_cast<float>(voices.size()));
  Svf leftFilter;
  Svf rightFilter;
  StereoSamples out{Samples(static_cast<size_t>(length)), Samples(static_cast<size_t>(length))};
  for (int n = 0; n < length; ++n) {
    if (n % 64 == 0) {
      const float t = static_cast<float>(n) / kSampleRate;
      // A slow sweep of 30% either way, taking about 6 s per cycle, keeps long chords moving. Both
      // sides get the same cutoff but need their own filter, because each holds the state of its
      // own signal.
      const float cutoff = tone.cutoff * (1.0f + 0.3f * std::sin(kTwoPi * 0.17f * t + lfoPhase));
      leftFilter.Set(cutoff, 0.1f);
      rightFilter.Set(cutoff, 0.1f);
    }
    float left = 0.0f;
    float right = 0.0f;
    for (Voice& voice : voices) {
      const float s = voice.oscillator.Saw(voice.hz);
      left += s * voice.pan.left;
      right += s * voice.pan.right;
    }
    const float level = voiceGain * envelope.At(n, gate);
    out.left[static_cast<size_t>(n)] = level * leftFilter.Lowpass(left);
    out.right[static_cast<size_t>(n)] = level * rightFilter.Lowpass(right);
  }
  return out;
}

}  // namespace datagen::audio
