// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "render/ReferenceFrame.h"

#include <cstdint>
#include <vector>

namespace {

// 256 is the largest side at which x and y still fit the one-byte red and green gradients; a wider
// texture would wrap them back to 0.
constexpr int TextureSide = 256;

}  // namespace

ReferenceFrame::ReferenceFrame() {
  // Smooth gradients with a fine ripple, so the filter has something to blend everywhere.
  std::vector<uint8_t> texels(TextureSide * TextureSide * 3);
  for (int y = 0; y < TextureSide; ++y) {
    for (int x = 0; x < TextureSide; ++x) {
      uint8_t* texel = &texels[(y * TextureSide + x) * 3];
      texel[0] = static_cast<uint8_t>(x);
      texel[1] = static_cast<uint8_t>(y);
      // The ripple runs from 0 to 240 in steps of 16: at x = 5, y = 3 the exclusive or is 6, which
      // gives 96.
      texel[2] = static_cast<uint8_t>(((x ^ y) & 15) * 16);
    }
  }
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, TextureSide, TextureSide, 0, GL_RGB, GL_UNSIGNED_BYTE,
               texels.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // OpenGL's initial minifying filter expects mipmaps; with only level 0 loaded, the texture would
  // be incomplete without this line.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

ReferenceFrame::~ReferenceFrame() { glDeleteTextures(1, &texture); }

void ReferenceFrame::Draw(int width, int height) const {
  GLint program = 0, activeUnit = 0, bound = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
  glUseProgram(0);
  glActiveTexture(GL_TEXTURE0);
  // The binding belongs to a texture unit, so it is read only once unit 0 is active.
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  // Pushed after the program and unit have changed, so the pop cannot bring those two back; they
  // are restored by hand at the end.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // The unit square fills the viewport, so each corner's position equals its texture coordinate.
  glOrtho(0.0, 1.0, 0.0, 1.0, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glLoadIdentity();

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 0.0f);
  glVertex2f(0.0f, 0.0f);
  glTexCoord2f(1.0f, 0.0f);
  glVertex2f(1.0f, 0.0f);
  glTexCoord2f(1.0f, 1.0f);
  glVertex2f(1.0f, 1.0f);
  glTexCoord2f(0.0f, 1.0f);
  glVertex2f(0.0f, 1.0f);
  glEnd();
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));

  // The matrix mode is still GL_TEXTURE here, so this pops the texture matrix. It must happen
  // while unit 0 is active, since each unit has its own stack; glPopAttrib then restores the
  // caller's matrix mode.
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
  glActiveTexture(static_cast<GLenum>(activeUnit));
  glUseProgram(static_cast<GLuint>(program));
}
