// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// What the inspector starts only when a file needs it, and stops again at the end: an OpenGL
// context in a hidden window (the game's texture loaders upload to OpenGL). Models need none,
// so they are inspected where no context can be had too.

#include "Report.h"

#include "platform/Host.h"

#include <string>

class Texture;

namespace inspect {

// What a report says of a texture when no OpenGL context could be had.
constexpr const char* kTexturesNotChecked = "not checked: no OpenGL context could be made";

class Session {
 public:
  Session() = default;
  // Empties the model and texture caches while the context is still current, then closes the
  // context and the window.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Makes a current OpenGL context on first call; false when none can be had.
  bool HasOpenGl();

 private:
  bool triedOpenGl_ = false;
  platform::WindowHandle window_ = nullptr;
  platform::ContextHandle context_ = nullptr;
};

// Loads path with the game's texture get-or-load `load` when the session can have an OpenGL
// context, and records the answer in the inspection: its "textureCheck", or a refusal naming
// the loader.
void CheckTexture(const std::string& path, Texture* (*load)(const std::string&),
                  const std::string& loader, Session& session, Inspection& inspection);

}  // namespace inspect
