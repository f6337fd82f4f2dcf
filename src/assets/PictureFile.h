// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The picture decoder behind every picture that is not a DDS skin: PNG through libpng and TIFF
// through libtiff, both decoded from the file's bytes in memory. The format is told by the
// file's first bytes, never by its name; every other format is refused with its name when the
// first bytes tell it.
//
// The pixels come out as the game has always taken them, so pictures made for it look the same:
// - PNG: rows top first. Grey of 1, 2 or 4 bits is widened to 8 bits (0..255); a palette gives
//   1 byte of colour index per pixel (its transparency is not applied); a grey or RGB picture
//   with a transparent colour gets an alpha channel; 16-bit samples stay 16-bit, in this
//   machine's byte order. No gamma is applied.
// - TIFF of one sample (grey, inverted grey or palette) of 1, 8 or 16 bits, or of three RGB
//   samples of 8 or 16 bits, interleaved, with the top-left or bottom-left orientation: the
//   samples as stored (1 bit widened to 0 or 255, inverted grey inverted back), rows in file
//   order, which is bottom row first for the bottom-left orientation.
// - Every other TIFF (an alpha or other extra sample, separate planes, 2 or 4 bits, YCbCr, any
//   other orientation): through libtiff's RGBA reader, so bottom row first, 8 bits a sample, an
//   unassociated alpha premultiplied, then reduced to grey (one sample of grey), RGB (three
//   samples, or a palette) or kept as RGBA.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The largest decoded picture taken, in bytes: 16384 x 16384 pixels of grey, or 8192 x 8192 of
// RGBA. Pictures of the game are 1024 x 1024 at most; a larger one is refused before any pixel
// is allocated, whatever its header claims.
constexpr uint64_t kMaxPictureBytes = uint64_t(256) << 20;

enum class PictureChannels { Grey, GreyAlpha, Palette, Rgb, Rgba };

struct DecodedPicture {
  const char* format = "";  // "PNG" or "TIFF"
  int32_t width = 0;
  int32_t height = 0;
  int bytesPerPixel = 0;
  int bytesPerChannel = 1;
  PictureChannels channels = PictureChannels::Grey;
  bool bottomRowFirst = false;  // rows come bottom row first instead of top row first
  std::vector<uint8_t> pixels;  // width x height x bytesPerPixel, rows tightly packed
};

// Decodes a whole file's bytes; false with the reason in why (the libraries' own words where
// they refuse it) and picture left empty when it cannot.
bool DecodePicture(const uint8_t* bytes, size_t size, DecodedPicture* picture, std::string* why);

// Reads the file at path whole and decodes it; false with the reason, which names the system's
// error when the file cannot be read.
bool ReadPictureFile(const std::string& path, DecodedPicture* picture, std::string* why);

// The name of a channel layout for messages: "grey", "grey with alpha", "palette indices", "RGB"
// or "RGBA".
const char* PictureChannelsName(PictureChannels channels);
