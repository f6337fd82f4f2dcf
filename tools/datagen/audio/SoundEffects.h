// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The game's effects: three bites for eating a fish and the yelp of the player's fish when it
// is hurt. Mono, peak-normalised; the game plays bites quietly over the music (0.3 and 0.5 of
// full volume) and the scream at full volume.

#include "Dsp.h"

namespace datagen::audio {

// A quick snap of the jaws with a short crunch.
Samples RenderBiteSnap();

// A cartoon double chomp, higher and bouncier.
Samples RenderBiteChomp();

// A big crunchy bite that ends with a gulp.
Samples RenderBiteCrunch();

// A short cartoon yelp heard through water: "yee-ow" with a bubbly warble and bubbles after.
Samples RenderScream();

}  // namespace datagen::audio
