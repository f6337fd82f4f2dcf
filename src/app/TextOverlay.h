// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The 2-D text layer drawn last in every frame: the frame rate in the bottom-left corner, above
// it a short-lived status message, and while toggled on the list of function-key commands.

#include "app/GLWindow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A monospaced bitmap font, about 12 pixels high, as 96 consecutive display lists: the list for
// character code c (32 to 127) is listBase + c - 32.
struct BitmapFont {
  // Reserves the lists and fills them with the glyphs of the font file; a font that cannot be
  // read leaves them empty (a warning box says so) and text then draws nothing.
  explicit BitmapFont(const std::string& fontPath = kDefaultFontPath);

  // Draws text at the current raster position; bytes outside 32 to 127 draw nothing.
  void Print(const std::string& text) const;
  // How far Print(text) moves the raster position, in pixels.
  int Width(const std::string& text) const;

  static const char* const kDefaultFontPath;
  uint32_t listBase = 0;
  int advance = 0;  // pixels from one character to the next; 0 without the font
};

class TextOverlay {
 public:
  // Builds the font over the game's window (not owned); throws "HDC is null." when the window
  // has no surface.
  explicit TextOverlay(GLWindow& window,
                       const std::string& fontPath = BitmapFont::kDefaultFontPath);

  // Shows a copy of text for the next 100 ticks, replacing any message shown.
  void SetStatusMessage(const std::string& text);

  // Counts one tick (the game ticks once per 1/60 s) off the status message; the message goes
  // when the count reaches 0.
  void TickStatusMessage();

  // Draws the pause notice when shown, then the frame rate, the message and the help list in
  // window pixels; lighting, fog and depth testing are on afterwards.
  void Draw();

  // The command list in the order it is printed, bottom line first, 16 pixels apart from y 50.
  static const std::vector<std::string>& HelpLines();
  // The pause notice, centred in the window over the darkened scene, top line first: P's,
  // and the one of play standing still while the window has lost its focus.
  static const char* const kPauseLines[2];
  static const char* const kFocusPauseLines[2];

  std::string message;      // empty: none
  float frameRate = 60.0f;  // frames per second, set about once a second by the main loop
  int32_t countdown = 0;    // ticks left before the message goes
  bool helpVisible = false;
  bool pauseNoticeVisible = false;
  bool focusNoticeVisible = false;  // under P's notice when both are shown
  GLWindow* window;
  std::unique_ptr<BitmapFont> font;
};

// Creates the process-wide overlay over window unless it exists already.
void CreateTextOverlay(GLWindow& window);

// The process-wide overlay; null until CreateTextOverlay.
TextOverlay* textOverlay();

// Shows text as the status message of the process-wide overlay, when there is one.
void SetStatusMessage(const std::string& text);

// Stores the measured frame rate in the process-wide overlay, when there is one; fits
// ShellHooks::setFrameRate.
void SetOverlayFrameRate(float framesPerSecond);

// Deletes the process-wide overlay and its display lists (tests; needs its context current).
void ResetTextOverlay();
