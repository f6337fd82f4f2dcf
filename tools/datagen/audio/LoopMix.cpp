// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "LoopMix.h"

#include <algorithm>
#include <cmath>

namespace datagen::audio {

namespace {

// Both sides get the same length, which lets length() look at the left one alone and the loops
// below index either side with one counter.
StereoSamples Silent(size_t length) { return {Samples(length, 0.0f), Samples(length, 0.0f)}; }

// The sample index on the loop of a position that may lie before or beyond it.
size_t Wrap(int64_t position, size_t length) {
  const int64_t size = static_cast<int64_t>(length);
  // In C++ the remainder keeps the sign of the dividend, so on a loop of 10 samples position -3
  // gives -3 here and needs the size added to become 7. The length must not be 0.
  const int64_t wrapped = position % size;
  return static_cast<size_t>(wrapped < 0 ? wrapped + size : wrapped);
}

float StereoRms(const StereoSamples& s) {
  const float l = Rms(s.left);
  const float r = Rms(s.right);
  // Averages the power of the two sides, not their levels: 0.3 and 0.1 give sqrt(0.5 * (0.09 +
  // 0.01)), about 0.224.
  return std::sqrt(0.5f * (l * l + r * r));
}

}  // namespace

LoopMix::LoopMix(size_t length)
    : dry_(Silent(length)), reverbSend_(Silent(length)), echoSend_(Silent(length)) {}

// The gain comes before the split, so turning a sound down lowers its reverb and echo by the same
// ratio.
void LoopMix::AddFrame(size_t index, float left, float right, const Send& send) {
  left *= send.gain;
  right *= send.gain;
  dry_.left[index] += left;
  dry_.right[index] += right;
  reverbSend_.left[index] += send.reverb * left;
  reverbSend_.right[index] += send.reverb * right;
  echoSend_.left[index] += send.echo * left;
  echoSend_.right[index] += send.echo * right;
}

void LoopMix::Add(const Samples& sound, int64_t start, const Send& send) {
  const PanGains pan = Pan(send.pan);
  size_t index = Wrap(start, length());
  for (float s : sound) {
    AddFrame(index, s * pan.left, s * pan.right, send);
    // A sound longer than the loop goes round again and adds onto its own start.
    if (++index == length()) index = 0;
  }
}

void LoopMix::Add(const StereoSamples& sound, int64_t start, const Send& send) {
  // Balance rather than pan: a centred stereo sound keeps both sides at full level.
  const float leftGain = std::min(1.0f, 1.0f - send.pan);
  // A pan of 0.5 leaves the right at 1 and halves the left.
  const float rightGain = std::min(1.0f, 1.0f + send.pan);
  size_t index = Wrap(start, length());
  for (size_t i = 0; i < sound.left.size(); ++i) {
    AddFrame(index, sound.left[i] * leftGain, sound.right[i] * rightGain, send);
    if (++index == length()) index = 0;
  }
}

StereoSamples LoopMix::Render(const MasterSettings& master) const {
  // The echo is rendered first because part of it is fed into the reverb's input.
  const StereoSamples echo = CircularEcho(echoSend_, master.echo);
  StereoSamples reverbInput = reverbSend_;
  for (size_t i = 0; i < length(); ++i) {
    reverbInput.left[i] += master.echoIntoReverb * echo.left[i];
    reverbInput.right[i] += master.echoIntoReverb * echo.right[i];
  }
  const StereoSamples reverb = CircularReverb(reverbInput, master.reverb);
  StereoSamples out = dry_;
  for (size_t i = 0; i < length(); ++i) {
    out.left[i] += master.echoReturn * echo.left[i] + master.reverbReturn * reverb.left[i];
    out.right[i] += master.echoReturn * echo.right[i] + master.reverbReturn * reverb.right[i];
  }
  // Filtering before measuring keeps the rumble from counting towards the loudness and the peak.
  CircularHighpass(out, 30.0f);

  const float rms = StereoRms(out);
  const float peak = std::max(Peak(out.left), Peak(out.right));
  // A silent mix goes back unscaled, as the gain below would divide by zero.
  if (rms <= 0.0f || peak <= 0.0f) return out;
  // The smaller gain wins. With the default settings, an RMS of 0.126 asks for 0.5 but a peak of
  // 1.25 allows only 0.4, so the loop ends up quieter than its target.
  const float gain = std::min(master.targetRms / rms, master.peakCeiling / peak);
  for (size_t i = 0; i < length(); ++i) {
    out.left[i] *= gain;
    out.right[i] *= gain;
  }
  return out;
}

}  // namespace datagen::audio
