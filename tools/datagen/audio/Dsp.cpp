// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace datagen::audio {

// Twelve notes double the frequency: 81 gives 880 Hz and 57 gives 220 Hz.
float MidiToHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

int SecondsToSamples(float seconds) {
  return std::max(0, static_cast<int>(std::lround(seconds * kSampleRate)));
}

float DecayPerSample(float t60) {
  // The gain is the Nth root of 0.001 for N samples, so N multiplications reach -60 dB. N is held
  // at 1 or more, so a t60 of zero gives a gain of 0.001 instead of a division by zero.
  return std::pow(0.001f, 1.0f / std::max(1.0f, t60 * kSampleRate));
}

PanGains Pan(float pan) {
  // Maps -1 to 1 onto a quarter turn. The squares of cosine and sine add up to 1, so the power
  // stays equal across the field: centre gives about 0.707 on both sides, not 0.5.
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * kPi;
  return {std::cos(angle), std::sin(angle)};
}

float Peak(const Samples& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

float Rms(const Samples& samples) {
  if (samples.empty()) return 0.0f;
  // Summed in double, because a long piece adds millions of small squares that a float total would
  // round away.
  double sum = 0.0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

void NormalisePeak(Samples& samples, float peak) {
  const float current = Peak(samples);
  if (current <= 0.0f) return;
  const float gain = peak / current;
  for (float& s : samples) s *= gain;
}

void MixAt(Samples& a, const Samples& b, float seconds, float gain) {
  // A negative time counts as 0, so b then starts at the beginning of a.
  const size_t offset = static_cast<size_t>(SecondsToSamples(seconds));
  if (a.size() < offset + b.size()) a.resize(offset + b.size(), 0.0f);
  for (size_t i = 0; i < b.size(); ++i) a[offset + i] += gain * b[i];
}

Samples FinishEffect(Samples sound, float peak) {
  // The fade comes before the peak is set: if the loudest sample lies in the faded tail, the
  // result still reaches peak exactly.
  const size_t fade = std::min<size_t>(sound.size(), 220);
  for (size_t i = 0; i < fade; ++i) sound[sound.size() - 1 - i] *= static_cast<float>(i) / fade;
  NormalisePeak(sound, peak);
  return sound;
}

// Dividing by a0 once here lets Process run without it.
Biquad::Biquad(float b0, float b1, float b2, float a0, float a1, float a2)
    : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}

namespace {

struct CookbookTerms {
  float cosW;
  float alpha;
};

// The clamp keeps the angle between 10 Hz and 19845 Hz, below half the sample rate where the
// formulas break down. q must not be zero.
CookbookTerms Terms(float hz, float q) {
  const float w = kTwoPi * std::clamp(hz, 10.0f, 0.45f * kSampleRate) / kSampleRate;
  return {std::cos(w), std::sin(w) / (2.0f * q)};
}

}  // namespace

// At 0 Hz the numerator and denominator sums are both 2 - 2 cosW, so steady levels pass at gain 1.
// The high-pass numerator sums to zero there and removes them.
Biquad Biquad::Lowpass(float hz, float q) {
  const CookbookTerms t = Terms(hz, q);
  return Biquad((1 - t.cosW) / 2, 1 - t.cosW, (1 - t.cosW) / 2, 1 + t.alpha, -2 * t.cosW,
                1 - t.alpha);
}

Biquad Biquad::Highpass(float hz, float q) {
  const CookbookTerms t = Terms(hz, q);
  return Biquad((1 + t.cosW) / 2, -(1 + t.cosW), (1 + t.cosW) / 2, 1 + t.alpha, -2 * t.cosW,
                1 - t.alpha);
}

Biquad Biquad::Bandpass(float hz, float q) {
  const CookbookTerms t = Terms(hz, q);
  return Biquad(t.alpha, 0, -t.alpha, 1 + t.alpha, -2 * t.cosW, 1 - t.alpha);
}

void OnePole::SetCutoff(float hz) {
  // The share of the distance to the input covered in one sample: about 0.13 at 1000 Hz.
  coefficient_ = 1.0f - std::exp(-kTwoPi * std::clamp(hz, 1.0f, 0.49f * kSampleRate) / kSampleRate);
}

// Must be called before the first sample, because with the default coefficients the output stays
// at zero. It leaves the state alone, so the cutoff can move in mid-note without a click.
void Svf::Set(float hz, float resonance) {
  g_ = std::tan(kPi * std::clamp(hz, 10.0f, 0.45f * kSampleRate) / kSampleRate);
  // The damping runs from 2 down to 0.1 and never to zero, so Q stays between 0.5 and 10 and the
  // filter cannot ring forever.
  k_ = 2.0f - 1.9f * std::clamp(resonance, 0.0f, 1.0f);
  a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
  a2_ = g_ * a1_;
  a3_ = g_ * a2_;
}

// Advances both integrators by one sample and yields both outputs. Lowpass and Bandpass each call
// it, so use only one of them per input sample.
void Svf::Tick(float x) {
  const float v3 = x - ic2_;
  band_ = a1_ * ic1_ + a2_ * v3;
  low_ = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0f * band_ - ic1_;
  ic2_ = 2.0f * low_ - ic2_;
}

float Svf::Lowpass(float x) {
  Tick(x);
  return low_;
}

float Svf::Bandpass(float x) {
  Tick(x);
  return band_;
}

namespace {

// The polyBLEP correction around a discontinuity at phase 0, for phase step dt.
float Blep(float t, float dt) {
  // Just after the wrap the correction rises from -1 to 0, and just before it from 0 to 1. A saw
  // therefore meets its jump at 0 from both sides instead of leaping from 1 to -1, which reduces
  // aliasing.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

}  // namespace

float Oscillator::Advance(float hz) {
  const float dt = hz / kSampleRate;
  phase_ += dt;
  if (phase_ >= 1.0f) phase_ -= std::floor(phase_);
  return dt;
}

float Oscillator::Saw(float hz) {
  // The phase is read before the step, so the first sample uses the start phase.
  const float t = phase_;
  const float dt = Advance(hz);
  return 2.0f * t - 1.0f - Blep(t, dt);
}

float Oscillator::Pulse(float hz, float duty) {
  const float t = phase_;
  const float dt = Advance(hz);
  float value = t < duty ? 1.0f : -1.0f;
  value += Blep(t, dt);
  // The falling edge is at phase duty, so the phase is shifted to put that edge at 0 for Blep. The
  // correction is added at the rising edge and subtracted here because the jumps are opposite.
  float shifted = t - duty;
  if (shifted < 0.0f) shifted += 1.0f;
  value -= Blep(shifted, dt);
  return value;
}

float Oscillator::Sine(float hz) {
  const float t = phase_;
  Advance(hz);
  return std::sin(kTwoPi * t);
}

float Oscillator::Phase(float hz) {
  const float t = phase_;
  Advance(hz);
  return t;
}

float Envelope::At(int i, int gate) const {
  const float t = static_cast<float>(i) / kSampleRate;
  const float held = static_cast<float>(gate) / kSampleRate;
  const auto sustained = [this](float time) {
    // An attack of zero skips this branch and so never divides by zero.
    if (time < attack) return time / attack;
    return sustain + (1.0f - sustain) * std::exp(-(time - attack) / std::max(decay, 1e-4f));
  };
  if (t < held) return sustained(t);
  const float releaseTime = t - held;
  // The release starts from the level reached, not from sustain: a note let go halfway through its
  // attack fades from 0.5. The factor 6.9 is about ln 1000, so the level is 60 dB lower after
  // release seconds, where Length ends the note.
  return sustained(held) * std::exp(-releaseTime * 6.9f / std::max(release, 1e-4f));
}

int Envelope::Length(int gate) const { return gate + SecondsToSamples(release); }

}  // namespace datagen::audio
