// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// One hidden window with a current OpenGL compatibility context per process, made through the
// platform host. Free of GoogleTest so that the fuzz targets share it.

namespace testsupport {

// The hidden window's width and height.
constexpr int kContextSide = 256;

// Makes the shared context current (creating it on first use); false when no display works.
bool EnsureGlContext();

}  // namespace testsupport
