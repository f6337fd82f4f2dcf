// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "platform/MessageBox.h"

#include "platform/QuitSignals.h"
#include "platform/VideoDriver.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <utility>

namespace platform {
namespace {

MessageBoxSink& CurrentSink() {
  static MessageBoxSink sink;
  return sink;
}

unsigned g_boxesShown = 0;

// Counts the box once it has been dealt with, however that ended.
struct BoxCount {
  ~BoxCount() { ++g_boxesShown; }
};

Uint32 SdlFlags(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Error: return SDL_MESSAGEBOX_ERROR;
    case BoxIcon::Warning: return SDL_MESSAGEBOX_WARNING;
    case BoxIcon::Information: return SDL_MESSAGEBOX_INFORMATION;
  }
  return SDL_MESSAGEBOX_ERROR;
}

}  // namespace

std::string MessageBoxLine(const std::string& caption, const std::string& text) {
  std::string line = "guppex: " + caption + ": ";
  for (char c : text) {
    if (c == '\r') continue;  // a Windows line end counts as one break
    line += c == '\n' ? ' ' : c;
  }
  return line;
}

void ShowMessageBox(const std::string& caption, const std::string& text, BoxIcon icon) {
  // Written first, so the line is there even when the box cannot show or never closes.
  const std::string line = MessageBoxLine(caption, text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  const BoxCount counted;
  if (CurrentSink()) {
    CurrentSink()(caption, text, icon);
    return;
  }
  // The game has been asked to end: a box would hold it up, and the line above has said it.
  if (QuitSignalled()) return;
  // SDL's X11 box takes the running video driver's data for its own; when SDL fell back to a
  // driver that shows nothing (the X server refused the game, say) that reads another driver's
  // data and crashes. Without a video part running the box opens the display itself.
  if (SDL_WasInit(SDL_INIT_VIDEO) && !OnRealWindowSystem()) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // No parent window: the box must also show when the window failed or is gone. When it cannot
  // show at all, the line above has said it.
  const BoxProcessScope boxProcess;
  SDL_ShowSimpleMessageBox(SdlFlags(icon), caption.c_str(), text.c_str(), nullptr);
}

unsigned MessageBoxesShown() { return g_boxesShown; }

MessageBoxSink SetMessageBoxSink(MessageBoxSink sink) {
  return std::exchange(CurrentSink(), std::move(sink));
}

bool OnRealWindowSystem() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

}  // namespace platform
