// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "pictures/ImageFile.h"

#include "FileWriter.h"
#include "PictureWriter.h"

#include <png.h>
#include <tiffio.h>

#include <filesystem>
#include <vector>

namespace datagen {

namespace {

// Encodes the picture's rows in the given order (bottom first or top first) with the channel
// count 1 (the red channel as grey), 3 (RGB) or 4 (RGBA).
bool EncodePng(const writers::RgbaImage& picture, int channels, bool bottomFirst,
               std::vector<uint8_t>& bytes) {
  writers::PngPicture png;
  png.width = picture.width;
  png.height = picture.height;
  png.colourType = channels == 1   ? PNG_COLOR_TYPE_GRAY
                   : channels == 3 ? PNG_COLOR_TYPE_RGB
                                   : PNG_COLOR_TYPE_RGBA;
  png.rows.reserve(static_cast<size_t>(picture.width) * picture.height * channels);
  for (int i = 0; i < picture.height; ++i) {
    const int y = bottomFirst ? picture.height - 1 - i : i;
    const uint8_t* source = &picture.pixels[static_cast<size_t>(y) * picture.width * 4];
    for (int x = 0; x < picture.width; ++x)
      png.rows.insert(png.rows.end(), source + x * 4, source + x * 4 + channels);
  }
  bytes = writers::EncodePng(png);
  return !bytes.empty();
}

bool IsWellFormed(const writers::RgbaImage& picture) {
  return picture.width > 0 && picture.height > 0 &&
         picture.pixels.size() == static_cast<size_t>(picture.width) * picture.height * 4;
}

}  // namespace

bool WriteTextureTiff(const std::string& path, const writers::RgbaImage& picture) {
  if (!IsWellFormed(picture)) return false;
  const std::filesystem::path target(path);
  std::error_code error;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  if (tiff == nullptr) return false;
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(picture.width));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(picture.height));
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
  TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
  // The fourth sample is marked unspecified rather than unassociated alpha: for unassociated
  // alpha the game's picture decoder premultiplies the colours, darkening every soft edge once
  // the game blends the picture with its own alpha. Unspecified, it hands the values over as
  // they are, and the game still reads the fourth channel as opacity.
  const uint16_t extra = EXTRASAMPLE_UNSPECIFIED;
  TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
  std::vector<uint8_t> row;
  bool ok = true;
  for (int y = 0; y < picture.height && ok; ++y) {
    const auto begin = picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width * 4;
    row.assign(begin, begin + picture.width * 4);
    ok = TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0) == 1;
  }
  TIFFClose(tiff);
  return ok;
}

bool WriteTexturePng(const std::string& path, const writers::RgbaImage& picture, int channels) {
  if (!IsWellFormed(picture) || (channels != 1 && channels != 3)) return false;
  std::vector<uint8_t> bytes;
  return EncodePng(picture, channels, true, bytes) && writers::WriteBytes(path, bytes);
}

bool WriteViewablePng(const std::string& path, const writers::RgbaImage& picture) {
  if (!IsWellFormed(picture)) return false;
  std::vector<uint8_t> bytes;
  return EncodePng(picture, 3, false, bytes) && writers::WriteBytes(path, bytes);
}

bool WriteIconPng(const std::string& path, const writers::RgbaImage& picture) {
  if (!IsWellFormed(picture)) return false;
  std::vector<uint8_t> bytes;
  return EncodePng(picture, 4, false, bytes) && writers::WriteBytes(path, bytes);
}

}  // namespace datagen
