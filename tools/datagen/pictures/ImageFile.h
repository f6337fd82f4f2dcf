// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Picture files. The game uploads pixel rows in the order its picture decoder hands them over,
// with the first row at texture t = 0, the bottom of a drawn quad. The decoder hands over an
// RGBA TIFF bottom row first and a PNG in file order, so the texture writers store each kind
// such that a picture given as seen (rows top first) comes out upright in the game.

#include "DdsWriter.h"

#include <string>

namespace datagen {

// An 8-bit RGBA TIFF of the picture (rows top first as seen), straight alpha; false on failure.
bool WriteTextureTiff(const std::string& path, const writers::RgbaImage& picture);
// An 8-bit PNG of the picture (rows top first as seen) with 1 channel (grey, from the red
// channel) or 3 (RGB), its rows stored bottom first; false on failure.
bool WriteTexturePng(const std::string& path, const writers::RgbaImage& picture, int channels);
// An 8-bit RGB PNG for people to look at, rows top first; alpha is dropped.
bool WriteViewablePng(const std::string& path, const writers::RgbaImage& picture);

// An 8-bit RGBA PNG, rows top first, straight alpha: for icons, which desktops and the
// game's window read as seen.
bool WriteIconPng(const std::string& path, const writers::RgbaImage& picture);

}  // namespace datagen
