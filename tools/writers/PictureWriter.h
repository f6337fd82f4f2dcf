// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// PNG and TIFF files in any layout the two formats store, from samples given as the file keeps
// them: for the tests, which need pictures of every channel layout, bit depth, orientation and
// compression, and for the fuzz seeds.

#include <cstdint>
#include <string>
#include <vector>

namespace writers {

struct PngPicture {
  int width = 0;
  int height = 0;
  int colourType = 0;  // PNG's: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGBA
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<uint8_t> palette;       // RGB triples, for colour type 3
  std::vector<uint8_t> paletteAlpha;  // tRNS for a palette: one alpha per entry
  std::vector<uint16_t> transparentColour;  // tRNS for grey (1 value) or RGB (3 values)
  double gamma = 0;                   // a gAMA chunk when above 0
  // Every row in file order (top first), packed as PNG stores it: samples of fewer than 8 bits
  // share bytes, 16-bit samples are big-endian, each row starts on a new byte.
  std::vector<uint8_t> rows;
};

// The whole file; empty when libpng refuses the description.
std::vector<uint8_t> EncodePng(const PngPicture& picture);

struct TiffPicture {
  int width = 0;
  int height = 0;
  int samplesPerPixel = 1;
  int bitsPerSample = 8;
  int sampleFormat = 1;  // 1 unsigned integer, 2 signed, 3 floating point
  int photometric = 1;   // 0 min-is-white, 1 min-is-black, 2 RGB, 3 palette, 6 YCbCr
  std::vector<uint16_t> extraSamples;  // 0 unspecified, 1 associated alpha, 2 unassociated
  int orientation = 1;
  int compression = 1;  // 1 none, 5 LZW, 8 deflate, 32773 PackBits, 7 JPEG
  int predictor = 1;    // 1 none, 2 horizontal differencing
  bool planarSeparate = false;
  int rowsPerStrip = 0;  // 0: the whole picture in one strip
  int tileSide = 0;      // above 0: square tiles of that side (a multiple of 16) instead of strips
  int jpegQuality = 90;
  std::vector<uint16_t> colourMap;  // red, then green, then blue entries, 2^bitsPerSample each
  // Every row in file order (row 0 first), samples interleaved, packed as TIFF stores them:
  // samples of fewer than 8 bits share bytes, wider ones in this machine's byte order.
  std::vector<uint8_t> rows;
};

// The whole file; empty when libtiff refuses the description.
std::vector<uint8_t> EncodeTiff(const TiffPicture& picture);

// Writes an 8-bit picture of 1 (grey), 2 (grey with alpha), 3 (RGB) or 4 (RGBA) channels whose
// rows are given top first, as a PNG when path ends in ".png" and as a TIFF otherwise (rows
// stored top first, the fourth sample of RGBA marked unspecified, so nothing premultiplies it).
// False when that fails.
bool WritePicture(const std::string& path, int width, int height, int channels,
                  const std::vector<uint8_t>& pixels);

}  // namespace writers
