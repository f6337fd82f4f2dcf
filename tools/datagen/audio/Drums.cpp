// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "Drums.h"

#include <algorithm>
#include <cmath>

namespace datagen::audio {

namespace {

// Filtered noise with an exponential decay, the body of snares, hats and shakers.
template <typename Filter>
Samples DecayingNoise(Filter filter, float attack, float t60, float seconds, Random& random) {
  const int length = SecondsToSamples(seconds);
  // At least one sample of attack keeps the division below from being by zero. The ramp counts
  // from n + 1, so the first sample already sounds: with 44 attack samples it starts at 1/44 and
  // reaches full level at n = 43.
  const int attackSamples = std::max(1, SecondsToSamples(attack));
  const float decay = DecayPerSample(t60);
  Samples out(static_cast<size_t>(length));
  float amplitude = 1.0f;
  for (int n = 0; n < length; ++n) {
    const float rise = std::min(1.0f, static_cast<float>(n + 1) / attackSamples);
    // Each sample takes one value from random, so changing the length of one sound also shifts the
    // noise of everything rendered later from the same Random.
    out[static_cast<size_t>(n)] = rise * amplitude * filter.Process(random.Range(-1.0f, 1.0f));
    // The decay waits until the ramp is over, so the attack reaches full level whatever t60 is.
    if (n >= attackSamples) amplitude *= decay;
  }
  return out;
}

// Adds b scaled by gain into a, growing a where b is longer.
void MixInto(Samples& a, const Samples& b, float gain) {
  if (b.size() > a.size()) a.resize(b.size(), 0.0f);
  for (size_t i = 0; i < b.size(); ++i) a[i] += gain * b[i];
}

// A metallic cluster of square waves at inharmonic ratios, high-passed: cymbal shimmer.
Samples Metal(float t60, float seconds) {
  // The loop bound, the oscillator count and the division by 6 all rely on this table's size. The
  // fundamentals run from 317 Hz to about 682 Hz, far below the 7 kHz high-pass, so what is heard
  // is their dense upper harmonics and not a pitch.
  static const float kRatios[6] = {1.0f, 1.342f, 1.2312f, 1.6532f, 1.9523f, 2.1523f};
  const int length = SecondsToSamples(seconds);
  Biquad highpass = Biquad::Highpass(7000.0f, 0.7f);
  const float decay = DecayPerSample(t60);
  std::vector<Oscillator> oscillators(6, Oscillator(0.0f));
  Samples out(static_cast<size_t>(length));
  float amplitude = 1.0f;
  for (int n = 0; n < length; ++n) {
    float sum = 0.0f;
    for (int i = 0; i < 6; ++i) {
      sum += oscillators[static_cast<size_t>(i)].Pulse(317.0f * kRatios[i], 0.5f);
    }
    out[static_cast<size_t>(n)] = amplitude * highpass.Process(sum / 6.0f);
    amplitude *= decay;
  }
  return out;
}

Samples Kick(bool soft, Random& random) {
  Samples body = soft ? RenderSweptSine({110.0f, 46.0f, 0.035f, 0.45f}, 0.5f)
                      : RenderSweptSine({170.0f, 48.0f, 0.03f, 0.38f}, 0.42f);
  // At 20 ms the click is shorter than either body, so mixing it in never lengthens the kick.
  const Samples click = DecayingNoise(Biquad::Lowpass(soft ? 2500.0f : 6000.0f, 0.7f), 0.0005f,
                                      0.012f, 0.02f, random);
  MixInto(body, click, soft ? 0.15f : 0.35f);
  // Soft clipping keeps the sum of body and click within +-1 and adds harmonics to the low sine. A
  // sample of 1.0 comes out as tanh(1.4), about 0.89.
  for (float& s : body) s = std::tanh(1.4f * s);
  return body;
}

Samples Snare(Random& random) {
  Samples body = RenderSweptSine({260.0f, 185.0f, 0.02f, 0.12f}, 0.15f);
  const Samples overtone = RenderSweptSine({400.0f, 330.0f, 0.02f, 0.08f}, 0.1f);
  MixInto(body, overtone, 0.5f);
  // Scaled before the rattle is mixed in, so this balances the two tones against the noise and
  // leaves the noise alone.
  for (float& s : body) s *= 0.6f;
  const Samples rattle =
      DecayingNoise(Biquad::Bandpass(4200.0f, 0.6f), 0.001f, 0.22f, 0.28f, random);
  // The rattle lasts 0.28 s against the body's 0.15 s, so here the mix grows the buffer and the
  // snare ends in noise alone.
  MixInto(body, rattle, 1.3f);
  return body;
}

Samples Clap(Random& random) {
  // The burst is rendered once and reused, so the three slaps below are identical copies.
  // Rendering it before the tail fixes which random values each one gets.
  const Samples burst =
      DecayingNoise(Biquad::Bandpass(1300.0f, 1.2f), 0.001f, 0.03f, 0.03f, random);
  const Samples tail = DecayingNoise(Biquad::Bandpass(1200.0f, 1.0f), 0.001f, 0.25f, 0.3f, random);
  Samples out(static_cast<size_t>(SecondsToSamples(0.34f)), 0.0f);
  for (int k = 0; k < 3; ++k) {
    // The copies start at 0, 485 and 970 samples. A burst is 1323 samples long, so they overlap
    // and add up.
    const size_t offset = static_cast<size_t>(SecondsToSamples(0.011f * k));
    for (size_t i = 0; i < burst.size() && offset + i < out.size(); ++i) {
      out[offset + i] += burst[i];
    }
  }
  // The tail starts at 30 ms and lasts 300 ms, ending at 0.33 s, inside the 0.34 s buffer. The
  // bounds in both loops matter once any of these times is changed, because out does not grow
  // here.
  const size_t tailStart = static_cast<size_t>(SecondsToSamples(0.03f));
  for (size_t i = 0; i < tail.size() && tailStart + i < out.size(); ++i) {
    out[tailStart + i] += tail[i];
  }
  return out;
}

Samples Hat(bool open, Random& random) {
  const float t60 = open ? 0.45f : 0.06f;
  // The noise outlasts its own t60 by 20 ms, and the metal added next is shorter, so the noise
  // alone sets the hat's length: 0.08 s closed, 0.47 s open.
  Samples noise = DecayingNoise(Biquad::Highpass(8000.0f, 0.7f), 0.0005f, t60, t60 + 0.02f, random);
  MixInto(noise, Metal(t60 * 0.8f, t60), 0.6f);
  return noise;
}

// The pitch starts 1.6 times too high and settles on hz, so a tom at 82 Hz starts near 131 Hz.
Samples Tom(float hz) { return RenderSweptSine({hz * 1.6f, hz, 0.05f, 0.35f}, 0.4f); }

// A nearly steady sine cut off after exactly t60, when it is 60 dB down, with a 10 ms noise tick
// around twice its pitch for the stick.
Samples Block(float hz, float t60, Random& random) {
  Samples out = RenderSweptSine({hz * 1.05f, hz, 0.005f, t60}, t60);
  MixInto(out, DecayingNoise(Biquad::Bandpass(hz * 2.0f, 2.0f), 0.0003f, 0.008f, 0.01f, random),
          0.4f);
  return out;
}

// Brings every drum to about the same loudness at full velocity, so the patterns set the balance.
float Loudness(Drum drum) {
  switch (drum) {
    case Drum::Snare: return 0.6f;
    case Drum::Clap: return 2.5f;
    case Drum::Shaker: return 2.0f;
    case Drum::Crash: return 0.7f;
    default: return 1.0f;
  }
}

}  // namespace

// sweepTime must be above zero, since the first sample would otherwise compute 0 / 0. It is a time
// constant: a sweep from 170 to 48 Hz over 0.03 s has 37% of the gap left after that time, about
// 93 Hz.
Samples RenderSweptSine(const Sweep& sweep, float seconds) {
  const int length = SecondsToSamples(seconds);
  const float decay = DecayPerSample(sweep.t60);
  Samples out(static_cast<size_t>(length));
  float phase = 0.0f;
  float amplitude = 1.0f;
  for (int n = 0; n < length; ++n) {
    const float t = static_cast<float>(n) / kSampleRate;
    const float hz = sweep.endHz + (sweep.startHz - sweep.endHz) * std::exp(-t / sweep.sweepTime);
    out[static_cast<size_t>(n)] = amplitude * std::sin(kTwoPi * phase);
    // The phase is summed step by step because the frequency changes on every sample; sin(2 pi hz
    // t) would jump in phase as hz moves. Dropping whole turns keeps the float precise.
    phase += hz / kSampleRate;
    phase -= std::floor(phase);
    amplitude *= decay;
  }
  return out;
}

// Renders the drum at its natural level, then applies velocity and loudness, then fades the end.
// The toms take nothing from random, so adding one to a pattern leaves the noise of later drums as
// it was.
Samples RenderDrum(Drum drum, float velocity, Random& random) {
  Samples out;
  switch (drum) {
    case Drum::Kick: out = Kick(false, random); break;
    case Drum::SoftKick: out = Kick(true, random); break;
    case Drum::Snare: out = Snare(random); break;
    case Drum::Clap: out = Clap(random); break;
    case Drum::ClosedHat: out = Hat(false, random); break;
    case Drum::OpenHat: out = Hat(true, random); break;
    case Drum::Shaker:
      out = DecayingNoise(Biquad::Bandpass(6500.0f, 1.2f), 0.012f, 0.07f, 0.1f, random);
      break;
    case Drum::Rim: out = Block(1700.0f, 0.05f, random); break;
    case Drum::WoodBlock: out = Block(900.0f, 0.09f, random); break;
    case Drum::LowTom: out = Tom(82.0f); break;
    case Drum::MidTom: out = Tom(123.0f); break;
    case Drum::HighTom: out = Tom(165.0f); break;
    case Drum::Crash: {
      out = DecayingNoise(Biquad::Highpass(3500.0f, 0.6f), 0.001f, 1.6f, 1.7f, random);
      MixInto(out, Metal(1.2f, 1.3f), 0.5f);
      break;
    }
  }
  // Nothing limits the result to +-1: a clap at full velocity is scaled by 2.5, so the mix has to
  // leave room.
  for (float& s : out) s *= velocity * Loudness(drum);
  const size_t fade = std::min<size_t>(out.size(), 64);
  // Counts back from the end, so the very last sample is multiplied by 0 and the hit cannot end in
  // a click. The fade takes 64 samples, about 1.5 ms, or the whole sound if it is shorter.
  for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / fade;
  return out;
}

Samples RenderBubble(float hz, float velocity) {
  // A bubble rings at its resonance and rises in pitch as it shrinks and leaves the water.
  const float t60 = std::clamp(18.0f / hz, 0.012f, 0.08f);
  const int length = SecondsToSamples(t60 * 1.2f);
  const float decay = DecayPerSample(t60);
  const int attack = SecondsToSamples(0.002f);
  Samples out(static_cast<size_t>(length));
  float phase = 0.0f;
  float amplitude = velocity;
  for (int n = 0; n < length; ++n) {
    const float t = static_cast<float>(n) / kSampleRate;
    const float rise = n < attack ? static_cast<float>(n) / attack : 1.0f;
    out[static_cast<size_t>(n)] = rise * amplitude * std::sin(kTwoPi * phase);
    // The pitch climbs in proportion to t / t60. The sound stops at 1.2 t60, so it ends near 2.08
    // times hz, already 72 dB down and in no need of a fade.
    phase += hz * (1.0f + 0.9f * t / t60) / kSampleRate;
    phase -= std::floor(phase);
    amplitude *= decay;
  }
  return out;
}

}  // namespace datagen::audio
