// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "Session.h"

#include "assets/ModelCache.h"
#include "assets/TextureCache.h"

namespace inspect {
namespace {

constexpr const char* kWindowClass = "GuppexInspect";

}  // namespace

Session::~Session() {
  ClearModelCache();
  ClearTextureCache();
  platform::Host& host = platform::host();
  if (context_) {
    host.MakeCurrent(nullptr, nullptr);
    host.DeleteContext(context_);
  }
  if (window_) host.DestroyWindow(window_);
  // SDL's video part stays up until the process ends: closing it unloads the OpenGL driver, and
  // what the driver still holds after it built mipmaps then reads as leaked to LeakSanitizer.
}

bool Session::HasOpenGl() {
  if (!triedOpenGl_) {
    triedOpenGl_ = true;
    platform::Host& host = platform::host();
    if (!host.RegisterWindowClass(kWindowClass)) return false;
    platform::WindowRequest request;
    request.className = kWindowClass;
    request.caption = "guppex-inspect";
    request.width = 64;
    request.height = 64;
    request.visible = false;
    window_ = host.CreateWindow(request);
    if (!window_) return false;
    context_ = host.CreateContext(host.GetSurface(window_));
    if (context_ && !host.MakeCurrent(host.GetSurface(window_), context_)) {
      host.DeleteContext(context_);
      context_ = nullptr;
    }
  }
  return context_ != nullptr;
}

void CheckTexture(const std::string& path, Texture* (*load)(const std::string&),
                  const std::string& loader, Session& session, Inspection& inspection) {
  if (!session.HasOpenGl()) {
    inspection.report.Add("textureCheck", Value::Text(kTexturesNotChecked));
    return;
  }
  if (load(path))
    inspection.report.Add("textureCheck", Value::Text("loaded by the game's " + loader));
  else
    inspection.refusal = "refused by the game's " + loader;
}

}  // namespace inspect
