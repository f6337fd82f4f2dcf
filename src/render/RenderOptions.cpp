// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "render/RenderOptions.h"

#include <epoxy/gl.h>

#include <cstring>

#include "app/RenderOptionKeys.h"
#include "assets/ModelInstance.h"
#include "assets/TextureCache.h"
#include "platform/GLExtensions.h"
#include "render/SwapControl.h"

#ifndef GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif

// Needs a current OpenGL context, since the initialisers already query the driver. The sample
// count has to be known before the anti-aliasing default is chosen, and that choice is then sent
// to OpenGL, where multisampling is initially enabled.
RenderOptions::RenderOptions()
    : renderMode(HasExtension("GL_ARB_vertex_buffer_object") ? ModelInstance::BufferObjects
                                                             : ModelInstance::VertexArrays),
      coverageCulling(
          RasterizesInSoftware(reinterpret_cast<const char*>(glGetString(GL_RENDERER)))) {
  GLint sampleBuffers = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
  if (sampleBuffers > 0) glGetIntegerv(GL_SAMPLES, &samples);
  antiAliasing =
      AntiAliasingByDefault(samples, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  ApplyAntiAliasing();
}

void RenderOptions::ApplyAntiAliasing() const {
  if (antiAliasing)
    glEnable(GL_MULTISAMPLE);
  else
    glDisable(GL_MULTISAMPLE);
}

// Press calls this every time, but only the first call asks the driver.
void RenderOptions::ReadCapabilities() {
  if (capabilitiesRead_) return;
  capabilitiesRead_ = true;
  renderModeCount_ = HasExtension("GL_ARB_vertex_buffer_object") ? 3 : 2;
  anisotropySupported_ = HasExtension("GL_EXT_texture_filter_anisotropic");
}

std::string RenderOptions::Press(const RenderOptionKey& key) {
  ReadCapabilities();
  switch (key.action) {
    case RenderOptionAction::Wireframe:
      return RenderOptionStatus(key, ToggleWireframe());
    case RenderOptionAction::TextureQuality:
      textureQuality = (textureQuality + 1) % 2;
      ApplyTextureFilter();
      return RenderOptionStatus(key, textureQuality);
    case RenderOptionAction::MipmapQuality:
      // From the default 2 the presses give 0, 1, then 2 again.
      mipmapQuality = (mipmapQuality + 1) % 3;
      ApplyTextureFilter();
      return RenderOptionStatus(key, mipmapQuality);
    case RenderOptionAction::RenderMode:
      // The filtering stays as it is: only the way geometry is sent changes.
      renderMode = (renderMode + 1) % renderModeCount_;
      return RenderOptionStatus(key, renderMode);
    case RenderOptionAction::VerticalSync: {
      const std::optional<bool> on = ToggleVerticalSync();
      return on ? RenderOptionStatus(key, *on) : std::string();
    }
    case RenderOptionAction::FrustumCulling:
      return RenderOptionStatus(key, ToggleFrustumCulling());
    case RenderOptionAction::DangerCue:
      return RenderOptionStatus(key, ToggleDangerCue());
    case RenderOptionAction::DetailLevels:
      return RenderOptionStatus(key, ToggleDetailLevels());
    case RenderOptionAction::AntiAliasing:
      return PressAntiAliasing(key);
    case RenderOptionAction::Shaders:
      return RenderOptionStatus(key, ToggleShaders());
    case RenderOptionAction::Anisotropy: {
      const std::optional<int32_t> level = StepAnisotropy();
      return level ? RenderOptionStatus(key, *level) : std::string();
    }
  }
  return std::string();
}

// Doubles the level and returns to 1 once it would pass the driver's maximum. With a maximum of
// 16, the default 8 goes to 16, then 1, 2, 4 and 8; with a maximum of 4, the first press goes from
// 8 to 1.
std::optional<int32_t> RenderOptions::StepAnisotropy() {
  if (!anisotropySupported_) return std::nullopt;
  if (!maxAnisotropy_) {
    // Stays 0 if the query fails, which the check below treats as no anisotropy.
    GLint maximum = 0;
    glGetIntegerv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maximum);
    maxAnisotropy_ = maximum;
  }
  if (*maxAnisotropy_ <= 1) return std::nullopt;
  int32_t level = anisotropyLevel * 2;
  if (level > *maxAnisotropy_) level = 1;
  anisotropyLevel = level;
  ApplyTextureFilter();
  return level;
}

bool RenderOptions::ToggleWireframe() {
  wireframe = !wireframe;
  glPolygonMode(GL_FRONT, wireframe ? GL_LINE : GL_FILL);
  // This switch reaches the shader programs too: Renderer::SetShaderTextured reads GL_TEXTURE_2D
  // and marks the draw untextured while it is disabled.
  if (wireframe)
    glDisable(GL_TEXTURE_2D);
  else
    glEnable(GL_TEXTURE_2D);
  return wireframe;
}

bool RenderOptions::ToggleFrustumCulling() {
  frustumCulling = !frustumCulling;
  return frustumCulling;
}

bool RenderOptions::ToggleDangerCue() {
  dangerCue = !dangerCue;
  return dangerCue;
}

// Renderer::BeginRender hands this setting to the draw queue, so a change made during an open
// frame shows from the next one.
bool RenderOptions::ToggleDetailLevels() {
  detailLevels = !detailLevels;
  return detailLevels;
}

bool RenderOptions::ToggleAntiAliasing() {
  // Without samples the result is false whatever the old value was.
  antiAliasing = !antiAliasing && samples > 0;
  ApplyAntiAliasing();
  return antiAliasing;
}

// Three cases: with samples the switch acts at once; with none from the driver nothing changes;
// with samples left out only wantedNextStart flips, and antiAliasing stays as it is.
std::string RenderOptions::PressAntiAliasing(const RenderOptionKey& key) {
  if (samples > 0) return RenderOptionStatus(key, ToggleAntiAliasing());
  if (!samplesLeftOut) return RenderOptionStatus(key, 0) + " (not offered here)";
  wantedNextStart = !wantedNextStart;
  return RenderOptionStatus(key, wantedNextStart) + " (from the next start)";
}

std::optional<bool> RenderOptions::ToggleVerticalSync() {
  // The window system is asked first and the field flips only on success, so a refusal leaves it
  // unchanged.
  if (!SetVerticalSync(!verticalSync)) return std::nullopt;
  verticalSync = !verticalSync;
  return verticalSync;
}

// Only flips the flag. Programs already bound in an open frame stay bound until the renderer
// unbinds them.
bool RenderOptions::ToggleShaders() {
  shadersEnabled = !shadersEnabled;
  return shadersEnabled;
}

// Combines the two settings into one minifying filter: the defaults 1 and 2 give
// GL_LINEAR_MIPMAP_LINEAR. Magnification has no mipmap variants, so it follows textureQuality
// alone.
void RenderOptions::ApplyTextureFilter() {
  const bool bilinear = textureQuality != 0;
  GLenum minFilter = bilinear ? GL_LINEAR : GL_NEAREST;
  if (mipmapQuality == 1)
    minFilter = bilinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  if (mipmapQuality == 2) minFilter = bilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
  const GLenum magFilter = bilinear ? GL_LINEAR : GL_NEAREST;
  SetTextureFilter(minFilter, magFilter, anisotropyLevel);
}

bool RenderOptions::AnisotropyFreezes(const char* rendererName) {
  return rendererName && std::strstr(rendererName, "llvmpipe");
}

// Looks for each name anywhere in the string, case-sensitively, because a renderer name may carry
// further details around it.
bool RenderOptions::RasterizesInSoftware(const char* rendererName) {
  if (!rendererName) return false;
  for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer"})
    if (std::strstr(rendererName, name)) return true;
  return false;
}

bool RenderOptions::AntiAliasingByDefault(int32_t samples, const char* rendererName) {
  // The null check matters: RasterizesInSoftware returns false for null, so without it an unknown
  // renderer would start with anti-aliasing on.
  return samples > 0 && rendererName && !RasterizesInSoftware(rendererName);
}
