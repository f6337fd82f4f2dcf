// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "SoundEffects.h"

#include "Drums.h"
#include "pictures/Random.h"

#include <algorithm>
#include <cmath>

namespace datagen::audio {

namespace {

// Synthesises the bites and the yelp from small parts: each part renders its own buffer, MixAt
// lays the buffers over one another, and the result is finished at a set peak, the bites after a
// tanh has thickened them. Each renderer builds its generator from a fixed seed and passes it on
// by reference, so the order of the draws is part of the sound: an added or moved draw shifts
// those after it.
constexpr float kBitePeak = 0.95f;
constexpr float kScreamPeak = 0.7f;

// The teeth meeting: a few milliseconds of bright noise.
Samples Snap(float seconds, Random& random) {
  const int length = SecondsToSamples(seconds);
  Biquad highpass = Biquad::Highpass(1800.0f, 0.8f);
  Samples out(static_cast<size_t>(length));
  for (int n = 0; n < length; ++n) {
    // The decay's time constant is a quarter of the length, so the last sample is down to about
    // e^-4, under 2 % of the start.
    const float envelope = std::exp(-static_cast<float>(n) / (0.25f * length));
    out[static_cast<size_t>(n)] = envelope * highpass.Process(random.Range(-1.0f, 1.0f));
  }
  return out;
}

// The jaw's body: a sine falling in pitch, saturated so that it thumps.
Samples Thump(float fromHz, float toHz, float seconds) {
  Samples out = RenderSweptSine({fromHz, toHz, 0.25f * seconds, seconds}, seconds);
  // Ramping the first 40 samples up from zero keeps the sweep from starting with a click; the
  // minimum covers a shorter sound.
  const size_t attack = std::min<size_t>(out.size(), 40);
  for (size_t i = 0; i < attack; ++i) out[i] *= static_cast<float>(i) / static_cast<float>(attack);
  for (float& s : out) s = std::tanh(3.0f * s);
  return out;
}

// Breaking scales and cartilage: a dense spray of tiny filtered noise grains that thins out.
Samples Crunch(float seconds, float centreHz, float grainsPerSecond, Random& random) {
  const int length = SecondsToSamples(seconds);
  Samples out(static_cast<size_t>(length), 0.0f);
  const int grains = static_cast<int>(grainsPerSecond * seconds);
  for (int g = 0; g < grains; ++g) {
    const float when = random.Unit();
    // Grains start at evenly spread times; the spray thins out because their level falls with the
    // square of the time left, to a quarter at the halfway point.
    const float fade = (1.0f - when) * (1.0f - when);
    const int start = static_cast<int>(when * static_cast<float>(length));
    const int grainLength = SecondsToSamples(random.Range(0.0008f, 0.004f));
    Biquad band = Biquad::Bandpass(centreHz * random.Range(0.6f, 1.6f), 1.2f);
    const float level = fade * random.Range(0.3f, 1.0f);
    for (int n = 0; n < grainLength && start + n < length; ++n) {
      const float window = std::sin(kPi * static_cast<float>(n) / grainLength);
      out[static_cast<size_t>(start + n)] +=
          level * window * band.Process(random.Range(-1.0f, 1.0f));
    }
  }
  // Saturation roughens the grains; the low-pass keeps the crunch from turning into hiss.
  Biquad lowpass = Biquad::Lowpass(6500.0f, 0.7f);
  for (float& s : out) s = lowpass.Process(std::tanh(2.0f * s));
  return out;
}

// A cartoon gulp: a round tone sliding up, as the mouthful goes down.
Samples Gulp(float fromHz, float toHz, float seconds) {
  const int length = SecondsToSamples(seconds);
  Samples out(static_cast<size_t>(length));
  float phase = 0.0f;
  for (int n = 0; n < length; ++n) {
    const float t = static_cast<float>(n) / length;
    // Equal times raise the pitch by equal ratios: from 500 to 900 Hz the halfway point is about
    // 671 Hz, not 700. The phase is summed sample by sample so that the wave stays continuous
    // while the pitch moves.
    const float hz = fromHz * std::pow(toHz / fromHz, t);
    phase += hz / kSampleRate;
    phase -= std::floor(phase);
    const float envelope = std::sin(kPi * t);
    const float w = kTwoPi * phase;
    out[static_cast<size_t>(n)] = envelope * (std::sin(w) + 0.3f * std::sin(2.0f * w));
  }
  return out;
}

// Saturates a bite so it stays dense and loud when the game plays it at a third of full volume.
Samples Saturate(Samples sound) {
  // Bringing the peak to 1 first gives the tanh the same drive whatever the parts summed to: 1
  // becomes 0.995, while 0.1 rises to about 0.29.
  NormalisePeak(sound, 1.0f);
  for (float& s : sound) s = std::tanh(3.0f * s);
  return sound;
}

struct Formant {
  float hz;
  float gain;
};

struct Vowel {
  Formant f1, f2, f3;
};

Vowel Blend(const Vowel& a, const Vowel& b, float t) {
  const auto mix = [t](const Formant& x, const Formant& y) {
    return Formant{x.hz + (y.hz - x.hz) * t, x.gain + (y.gain - x.gain) * t};
  };
  return {mix(a.f1, b.f1), mix(a.f2, b.f2), mix(a.f3, b.f3)};
}

// The yelp's vowel at time t: "ee" to "ah" to "oo".
Vowel VowelAt(float t) {
  static const Vowel kEe{{350.0f, 1.0f}, {2300.0f, 0.5f}, {3000.0f, 0.25f}};
  static const Vowel kAh{{850.0f, 1.0f}, {1400.0f, 0.6f}, {2600.0f, 0.25f}};
  static const Vowel kOo{{450.0f, 1.0f}, {850.0f, 0.45f}, {2400.0f, 0.15f}};
  // The pieces agree where they meet, so the vowel glides without a jump: at 0.2 s the first
  // formant is halfway between 350 and 850 Hz, at 600. From 0.65 s on it stays at "oo".
  if (t < 0.1f) return kEe;
  if (t < 0.3f) return Blend(kEe, kAh, (t - 0.1f) / 0.2f);
  if (t < 0.45f) return kAh;
  return Blend(kAh, kOo, std::min(1.0f, (t - 0.45f) / 0.2f));
}

// The voice's pitch: a jump up, a wobbly hold, a fall.
float ScreamPitch(float t) {
  // The three pieces join at 820 Hz: the hold swells to 860 and is back by 0.42 s, and the fall
  // reaches 300 Hz at 0.66 s and stays there.
  float hz = 0.0f;
  if (t < 0.06f) {
    hz = 380.0f + (820.0f - 380.0f) * (t / 0.06f);
  } else if (t < 0.42f) {
    hz = 820.0f + 40.0f * std::sin(kPi * (t - 0.06f) / 0.36f);
  } else {
    const float fall = std::min(1.0f, (t - 0.42f) / 0.24f);
    hz = 820.0f * std::pow(300.0f / 820.0f, fall);
  }
  const float vibrato = 1.0f + 0.035f * std::sin(kTwoPi * 7.0f * t);
  const float warble = 1.0f + 0.03f * std::sin(kTwoPi * 27.0f * t);
  return hz * vibrato * warble;
}

}  // namespace

Samples RenderBiteSnap() {
  Random random(7001);
  Samples out;
  MixAt(out, Snap(0.006f, random), 0.0f, 0.6f);
  MixAt(out, Thump(190.0f, 70.0f, 0.07f), 0.002f, 1.0f);
  MixAt(out, Crunch(0.13f, 3000.0f, 900.0f, random), 0.004f, 0.7f);
  return FinishEffect(Saturate(out), kBitePeak);
}

Samples RenderBiteChomp() {
  Random random(7002);
  Samples out;
  for (float at : {0.0f, 0.115f}) {
    MixAt(out, Snap(0.005f, random), at, 0.5f);
    MixAt(out, Thump(260.0f, 110.0f, 0.055f), at + 0.002f, 0.9f);
    MixAt(out, Crunch(0.06f, 4200.0f, 1100.0f, random), at + 0.004f, 0.55f);
  }
  MixAt(out, Gulp(500.0f, 900.0f, 0.05f), 0.2f, 0.5f);
  return FinishEffect(Saturate(out), kBitePeak);
}

Samples RenderBiteCrunch() {
  Random random(7003);
  Samples out;
  MixAt(out, Snap(0.008f, random), 0.0f, 0.6f);
  MixAt(out, Thump(150.0f, 55.0f, 0.1f), 0.002f, 1.0f);
  MixAt(out, Crunch(0.24f, 2200.0f, 1400.0f, random), 0.006f, 0.8f);
  MixAt(out, Gulp(280.0f, 620.0f, 0.09f), 0.27f, 0.6f);
  return FinishEffect(Saturate(out), kBitePeak);
}

Samples RenderScream() {
  Random random(7004);
  const float seconds = 0.68f;
  const int length = SecondsToSamples(seconds);
  Oscillator voice(0.0f);
  Svf f1;
  Svf f2;
  Svf f3;
  OnePole water(3800.0f);
  Samples out(static_cast<size_t>(length));
  for (int n = 0; n < length; ++n) {
    const float t = static_cast<float>(n) / kSampleRate;
    // The filters are retuned on every 16th sample, beginning with the first so that they are set
    // before use; the formant gains follow the vowel on each sample.
    if (n % 16 == 0) {
      const Vowel vowel = VowelAt(t);
      f1.Set(vowel.f1.hz, 0.85f);
      f2.Set(vowel.f2.hz, 0.85f);
      f3.Set(vowel.f3.hz, 0.85f);
    }
    const Vowel vowel = VowelAt(t);
    const float source = voice.Saw(ScreamPitch(t)) + 0.05f * random.Range(-1.0f, 1.0f);
    const float shaped = vowel.f1.gain * f1.Bandpass(source) + vowel.f2.gain * f2.Bandpass(source) +
                         vowel.f3.gain * f3.Bandpass(source);
    const float attack = std::min(1.0f, t / 0.02f);
    // The voice holds until 0.44 s and fades to zero at 0.64 s; the last 0.04 s feed silence to
    // the water filter so that it can ring out.
    const float release = std::clamp((seconds - 0.04f - t) / 0.2f, 0.0f, 1.0f);
    const float tremolo = 0.85f + 0.15f * std::sin(kTwoPi * 27.0f * t);
    out[static_cast<size_t>(n)] = water.Process(attack * release * tremolo * shaped);
  }
  // Levelling the voice before the bubbles are added fixes their loudness relative to it.
  NormalisePeak(out, 1.0f);
  // The yelp leaves a few bubbles rising behind it.
  for (int k = 0; k < 5; ++k) {
    MixAt(out, RenderBubble(random.Range(700.0f, 1600.0f), random.Range(0.15f, 0.3f)),
          0.4f + 0.05f * static_cast<float>(k) + random.Range(0.0f, 0.03f), 1.0f);
  }
  return FinishEffect(out, kScreamPeak);
}

}  // namespace datagen::audio
