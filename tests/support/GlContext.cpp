// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "support/GlContext.h"

#include <cstdlib>
#include <sstream>

namespace testsupport {

// Brings the shared context back to a known state around each test and gives tests a framebuffer
// to draw into and read from. SetUp obtains the context, resets it and then empties the error
// queue, so the error TearDown finds arose during the test. An OffscreenTarget stays bound from
// constructor to destructor, and ReadPixel reads whichever framebuffer is bound, so a test that
// binds another must bind the target again before reading. PixelNear turns such a reading into a
// test result.
void ResetGlState() {
  // Whatever a test left pushed goes first, so the resets below reach the bottom of each stack.
  GLint depth = 0;
  glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
  while (depth-- > 0) glPopAttrib();
  glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &depth);
  while (depth-- > 0) glPopClientAttrib();

  glUseProgram(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  // While a buffer is bound, vertex and index pointers are taken as offsets into it, so
  // client-side arrays need both bindings at 0.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

  GLint units = 1;
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
  // Counts down so that unit 0, the initial one, is left active. The server and client selections
  // are separate, and the coordinate array follows the client one.
  for (GLint unit = units - 1; unit >= 0; --unit) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
  }
  // Modelview comes last because it is the initial matrix mode. A stack's depth starts at 1, not
  // 0, so a depth of 3 means two pops.
  for (GLenum stack : {GL_PROJECTION, GL_MODELVIEW}) {
    glMatrixMode(stack);
    GLint pushed = 0;
    glGetIntegerv(stack == GL_PROJECTION ? GL_PROJECTION_STACK_DEPTH : GL_MODELVIEW_STACK_DEPTH,
                  &pushed);
    while (pushed-- > 1) glPopMatrix();
    glLoadIdentity();
  }

  for (GLenum capability : {GL_ALPHA_TEST, GL_BLEND, GL_COLOR_MATERIAL, GL_CULL_FACE,
                            GL_DEPTH_TEST, GL_FOG, GL_LIGHTING, GL_NORMALIZE,
                            GL_POLYGON_OFFSET_FILL, GL_RESCALE_NORMAL, GL_SCISSOR_TEST,
                            GL_STENCIL_TEST})
    glDisable(capability);
  GLint lights = 8;
  glGetIntegerv(GL_MAX_LIGHTS, &lights);
  for (GLint light = 0; light < lights; ++light) glDisable(GL_LIGHT0 + static_cast<GLenum>(light));
  for (GLenum array : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY})
    glDisableClientState(array);

  glBlendFunc(GL_ONE, GL_ZERO);
  glBlendColor(0.0f, 0.0f, 0.0f, 0.0f);
  glBlendEquation(GL_FUNC_ADD);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClearDepth(1.0);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glShadeModel(GL_SMOOTH);
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SINGLE_COLOR);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glNormal3f(0.0f, 0.0f, 1.0f);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glListBase(0);
  glViewport(0, 0, kContextSide, kContextSide);
}

void GlTest::SetUp() {
  // A failed assertion returns from SetUp at once, so the GL calls below never run without a
  // context.
  ASSERT_TRUE(EnsureGlContext()) << "no OpenGL context: is DISPLAY set to a running X server?";
  ResetGlState();
  while (glGetError() != GL_NO_ERROR) {
  }
}

void GlTest::TearDown() {
  // GoogleTest runs TearDown even after SetUp has failed, so the context is checked again here.
  if (!EnsureGlContext()) return;
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the test left a GL error behind";
}

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
  glGenTextures(1, &colour_);
  glBindTexture(GL_TEXTURE_2D, colour_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter needs mipmaps; with level 0 alone the texture would be incomplete
  // and could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  // The viewport belongs to the context, not to the framebuffer, so binding alone would keep the
  // earlier size.
  glViewport(0, 0, width, height);
}

OffscreenTarget::~OffscreenTarget() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &depth_);
  glDeleteTextures(1, &colour_);
}

Rgba OffscreenTarget::ReadPixel(int x, int y) const {
  Rgba pixel{};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
  return pixel;
}

::testing::AssertionResult PixelNear(const Rgba& actual, const Rgba& expected, int tolerance) {
  for (int c = 0; c < 4; ++c) {
    // The tolerance is inclusive: with 2, a channel of 102 matches 100 and 103 does not. The first
    // channel outside it ends the comparison.
    if (std::abs(int(actual[c]) - int(expected[c])) > tolerance) {
      std::ostringstream text;
      // Without the int conversions the stream would print the bytes as characters.
      text << "pixel (" << int(actual[0]) << ", " << int(actual[1]) << ", " << int(actual[2]) << ", "
           << int(actual[3]) << ") is not within " << tolerance << " of (" << int(expected[0]) << ", "
           << int(expected[1]) << ", " << int(expected[2]) << ", " << int(expected[3]) << ")";
      return ::testing::AssertionFailure() << text.str();
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
