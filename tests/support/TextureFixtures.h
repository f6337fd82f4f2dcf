// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Pictures and DDS files for texture tests, made from code, and a count of what OpenGL holds,
// to show that a refused load leaves nothing behind.

#include "DdsWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// An RGBA image whose every pixel differs from its neighbours, so misplaced blocks show.
writers::RgbaImage PatternImage(int width, int height);

// Writes an 8-bit picture of distinct samples as a PNG when the name ends in ".png" and as a
// TIFF otherwise; bytesPerPixel 1 (grey), 2 (grey with alpha), 3 (RGB) or 4 (RGBA). False when
// that fails.
bool WritePicture(const std::string& path, int width, int height, int bytesPerPixel);

// How many texture names are live texture objects.
int LiveTextureCount();

}  // namespace testsupport
