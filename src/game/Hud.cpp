// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "game/Hud.h"

#include "app/GLWindow.h"
#include "game/GameProgress.h"
#include "app/ScreenSpace.h"

#include <epoxy/gl.h>

namespace {

// The yellow that tints the panel, the life icon and the three figures.
constexpr float kTintRed = 0.92f, kTintGreen = 0.89f, kTintBlue = 0.08f;
constexpr float kPanelWidth = 512.0f, kPanelHeight = 128.0f;
constexpr float kLifeSize = 64.0f;
// The fill keeps clear of the frame's right edge: at most bar width - 4 pixels.
constexpr float kFillMargin = 4.0f;
constexpr float kScoreStep = 50.0f;  // shown-score points per step

void DrawTintedPicture(GLuint texture, float width, float height) {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor3f(kTintRed, kTintGreen, kTintBlue);
  glBindTexture(GL_TEXTURE_2D, texture);
  DrawQuad(width, height, 1.0f);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_BLEND);
}

}  // namespace

Hud::Hud(GLWindow* window)
    : window(window),
      panelPicture(CachedPicture::Load("Textures/HudTopLeft.tif")),
      lifePicture(CachedPicture::Load("Textures/Life.tif")) {}

Hud::~Hud() = default;

void Hud::Update() {
  const GameProgress& progress = gameProgress();
  // A target of 0 divides to infinity (some food) or NaN (none); NaN compares false both
  // ways, so the fill then stays where it is.
  const float target = progress.levelFood / progress.levelTarget * (barWidth - 2.0f);
  if (target > barFill) {
    barFill += 1.0f;
  } else if (target < barFill) {
    barFill = target;
  }
  if (barFill > barWidth - kFillMargin) barFill = barWidth - kFillMargin;
  if (progress.totalScore > shownScore) {
    shownScore += kScoreStep;
    if (shownScore > progress.totalScore) shownScore = progress.totalScore;
  }
}

void Hud::Draw() const {
  const GameProgress& progress = gameProgress();
  BeginScreenSpace(*window, false);

  // The bar's black frame and its fill, one pixel inside.
  glTranslatef(140.0f, static_cast<float>(window->height) - 50.0f, 0.0f);
  glColor3f(0.0f, 0.0f, 0.0f);
  glBindTexture(GL_TEXTURE_2D, 0);
  DrawQuad(barWidth, barHeight, 1.0f);
  glTranslatef(1.0f, 1.0f, 0.0f);
  glColor3f(0.91f, 0.77f, 0.01f);
  DrawQuad(barFill, barHeight - 2.0f, 1.0f);

  // The panel over the bar, sticking out of the window's top-left corner.
  glTranslatef(-148.0f, -78.0f, 0.0f);
  DrawTintedPicture(panelPicture.textureId(), kPanelWidth, kPanelHeight);

  // Score, then the level number below it; the figures take the tint in force.
  const int32_t score = DigitFont::Figure(shownScore);
  glTranslatef(142.0f, 45.0f, 0.0f);
  digits.DrawNumber(score);
  glTranslatef(static_cast<float>(-DigitFont::NumberWidth(score)), -30.0f, 0.0f);
  digits.DrawNumber(progress.levelNumber);

  // The life icon and the lives, from the end of the level number.
  glTranslatef(static_cast<float>(window->width) - 290.0f, 35.0f, 0.0f);
  DrawTintedPicture(lifePicture.textureId(), kLifeSize, kLifeSize);
  glTranslatef(55.0f, 20.0f, 0.0f);
  digits.DrawNumber(progress.lives);

  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  EndScreenSpace();
}
