// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "support/GameState.h"

#include "app/TextOverlay.h"
#include "assets/ModelCache.h"
#include "assets/TextureCache.h"
#include "audio/SoundPlayer.h"
#include "config/GameSettings.h"
#include "game/DigitFont.h"
#include "game/FishPopulation.h"
#include "game/GameProgress.h"
#include "platform/CalendarTime.h"
#include "platform/GLExtensions.h"
#include "render/OceanFloor.h"

namespace testsupport {

void ResetLevelState() {
  destroyFishPopulation();
  resetGameProgress();
  DestroyOceanFloor();
  ResetSoundPlayer();
}

void ResetGameState() {
  // Instances first: they point into the models that the cache frees.
  ResetLevelState();
  ResetDigitFont();
  ResetTextOverlay();
  ClearModelCache();
  ClearTextureCache();
  resetGameSettings();
  ResetExtensionString();
  platform::FixCalendarSeconds(std::nullopt);
}

}  // namespace testsupport
