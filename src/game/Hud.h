// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The head-up display drawn over every frame: the level's progress bar, the score counting up
// towards the real one, the level number and the lives left.

#include "assets/CachedPicture.h"
#include "game/DigitFont.h"

struct GLWindow;

class Hud {
 public:
  // Loads the panel and life pictures; the bar starts empty and the shown score at 0.
  explicit Hud(GLWindow* window);
  // Frees the panel and life pictures (the digit lists stay).
  ~Hud();
  Hud(const Hud&) = delete;
  Hud& operator=(const Hud&) = delete;

  // One step (1/60 s) from gameProgress(): the bar grows one pixel towards the level's food
  // share or drops to it at once; the shown score climbs 50 towards the total score.
  void Update();

  // Draws the bar, the panel, the shown score, the level number, the life icon and the lives
  // over the scene, starting from the modelview in force (the renderer leaves the identity).
  void Draw() const;

  GLWindow* window;            // borrowed; its size sets the 2-D space
  OwnedPicture panelPicture;   // "Textures/HudTopLeft.tif"
  OwnedPicture lifePicture;    // "Textures/Life.tif"
  DigitFont digits;
  float barHeight = 32.0f;     // pixels, of the bar's frame
  float barWidth = 277.0f;     // pixels, of the bar's frame
  float barFill = 0.0f;        // pixels of the filled part, at most barWidth - 4
  float shownScore = 0.0f;     // the score as displayed
};
