// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// A small picture read into memory rather than into a texture: the window's icon.

#include <cstdint>
#include <string>
#include <vector>

struct DecodedPicture;

struct IconPicture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgba;  // 8 bits each of red, green, blue and alpha; rows top first
};

// Reads a PNG or TIFF picture as RGBA with its top row first; false (and the picture left
// empty) when the file cannot be read or holds palette indices, whose colours are not kept.
bool ReadIconPicture(const std::string& path, IconPicture& picture);

// The same from a decoded picture of grey, grey with alpha, RGB or RGBA (16-bit samples keep
// their high byte).
bool IconFromPicture(const DecodedPicture& decoded, IconPicture& picture);
