// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "app/ScreenSpace.h"

#include "app/GLWindow.h"

// Draws flat quads in window pixels over the 3-D scene. BeginScreenSpace and EndScreenSpace must
// be paired, since one pushes a projection matrix and the other pops it. Between them DrawVeil and
// DrawPicture set up blending, colour and texture and send their corners through DrawQuad; both
// leave blending off, texture 0 bound and their colour in force.
void PushPixelProjection(int width, int height) {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
}

void PopPixelProjection() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

void SetSceneStates(bool enabled) {
  const auto set = enabled ? glEnable : glDisable;
  set(GL_LIGHTING);
  set(GL_FOG);
  set(GL_DEPTH_TEST);
}

void BeginScreenSpace(const GLWindow& window, bool resetModelview) {
  SetSceneStates(false);
  PushPixelProjection(window.width, window.height);
  // PushPixelProjection left the modelview stack current, so this resets the modelview and not the
  // new projection. The old modelview is not saved.
  if (resetModelview) glLoadIdentity();
}

void EndScreenSpace() {
  PopPixelProjection();
  SetSceneStates(true);
}

void DrawQuad(float width, float height, float rightS, bool texCoords) {
  glBegin(GL_QUADS);
  if (texCoords) glTexCoord2f(0.0f, 0.0f);
  glVertex3f(0.0f, 0.0f, 0.0f);
  if (texCoords) glTexCoord2f(rightS, 0.0f);
  glVertex3f(width, 0.0f, 0.0f);
  if (texCoords) glTexCoord2f(rightS, 1.0f);
  glVertex3f(width, height, 0.0f);
  if (texCoords) glTexCoord2f(0.0f, 1.0f);
  glVertex3f(0.0f, height, 0.0f);
  glEnd();
}

void DrawVeil(const GLWindow& window, float red, float green, float blue, float alpha) {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(red, green, blue, alpha);
  // A texture still bound from earlier drawing would otherwise tint the veil.
  glBindTexture(GL_TEXTURE_2D, 0);
  DrawQuad(static_cast<float>(window.width), static_cast<float>(window.height), 1.0f);
  glDisable(GL_BLEND);
}

void DrawPicture(GLuint texture, float width, float height, float rightS, float alpha) {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(1.0f, 1.0f, 1.0f, alpha);
  glBindTexture(GL_TEXTURE_2D, texture);
  DrawQuad(width, height, rightS);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_BLEND);
}
