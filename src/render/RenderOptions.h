// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The settings the render-option keys change, and what each key press does to them. Every
// setting is read by the renderer when it draws; the texture filters go to the texture cache
// at once.

#include <cstdint>
#include <optional>
#include <string>

struct RenderOptionKey;

// How instances send their geometry: 0 immediate mode, 1 vertex arrays, 2 buffer objects.
using RenderMode = int32_t;

class RenderOptions {
 public:
  // The defaults for the OpenGL context current now: buffer objects where the driver has them
  // (else vertex arrays), coverage culling where it rasterizes in software.
  RenderOptions();

  // Changes what key changes and returns the status message to show; empty when the key
  // changes nothing here (F12 without anisotropic filtering). The render modes and the largest
  // anisotropy are read from the driver at the first press.
  std::string Press(const RenderOptionKey& key);

  // Each flips its option and returns its new state.
  bool ToggleWireframe();
  bool ToggleFrustumCulling();
  bool ToggleShaders();
  bool ToggleDangerCue();
  bool ToggleDetailLevels();
  // Stays off where the window has no samples.
  bool ToggleAntiAliasing();
  // The anti-aliasing key's status: on or off now, or, where the samples were left out, what
  // the next start does ("Anti-aliasing: enabled (from the next start)"); where the driver has
  // none, "disabled (not offered here)".
  std::string PressAntiAliasing(const RenderOptionKey& key);
  // Flips vertical sync and hands it to the window system; nullopt (and nothing changed) when
  // the window system offers no swap control.
  std::optional<bool> ToggleVerticalSync();

  // Hands the filters chosen by textureQuality and mipmapQuality, and anisotropyLevel, to every
  // texture now cached and loaded later.
  void ApplyTextureFilter();

  // Whether anisotropic filtering freezes the named OpenGL renderer (GL_RENDERER; null counts
  // as an unknown one). Mesa's software rasteriser, llvmpipe (seen with Mesa 22.3), can spend
  // seconds on one pixel of a thin triangle seen edge-on, such as a fin, when it samples a
  // texture anisotropically: the whole frame waits for that pixel.
  static bool AnisotropyFreezes(const char* rendererName);

  // Whether the named OpenGL renderer draws on the processor (Mesa's llvmpipe, softpipe or
  // its older software rasteriser; null counts as an unknown one): there each triangle handed
  // over costs the drawing thread its vertex and setup work, whether it covers a pixel or not.
  static bool RasterizesInSoftware(const char* rendererName);

  // Whether anti-aliasing starts on: wherever the window has samples, but on a renderer that
  // draws on the processor, where four samples cost more than the frame is worth (see the
  // README's figures); F10 turns it on there.
  static bool AntiAliasingByDefault(int32_t samples, const char* rendererName);

  RenderMode renderMode = 1;
  bool wireframe = false;
  int32_t textureQuality = 1;  // 0 nearest texel, 1 bilinear
  int32_t mipmapQuality = 2;   // 0 none, 1 nearest mipmap, 2 linear between mipmaps
  int32_t anisotropyLevel = 8;
  bool shadersEnabled = true;
  bool frustumCulling = true;
  // Whether the fish that can eat the player wear a red rim on their silhouette, so that they
  // are told from food at a glance whatever their size on screen.
  bool dangerCue = true;
  // Whether a fish that covers few pixels is drawn with a coarser version of its model (the
  // coarsest whose error on the screen stays below DrawQueue::MaxDetailErrorPixels); off, every
  // fish is drawn in full, as on a graphics card that has the triangles to spare.
  bool detailLevels = true;
  // Samples per pixel of the window's buffers, read when the options are made (0: none, so no
  // anti-aliasing to be had), and whether multisampling smooths the edges drawn.
  int32_t samples = 0;
  bool antiAliasing = false;
  // The window was made without samples because anti-aliasing started off (not because the
  // driver has none): the key then chooses anti-aliasing for the next start, wantedNextStart.
  bool samplesLeftOut = false;
  bool wantedNextStart = false;
  // Whether each buffer swap waits for the display's vertical retrace (adaptive, where the
  // driver offers it: a late frame is shown at once). Off, the frame rate is not tied to the
  // display, as the game has always run.
  bool verticalSync = false;
  // Whether the renderer hands over only the triangles that may cover a pixel centre (see
  // PixelCoverage.h), which draws the same pixels: on where the renderer rasterizes in
  // software, and in force only while frustum culling is (switching culling off hands over
  // everything). Wireframe mode draws every triangle, as an outline shows even where a
  // triangle covers no centre.
  bool coverageCulling = false;
  // Cells per side of the floor's grid while the programs draw it. One square is all they need;
  // a finer grid draws the same picture at a higher cost (kept settable to show just that).
  int32_t shadedFloorCells = 1;

 private:
  void ReadCapabilities();
  // Turns GL's multisampling on or off as antiAliasing says.
  void ApplyAntiAliasing() const;
  // F12's step; the new level, or nullopt when anisotropic filtering is not to be had.
  std::optional<int32_t> StepAnisotropy();

  // Read at the first key press and kept: how many render modes F6 cycles through, and the
  // largest anisotropy (none without the extension; queried at the first F12 press).
  bool capabilitiesRead_ = false;
  int32_t renderModeCount_ = 2;
  bool anisotropySupported_ = false;
  std::optional<int32_t> maxAnisotropy_;
};
