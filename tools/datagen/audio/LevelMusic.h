// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The five pieces of level music, one mood each: 1 calm and bubbly, 2 playful, 3 curious,
// 4 tense, 5 driving.

#include "Dsp.h"

namespace datagen::audio {

constexpr int kMusicLevels = 5;

// The finished stereo loop for a level from 1 to kMusicLevels: whole bars, its end flowing
// into its start.
StereoSamples ComposeLevelMusic(int level);

}  // namespace datagen::audio
