// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The jingles at the turns of the game: a level cleared, the victory after the last level and
// the game over. Short phrases of the music's own instruments, mono and peak-normalised like the
// other effects; the game plays each once, as an effect.

#include "Dsp.h"

namespace datagen::audio {

// A quick rising arpeggio on the marimba that ends on a bell: about a second.
Samples RenderLevelClearedJingle();

// A fanfare: a climbing phrase on the square lead over plucked chords, ending on a held major
// chord with bells; about three seconds.
Samples RenderVictoryJingle();

// The sad trombone of cartoons: four falling notes on a muted sawtooth, the last one sagging
// and wobbling, then a few bubbles; about two and a half seconds.
Samples RenderGameOverJingle();

}  // namespace datagen::audio
