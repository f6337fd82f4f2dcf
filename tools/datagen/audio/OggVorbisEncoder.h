// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Ogg Vorbis files of stereo music, made deterministically: a fixed stream serial number and
// no time stamps, so the same samples always give the same bytes.

#include "Dsp.h"

#include <cstdint>
#include <vector>

namespace datagen::audio {

// A complete Ogg Vorbis file of the stereo samples at kSampleRate with VBR quality -0.1 to 1
// (0.4 is about 128 kbit/s); empty when the encoder refuses the settings. The file's last
// granule position is the exact sample count, so decoders give back exactly that many frames.
std::vector<uint8_t> EncodeOggVorbis(const StereoSamples& music, float quality, int serialNumber,
                                     const char* title);

}  // namespace datagen::audio
