// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "PictureWriter.h"

#include "FileWriter.h"

#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cstring>

namespace writers {
namespace {

// Turns sample rows into complete PNG or TIFF files in memory, and saves simple 8-bit pictures to
// disk. EncodePng and EncodeTiff first check the row data against the size the description
// implies, then hand copies of it to libpng or libtiff. Both libraries write through callbacks
// into a byte vector, so no file is touched until WritePicture passes the result on. An empty
// vector is the one failure signal, and it carries through from the encoders to WritePicture's
// false.
void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}

void NoFlush(png_structp) {}

size_t PngRowBytes(const PngPicture& picture) {
  // Indexed by PNG colour type. Types 1 and 5 don't exist, so their 0 makes the row size 0, which
  // EncodePng rejects.
  static const int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
  const int channels = picture.colourType >= 0 && picture.colourType < 7
                           ? kChannels[picture.colourType]
                           : 0;
  // Rounds up to whole bytes: 3 grey pixels of 4 bits are 12 bits, and (12 + 7) / 8 gives 2 bytes.
  return (size_t(picture.width) * channels * picture.bitDepth + 7) / 8;
}

// Keeps everything libpng's error jump could skip out of this frame.
bool EncodePngRows(const PngPicture& picture, std::vector<png_bytep>& rows,
                   std::vector<png_color>& palette, std::vector<uint8_t>& bytes) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here with a nonzero value, so each later failure in
  // this function ends in this one cleanup. Neither png nor info is changed after setjmp, so both
  // still hold valid values after the jump.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &bytes, AppendPngBytes, NoFlush);
  png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height),
               picture.bitDepth, picture.colourType,
               picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
  // A PNG has one tRNS chunk, so palette alpha wins when both kinds of transparency are given.
  if (!picture.paletteAlpha.empty()) {
    png_set_tRNS(png, info, picture.paletteAlpha.data(), int(picture.paletteAlpha.size()),
                 nullptr);
  } else if (!picture.transparentColour.empty()) {
    png_color_16 colour{};
    const std::vector<uint16_t>& c = picture.transparentColour;
    // libpng reads gray for grey pictures and the three colour members for RGB, so filling both
    // for three values does no harm.
    colour.gray = c[0];
    if (c.size() == 3) {
      colour.red = c[0];
      colour.green = c[1];
      colour.blue = c[2];
    }
    png_set_tRNS(png, info, nullptr, 0, &colour);
  }
  if (picture.gamma > 0) png_set_gAMA(png, info, picture.gamma);
  png_write_info(png, info);
  // Takes all the rows at once because libpng makes the Adam7 passes itself when the picture is
  // interlaced, visiting the rows repeatedly.
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// A TIFF file growing in memory, for libtiff's client procedures.
struct MemoryTiff {
  std::vector<uint8_t> bytes;
  uint64_t at = 0;
};

tmsize_t TiffRead(thandle_t handle, void* data, tmsize_t size) {
  auto* file = static_cast<MemoryTiff*>(handle);
  // A position at or past the end leaves nothing to read; without the test the unsigned
  // subtraction would wrap round.
  const uint64_t left = file->at < file->bytes.size() ? file->bytes.size() - file->at : 0;
  const size_t count = size_t(std::min<uint64_t>(left, uint64_t(size)));
  if (count > 0) std::memcpy(data, file->bytes.data() + file->at, count);
  file->at += count;
  return tmsize_t(count);
}

tmsize_t TiffWrite(thandle_t handle, void* data, tmsize_t size) {
  auto* file = static_cast<MemoryTiff*>(handle);
  // Grows the file only when the write passes its end, so libtiff can go back and patch earlier
  // offsets. After a seek past the end the gap fills with zeros: 8 bytes, position 20 and a write
  // of 4 give 24 bytes.
  if (file->bytes.size() < file->at + uint64_t(size)) file->bytes.resize(file->at + size);
  std::memcpy(file->bytes.data() + file->at, data, size_t(size));
  file->at += uint64_t(size);
  return size;
}

// SEEK_SET needs no case, as offset is then already absolute. The position may lie past the end;
// the vector grows only in TiffWrite.
toff_t TiffSeek(thandle_t handle, toff_t offset, int whence) {
  auto* file = static_cast<MemoryTiff*>(handle);
  if (whence == SEEK_CUR) offset += file->at;
  if (whence == SEEK_END) offset += file->bytes.size();
  file->at = offset;
  return offset;
}

// Nothing to release: the MemoryTiff belongs to EncodeTiff, which still needs its bytes after the
// close.
int TiffClose(thandle_t) { return 0; }
toff_t TiffSize(thandle_t handle) { return static_cast<MemoryTiff*>(handle)->bytes.size(); }
// 0 tells libtiff that the file can't be mapped into memory, leaving it to use the read procedure.
int TiffMap(thandle_t, void**, toff_t*) { return 0; }
void TiffUnmap(thandle_t, void*, toff_t) {}
void QuietTiff(const char*, const char*, va_list) {}

void SetTiffFields(TIFF* tiff, const TiffPicture& picture, std::vector<uint16_t>& colourMap) {
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(picture.width));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(picture.height));
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(picture.samplesPerPixel));
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(picture.bitsPerSample));
  TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, uint16_t(picture.sampleFormat));
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(picture.photometric));
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG,
               uint16_t(picture.planarSeparate ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG));
  TIFFSetField(tiff, TIFFTAG_ORIENTATION, uint16_t(picture.orientation));
  // Must come before the predictor and JPEG fields, since libtiff knows those tags only once the
  // codec that defines them is chosen.
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(picture.compression));
  if (picture.predictor != 1) TIFFSetField(tiff, TIFFTAG_PREDICTOR, uint16_t(picture.predictor));
  if (picture.compression == COMPRESSION_JPEG) {
    TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, picture.jpegQuality);
    // With this mode libtiff takes RGB rows and converts them to YCbCr itself, so rows holds RGB
    // samples in this case.
    if (picture.photometric == PHOTOMETRIC_YCBCR)
      TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
  }
  if (!picture.extraSamples.empty()) {
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t(picture.extraSamples.size()),
                 picture.extraSamples.data());
  }
  if (!colourMap.empty()) {
    // libtiff wants three separate arrays. A 4-bit map has 48 values, so entries is 16 and red,
    // green and blue start at 0, 16 and 32.
    const size_t entries = colourMap.size() / 3;
    TIFFSetField(tiff, TIFFTAG_COLORMAP, colourMap.data(), colourMap.data() + entries,
                 colourMap.data() + 2 * entries);
  }
  if (picture.tileSide > 0) {
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, uint32_t(picture.tileSide));
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, uint32_t(picture.tileSide));
  } else {
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP,
                 uint32_t(picture.rowsPerStrip > 0 ? picture.rowsPerStrip : picture.height));
  }
}

size_t TiffRowBytes(const TiffPicture& picture, int samples) {
  return (size_t(picture.width) * samples * picture.bitsPerSample + 7) / 8;
}

// The rows of one sample of an interleaved picture of at least 8 bits per sample.
std::vector<uint8_t> SamplePlane(const TiffPicture& picture, int sample) {
  const size_t sampleBytes = size_t(picture.bitsPerSample) / 8;
  const size_t pixels = size_t(picture.width) * picture.height;
  std::vector<uint8_t> plane(pixels * sampleBytes);
  for (size_t p = 0; p < pixels; ++p) {
    // Pixels lie samplesPerPixel samples apart: for 8-bit RGB, sample 1 comes from bytes 1, 4, 7
    // and so on.
    std::memcpy(&plane[p * sampleBytes],
                &picture.rows[(p * picture.samplesPerPixel + sample) * sampleBytes], sampleBytes);
  }
  return plane;
}

bool WriteTiffStrips(TIFF* tiff, const TiffPicture& picture) {
  // Separate planes are written as several one-sample pictures, interleaved data as one plane
  // holding all samples; rowBytes follows the same choice.
  const int planes = picture.planarSeparate ? picture.samplesPerPixel : 1;
  const int samples = picture.planarSeparate ? 1 : picture.samplesPerPixel;
  const size_t rowBytes = TiffRowBytes(picture, samples);
  for (int plane = 0; plane < planes; ++plane) {
    // A copy in either case, because libtiff takes a non-const buffer and may alter it while
    // encoding.
    std::vector<uint8_t> data = picture.planarSeparate ? SamplePlane(picture, plane) : picture.rows;
    for (int y = 0; y < picture.height; ++y) {
      // Rows go in ascending order within a plane, as compressed strips can't be written at
      // random.
      if (TIFFWriteScanline(tiff, &data[size_t(y) * rowBytes], uint32_t(y), uint16_t(plane)) != 1)
        return false;
    }
  }
  return true;
}

bool WriteTiffTiles(TIFF* tiff, const TiffPicture& picture) {
  const size_t pixelBytes = size_t(picture.samplesPerPixel) * picture.bitsPerSample / 8;
  const int side = picture.tileSide;
  std::vector<uint8_t> tile(size_t(side) * side * pixelBytes);
  for (int top = 0; top < picture.height; top += side) {
    for (int left = 0; left < picture.width; left += side) {
      // Cleared for each tile, so that edge tiles are padded with zeros rather than with leftovers
      // of the previous one. At width 20 and side 16, the tile at left 16 gets 4 pixels a row and
      // 12 zero ones.
      std::fill(tile.begin(), tile.end(), uint8_t(0));
      for (int y = top; y < std::min(top + side, picture.height); ++y) {
        const int count = std::min(side, picture.width - left);
        // The strides differ: a tile row is always side pixels long, a picture row width pixels.
        std::memcpy(&tile[size_t(y - top) * side * pixelBytes],
                    &picture.rows[(size_t(y) * picture.width + left) * pixelBytes],
                    size_t(count) * pixelBytes);
      }
      if (TIFFWriteTile(tiff, tile.data(), uint32_t(left), uint32_t(top), 0, 0) < 0) return false;
    }
  }
  return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(const PngPicture& picture) {
  const size_t rowBytes = PngRowBytes(picture);
  if (rowBytes == 0 || picture.rows.size() != rowBytes * size_t(picture.height)) return {};
  // libpng wants non-const row pointers. They point into this copy, which must stay unresized
  // until the encoding ends.
  std::vector<uint8_t> stored = picture.rows;
  std::vector<png_bytep> rows;
  for (int y = 0; y < picture.height; ++y) rows.push_back(&stored[size_t(y) * rowBytes]);
  std::vector<png_color> palette;
  // An incomplete last triple is dropped: 7 values make 2 entries.
  for (size_t i = 0; i + 2 < picture.palette.size(); i += 3)
    palette.push_back({picture.palette[i], picture.palette[i + 1], picture.palette[i + 2]});
  std::vector<uint8_t> bytes;
  // Drops whatever was written before libpng failed, so a partial file is never returned.
  if (!EncodePngRows(picture, rows, palette, bytes)) return {};
  return bytes;
}

std::vector<uint8_t> EncodeTiff(const TiffPicture& picture) {
  // rows is interleaved even when planarSeparate is set, so the check counts all samples of a
  // pixel.
  if (picture.rows.size() != TiffRowBytes(picture, picture.samplesPerPixel) * picture.height)
    return {};
  // These handlers are global to libtiff, so the previous ones are kept and put back before either
  // return below.
  const TIFFErrorHandler oldError = TIFFSetErrorHandler(QuietTiff);
  const TIFFErrorHandler oldWarning = TIFFSetWarningHandler(QuietTiff);
  MemoryTiff file;
  TIFF* tiff = TIFFClientOpen("picture.tif", "w", &file, TiffRead, TiffWrite, TiffSeek, TiffClose,
                              TiffSize, TiffMap, TiffUnmap);
  bool written = tiff != nullptr;
  if (tiff) {
    std::vector<uint16_t> colourMap = picture.colourMap;
    SetTiffFields(tiff, picture, colourMap);
    written = picture.tileSide > 0 ? WriteTiffTiles(tiff, picture) : WriteTiffStrips(tiff, picture);
    // Closing flushes pending data and writes the directory through the callbacks, so bytes is
    // complete only after this. It is needed after a failed write too, to free the handle.
    TIFFClose(tiff);
  }
  TIFFSetErrorHandler(oldError);
  TIFFSetWarningHandler(oldWarning);
  if (!written) return {};
  // A member of a local isn't moved implicitly on return, so without std::move the whole file
  // would be copied.
  return std::move(file.bytes);
}

bool WritePicture(const std::string& path, int width, int height, int channels,
                  const std::vector<uint8_t>& pixels) {
  if (channels < 1 || channels > 4 || pixels.size() != size_t(width) * height * channels)
    return false;
  // The match is case-sensitive: "a.PNG" is written as a TIFF.
  const bool png = path.size() >= 4 && path.compare(path.size() - 4, 4, ".png") == 0;
  std::vector<uint8_t> bytes;
  if (png) {
    static const int kColourTypes[4] = {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA,
                                        PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGBA};
    PngPicture picture;
    picture.width = width;
    picture.height = height;
    picture.colourType = kColourTypes[channels - 1];
    picture.rows = pixels;
    bytes = EncodePng(picture);
  } else {
    TiffPicture picture;
    picture.width = width;
    picture.height = height;
    picture.samplesPerPixel = channels;
    picture.photometric = channels < 3 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB;
    // Grey accounts for one sample and RGB for three, so 2 and 4 channels each leave one extra
    // that TIFF requires to be declared.
    if (channels == 2 || channels == 4) picture.extraSamples = {EXTRASAMPLE_UNSPECIFIED};
    picture.compression = COMPRESSION_ADOBE_DEFLATE;
    picture.rows = pixels;
    bytes = EncodeTiff(picture);
  }
  // When encoding fails, WriteBytes isn't called and nothing is written to path.
  return !bytes.empty() && WriteBytes(path, bytes);
}

}  // namespace writers
