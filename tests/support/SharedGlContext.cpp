// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "support/SharedGlContext.h"

#include "platform/Host.h"

namespace testsupport {
namespace {

// Creates a hidden window and its GL context on the first request and keeps both in a
// function-local static, so that later requests only make the same context current again. Nothing
// here destroys either of them.
struct SharedContext {
  platform::WindowHandle window = nullptr;
  platform::ContextHandle context = nullptr;
  bool tried = false;
};

SharedContext& Shared() {
  static SharedContext shared;
  return shared;
}

}  // namespace

bool EnsureGlContext() {
  SharedContext& shared = Shared();
  if (!shared.tried) {
    // Set before the attempt, so a set-up that failed is not tried again: later calls find the
    // context still null and return false.
    shared.tried = true;
    platform::Host& host = platform::host();
    if (!host.RegisterWindowClass("GuppexTest")) return false;
    platform::WindowRequest request;
    request.className = "GuppexTest";
    request.caption = "Guppex GL test";
    request.width = kContextSide;
    request.height = kContextSide;
    request.visible = false;
    shared.window = host.CreateWindow(request);
    if (!shared.window) return false;
    shared.context = host.CreateContext(host.GetSurface(shared.window));
  }
  if (!shared.context) return false;
  return platform::host().MakeCurrent(platform::host().GetSurface(shared.window), shared.context);
}

}  // namespace testsupport
