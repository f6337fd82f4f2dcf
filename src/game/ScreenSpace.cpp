/*
 * Switches OpenGL from the 3-D scene to window pixels and back, and draws flat quads in between;
 * DrawVeil and DrawPicture set blending, colour and texture, then leave the shape to DrawQuad.
 */
#include "game/ScreenSpace.h"

#include "app/GLWindow.h"

void BeginScreenSpace(const GLWindow& window, bool resetModelview) {
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  // Saves the scene's projection for the pop in EndScreenSpace, so the two calls must come in
  // pairs.
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, window.width, 0.0, window.height, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  if (resetModelview) glLoadIdentity();
}

void EndScreenSpace() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glFlush();
  // Turned on unconditionally, whatever their state was before BeginScreenSpace.
  glEnable(GL_LIGHTING);
  glEnable(GL_FOG);
  glEnable(GL_DEPTH_TEST);
}

void DrawQuad(float width, float height, float rightS) {
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 0.0f);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glTexCoord2f(rightS, 0.0f);
  glVertex3f(width, 0.0f, 0.0f);
  glTexCoord2f(rightS, 1.0f);
  glVertex3f(width, height, 0.0f);
  glTexCoord2f(0.0f, 1.0f);
  glVertex3f(0.0f, height, 0.0f);
  glEnd();
}

void DrawVeil(const GLWindow& window, float red, float green, float blue, float alpha) {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(red, green, blue, alpha);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Starts at the current modelview origin, so it covers the window only before any translation.
  DrawQuad(static_cast<float>(window.width), static_cast<float>(window.height), 1.0f);
  glDisable(GL_BLEND);
}

void DrawPicture(GLuint texture, float width, float height, float rightS, float alpha) {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(1.0f, 1.0f, 1.0f, alpha);
  glBindTexture(GL_TEXTURE_2D, texture);
  DrawQuad(width, height, rightS);
  // Without this, an untextured quad drawn next would still sample the picture.
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_BLEND);
}
