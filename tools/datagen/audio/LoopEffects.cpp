// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "LoopEffects.h"

#include <array>
#include <cmath>

namespace datagen::audio {

namespace {

// A feedback comb with a low-pass in its loop, the body of the reverb's tail.
class Comb {
 public:
  Comb(int size, float feedback, float damping)
      : buffer_(static_cast<size_t>(size), 0.0f), feedback_(feedback), damping_(damping) {}
  float Process(float x) {
    const float out = buffer_[index_];
    stored_ = out * (1.0f - damping_) + stored_ * damping_;
    buffer_[index_] = x + stored_ * feedback_;
    if (++index_ == buffer_.size()) index_ = 0;
    return out;
  }

 private:
  Samples buffer_;
  float feedback_;
  float damping_;
  float stored_ = 0.0f;
  size_t index_ = 0;
};

// A Schroeder all-pass that diffuses the combs' echoes into a smooth tail.
class Allpass {
 public:
  explicit Allpass(int size) : buffer_(static_cast<size_t>(size), 0.0f) {}
  float Process(float x) {
    const float delayed = buffer_[index_];
    buffer_[index_] = x + delayed * 0.5f;
    if (++index_ == buffer_.size()) index_ = 0;
    return delayed - x;
  }

 private:
  Samples buffer_;
  size_t index_ = 0;
};

// One side of the reverb; the right side's delays are a little longer, which decorrelates them.
class ReverbChannel {
 public:
  ReverbChannel(int spread, const ReverbSettings& settings) {
    static const std::array<int, 8> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const std::array<int, 4> kAllpasses = {556, 441, 341, 225};
    const float feedback = 0.7f + 0.28f * settings.roomSize;
    const float damping = 0.4f * settings.damping;
    for (int size : kCombs) combs_.emplace_back(size + spread, feedback, damping);
    for (int size : kAllpasses) allpasses_.emplace_back(size + spread);
  }
  float Process(float x) {
    float sum = 0.0f;
    for (Comb& comb : combs_) sum += comb.Process(x);
    for (Allpass& allpass : allpasses_) sum = allpass.Process(sum);
    return sum;
  }

 private:
  std::vector<Comb> combs_;
  std::vector<Allpass> allpasses_;
};

// Runs process(index, isSecondPass) over every sample of a loop of the given length twice.
template <typename Process>
void TwoPasses(size_t length, Process process) {
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < length; ++i) process(i, pass == 1);
  }
}

StereoSamples Silent(size_t length) { return {Samples(length, 0.0f), Samples(length, 0.0f)}; }

}  // namespace

StereoSamples CircularReverb(const StereoSamples& send, const ReverbSettings& settings) {
  const size_t length = send.left.size();
  ReverbChannel left(0, settings);
  ReverbChannel right(23, settings);
  // Bass kept out of the reverb keeps the mix clear.
  Biquad leftCut = Biquad::Highpass(180.0f, 0.7f);
  Biquad rightCut = Biquad::Highpass(180.0f, 0.7f);
  const float inputGain = 0.015f;
  const float direct = 0.5f + 0.5f * settings.width;
  const float cross = 0.5f - 0.5f * settings.width;
  StereoSamples out = Silent(length);
  TwoPasses(length, [&](size_t i, bool keep) {
    const float l = left.Process(inputGain * leftCut.Process(send.left[i]));
    const float r = right.Process(inputGain * rightCut.Process(send.right[i]));
    if (!keep) return;
    out.left[i] = direct * l + cross * r;
    out.right[i] = direct * r + cross * l;
  });
  return out;
}

StereoSamples CircularEcho(const StereoSamples& send, const EchoSettings& settings) {
  const size_t length = send.left.size();
  const size_t delay = static_cast<size_t>(settings.delaySamples);
  Samples leftLine(delay, 0.0f);
  Samples rightLine(delay, 0.0f);
  OnePole leftTone(settings.toneHz);
  OnePole rightTone(settings.toneHz);
  size_t index = 0;
  StereoSamples out = Silent(length);
  TwoPasses(length, [&](size_t i, bool keep) {
    const float l = leftLine[index];
    const float r = rightLine[index];
    // The first repeat comes on the left, the next on the right, and so on.
    leftLine[index] =
        0.5f * (send.left[i] + send.right[i]) + settings.feedback * rightTone.Process(r);
    rightLine[index] = settings.feedback * leftTone.Process(l);
    if (++index == delay) index = 0;
    if (!keep) return;
    out.left[i] = l;
    out.right[i] = r;
  });
  return out;
}

void CircularHighpass(StereoSamples& loop, float hz) {
  const StereoSamples input = loop;
  Biquad left = Biquad::Highpass(hz, 0.7f);
  Biquad right = Biquad::Highpass(hz, 0.7f);
  TwoPasses(input.left.size(), [&](size_t i, bool keep) {
    const float l = left.Process(input.left[i]);
    const float r = right.Process(input.right[i]);
    if (!keep) return;
    loop.left[i] = l;
    loop.right[i] = r;
  });
}

}  // namespace datagen::audio
