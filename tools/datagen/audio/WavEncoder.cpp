// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "WavEncoder.h"

#include <algorithm>
#include <cmath>

namespace datagen::audio {

namespace {

// Builds the file front to back in one byte vector: a 44-byte header, whose sizes are worked out
// from the sample count beforehand, then the samples, two bytes each, low byte first as RIFF
// demands.
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> EncodeWav16(const Samples& samples, int sampleRate) {
  const uint32_t channels = 1;
  const uint32_t bytesPerSample = 2;
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size()) * bytesPerSample * channels;
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes plus the data.
  PutLittleEndian(out, 36 + dataBytes, 4);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutLittleEndian(out, 16, 4);
  PutLittleEndian(out, 1, 2);  // integer PCM
  PutLittleEndian(out, channels, 2);
  PutLittleEndian(out, static_cast<uint32_t>(sampleRate), 4);
  PutLittleEndian(out, static_cast<uint32_t>(sampleRate) * bytesPerSample * channels, 4);
  PutLittleEndian(out, bytesPerSample * channels, 2);
  PutLittleEndian(out, 16, 2);
  PutTag(out, "data");
  PutLittleEndian(out, dataBytes, 4);
  for (float s : samples) {
    // Scaling by 32767 keeps both ends within 16 bits: 1 gives 32767 and -1 gives -32767.
    const long value = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    PutLittleEndian(out, static_cast<uint32_t>(static_cast<int16_t>(value)), 2);
  }
  return out;
}

}  // namespace datagen::audio
