// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "render/Afterimage.h"

#include <algorithm>

#include "app/ScreenSpace.h"

namespace {

// Per millisecond of the frame, this much of the afterimage's older opacity goes.
constexpr float FadePerMs = 0.015f;

GLint CurrentFramebuffer() {
  GLint framebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
  return framebuffer;
}

// The afterimage's full-screen quads are plumbing, not scene: they are filled and textured in
// wireframe mode too, or the target would never fade and the window would show only outlines.
void BeginCompositing(int width, int height) {
  glPushAttrib(GL_POLYGON_BIT | GL_ENABLE_BIT);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glEnable(GL_TEXTURE_2D);
  SetSceneStates(false);
  PushPixelProjection(width, height);
}

void EndCompositing() {
  PopPixelProjection();
  glPopAttrib();
  SetSceneStates(true);
}

}  // namespace

Afterimage::~Afterimage() { Destroy(); }

void Afterimage::Create(int32_t width, int32_t height) {
  width_ = width;
  height_ = height;
  GLint drawBuffers = 0;
  glGetIntegerv(GL_MAX_DRAW_BUFFERS, &drawBuffers);
  available_ = drawBuffers > 0 && width_ > 0 && height_ > 0;
  if (!available_) return;
  const GLint window = CurrentFramebuffer();
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glGenRenderbuffers(1, &depthBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT, width_, height_);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                            depthBuffer_);
  // The target starts transparent black; the window's clear colour (the fog's, once set)
  // stays as it was.
  glPushAttrib(GL_COLOR_BUFFER_BIT);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glPopAttrib();
  glBindFramebuffer(GL_FRAMEBUFFER, window);
}

void Afterimage::Resize(int32_t width, int32_t height) {
  Destroy();
  Create(width, height);
}

void Afterimage::Destroy() {
  if (!available_) return;
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &depthBuffer_);
  glDeleteTextures(1, &texture_);
  framebuffer_ = depthBuffer_ = texture_ = 0;
  available_ = false;
}

void Afterimage::Begin(uint32_t elapsedMs, int32_t lives) {
  windowFramebuffer_ = CurrentFramebuffer();
  // The window shows the fog colour wherever the target has faded to transparent.
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_VIEWPORT_BIT);
  glViewport(0, 0, width_, height_);
  if (rememberedLives_ == lives) {
    Fade(elapsedMs);
  } else {
    // A hit or a level start: begin again from an empty, transparent target.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    rememberedLives_ = lives;
  }
  glClear(GL_DEPTH_BUFFER_BIT);
}

void Afterimage::Fade(uint32_t elapsedMs) {
  // Keeps the colours and multiplies the alpha by 1 - constant alpha; a frame of 67 ms or more
  // wipes the older picture out in one step.
  const float fade = std::min(1.0f, static_cast<float>(elapsedMs) * FadePerMs);
  BeginCompositing(width_, height_);
  glEnable(GL_BLEND);
  glBlendColor(0.0f, 0.0f, 0.0f, fade);
  glBlendFuncSeparate(GL_ZERO, GL_ONE, GL_ZERO, GL_ONE_MINUS_CONSTANT_ALPHA);
  DrawQuad(static_cast<float>(width_), static_cast<float>(height_), 1.0f, false);
  glDisable(GL_BLEND);
  EndCompositing();
}

void Afterimage::End() {
  glPopAttrib();
  glBindFramebuffer(GL_FRAMEBUFFER, windowFramebuffer_);
  BeginCompositing(width_, height_);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glBindTexture(GL_TEXTURE_2D, texture_);
  DrawQuad(static_cast<float>(width_), static_cast<float>(height_), 1.0f);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_BLEND);
  EndCompositing();
}
