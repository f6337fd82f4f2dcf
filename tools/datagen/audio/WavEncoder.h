// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// RIFF WAVE files of 16-bit PCM, the format the game's effects are stored in.

#include "Dsp.h"

#include <cstdint>
#include <vector>

namespace datagen::audio {

// A complete mono 16-bit WAV file of the samples (clamped to full scale, rounded).
std::vector<uint8_t> EncodeWav16(const Samples& samples, int sampleRate);

}  // namespace datagen::audio
