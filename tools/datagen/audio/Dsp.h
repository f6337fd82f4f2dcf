// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The small signal-processing kit every generated sound is made with. Samples are floats at
// kSampleRate, full scale at +-1; frequencies in Hz, times in seconds unless a name says samples.

#include <cstdint>
#include <vector>

namespace datagen::audio {

constexpr int kSampleRate = 44100;
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

using Samples = std::vector<float>;

struct StereoSamples {
  Samples left;
  Samples right;
};

// Frequency of a MIDI note number (69 is A at 440 Hz); a fraction bends the pitch.
float MidiToHz(float midi);

// Seconds as whole samples, rounded, never negative.
int SecondsToSamples(float seconds);

// Per-sample gain of an exponential decay that falls by 60 dB in t60 seconds.
float DecayPerSample(float t60);

// Gains of a constant-power pan: -1 is hard left, 0 centre, 1 hard right.
struct PanGains {
  float left;
  float right;
};
PanGains Pan(float pan);

// Largest magnitude in the samples.
float Peak(const Samples& samples);

// Root mean square of the samples (0 for none).
float Rms(const Samples& samples);

// Scales the samples so their largest magnitude becomes peak (silence stays silent).
void NormalisePeak(Samples& samples, float peak);

// Adds b, scaled by gain, into a from `seconds` on, growing a as needed.
void MixAt(Samples& a, const Samples& b, float seconds, float gain);

// An effect made ready to write: a fade over its last 220 samples (5 ms), so the last one does
// not step to silence, then its peak set.
Samples FinishEffect(Samples sound, float peak);

// A two-pole filter in the audio-cookbook forms; the band-pass peaks at 0 dB.
class Biquad {
 public:
  static Biquad Lowpass(float hz, float q);
  static Biquad Highpass(float hz, float q);
  static Biquad Bandpass(float hz, float q);

  // Filters one sample.
  float Process(float x) {
    const float y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  Biquad(float b0, float b1, float b2, float a0, float a1, float a2);
  float b0_, b1_, b2_, a1_, a2_;
  float z1_ = 0.0f;
  float z2_ = 0.0f;
};

// A one-pole low-pass, cheap enough to smooth or darken anything.
class OnePole {
 public:
  explicit OnePole(float hz) { SetCutoff(hz); }
  // Moves the cutoff without disturbing the state.
  void SetCutoff(float hz);
  // Filters one sample (low-pass output).
  float Process(float x) {
    state_ += coefficient_ * (x - state_);
    return state_;
  }

 private:
  float coefficient_ = 1.0f;
  float state_ = 0.0f;
};

// A state-variable filter (trapezoidal) whose cutoff may change on every sample.
class Svf {
 public:
  // resonance 0 is gentle (Q 0.5), towards 1 it rings.
  void Set(float hz, float resonance);
  // Filters one sample, returning the low-pass output.
  float Lowpass(float x);
  // Filters one sample, returning the band-pass output.
  float Bandpass(float x);

 private:
  void Tick(float x);
  float g_ = 0.0f, k_ = 2.0f, a1_ = 1.0f, a2_ = 0.0f, a3_ = 0.0f;
  float ic1_ = 0.0f, ic2_ = 0.0f, low_ = 0.0f, band_ = 0.0f;
};

// A band-limited sawtooth (polyBLEP) or pulse, from a start phase in [0, 1).
class Oscillator {
 public:
  explicit Oscillator(float phase) : phase_(phase) {}
  // The next sawtooth sample at frequency hz, in [-1, 1].
  float Saw(float hz);
  // The next pulse sample at frequency hz with the given duty cycle (0.5 is square).
  float Pulse(float hz, float duty);
  // The next sine sample at frequency hz.
  float Sine(float hz);
  // The phase in [0, 1) before this step, then advances at frequency hz.
  float Phase(float hz);

 private:
  float Advance(float hz);
  float phase_;
};

// Attack / decay / sustain / release envelope: exponential-looking, never negative. gate is the
// note's held length in samples; the release starts there.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.2f;
  float sustain = 1.0f;
  float release = 0.1f;

  // Level at sample index i of a note held for gate samples.
  float At(int i, int gate) const;
  // Samples the note sounds in total: gate plus release tail.
  int Length(int gate) const;
};

}  // namespace datagen::audio
