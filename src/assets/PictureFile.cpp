// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "assets/PictureFile.h"

#include "assets/FileBytes.h"
#include "platform/FileSystem.h"

#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Sides beyond any texture a driver makes; the byte limit is the real bound.
constexpr uint32_t kMaxSide = 1u << 20;

// Returns false so that a decoder can give its reason and fail in one statement. A caller that
// wants no reason passes null.
bool Refuse(std::string* why, const std::string& reason) {
  if (why) *why = reason;
  return false;
}

std::string SizeText(uint64_t width, uint64_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// The check made before the pixels are allocated.
bool WithinLimit(uint64_t width, uint64_t height, uint64_t bytesPerPixel, std::string* why) {
  // Also catches a TIFF without size tags, whose layout keeps the sizes at 0.
  if (width == 0 || height == 0) return Refuse(why, "the size is " + SizeText(width, height));
  // The sides are tested first so that the product cannot wrap: two sides of at most 2^20 and 8
  // bytes per pixel give at most 2^43, well inside 64 bits.
  if (width > kMaxSide || height > kMaxSide ||
      width * height * bytesPerPixel > kMaxPictureBytes) {
    return Refuse(why, SizeText(width, height) + " at " + std::to_string(bytesPerPixel) +
                           " bytes per pixel is beyond the largest picture the game decodes (" +
                           std::to_string(kMaxPictureBytes) + " bytes)");
  }
  return true;
}

// The size is compared first, so a file shorter than the signature is never read past its end. The
// length is passed explicitly because several signatures contain zero bytes, where a string length
// would stop.
bool StartsWith(const uint8_t* bytes, size_t size, const char* signature, size_t length) {
  return size >= length && std::memcmp(bytes, signature, length) == 0;
}

// The name of a picture format the game does not read, told by the first bytes; null when they
// name none that is known.
const char* OtherFormat(const uint8_t* bytes, size_t size) {
  if (StartsWith(bytes, size, "8BPS", 4)) return "PSD";
  if (StartsWith(bytes, size, "GIF87a", 6) || StartsWith(bytes, size, "GIF89a", 6)) return "GIF";
  if (StartsWith(bytes, size, "\xFF\xD8\xFF", 3)) return "JPEG";
  if (StartsWith(bytes, size, "BM", 2)) return "BMP";
  // strchr also finds the terminating zero of its string, so a zero third byte would pass as white
  // space without the last condition.
  if (size >= 3 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '7' &&
      std::strchr(" \t\r\n", bytes[2]) != nullptr && bytes[2] != 0) {
    return "PNM";
  }
  if (StartsWith(bytes, size, "\x01\xDA", 2)) return "SGI";
  // An icon or cursor directory counts its pictures next; a TGA can start as a cursor does,
  // but with 0 there.
  if (size >= 6 && (bytes[4] | bytes[5]) != 0) {
    if (StartsWith(bytes, size, "\x00\x00\x01\x00", 4)) return "ICO";
    if (StartsWith(bytes, size, "\x00\x00\x02\x00", 4)) return "CUR";
  }
  if (StartsWith(bytes, size, "DDS ", 4)) return "DDS";
  // RIFF is a container shared with sound and video files; the form name at byte 8 tells which
  // kind it is.
  if (size >= 12 && StartsWith(bytes, size, "RIFF", 4) && std::memcmp(bytes + 8, "WEBP", 4) == 0)
    return "WebP";
  if (StartsWith(bytes, size, "\x76\x2F\x31\x01", 4)) return "OpenEXR";
  if (StartsWith(bytes, size, "#?RADIANCE", 10) || StartsWith(bytes, size, "#?RGBE", 6))
    return "Radiance HDR";
  if (StartsWith(bytes, size, "\x00\x00\x00\x0CjP  ", 8)) return "JPEG 2000";
  // Only the first byte is fixed here, so the second must also lie within 0 to 5 before the format
  // is named.
  if (size >= 2 && bytes[0] == 0x0A && bytes[1] <= 5) return "PCX";
  return nullptr;
}

// ---- PNG ----------------------------------------------------------------------------------

struct PngSource {
  // Serves libpng as both its input and its error pointer. The position at never passes size, and
  // the message is a plain array so that nothing in it needs destroying when libpng jumps.
  const uint8_t* bytes;
  size_t size;
  size_t at;
  char error[256];
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  // Compares with what is left instead of adding to the position, which could overflow. png_error
  // does not return, so the copy below runs only when all the bytes asked for are there.
  if (length > source->size - source->at) png_error(png, "the file ends inside the picture");
  std::memcpy(out, source->bytes + source->at, length);
  source->at += length;
}

// libpng requires that its error handler not return. The message is copied first, cut to 255
// characters, and the jump then lands in whichever of ReadPngHeader and ReadPngRows called setjmp
// last.
void PngError(png_structp png, png_const_charp message) {
  auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
  std::snprintf(source->error, sizeof source->error, "%s", message);
  png_longjmp(png, 1);
}

// Without a handler of its own, libpng would print warnings to standard error.
void PngWarning(png_structp, png_const_charp) {}

struct PngHeader {
  png_uint_32 width;
  png_uint_32 height;
  int colourType;  // after the transformations
  int bitDepth;
  size_t rowBytes;
};

// The header and the transformations that give the game's layout. No C++ object lives in this
// frame: libpng's errors jump back into it.
bool ReadPngHeader(png_structp png, png_infop info, PngHeader* header) {
  // setjmp returns 0 when first called and non-zero when PngError jumps back, so any failure below
  // leaves through this line with the reason already in the source.
  if (setjmp(png_jmpbuf(png))) return false;
  // The limits have to be in place before png_read_info, which reads the size and the chunks that
  // precede the picture data.
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_set_chunk_cache_max(png, 1000);
  png_set_chunk_malloc_max(png, 8u << 20);
  png_read_info(png, info);
  const int colourType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    // Indices are kept as they are and not turned into colours. Ten pixels of 4 bits, packed in 5
    // bytes, become 10 bytes.
    png_set_packing(png);  // one index a byte
  } else {
    // Grey levels are scaled to the full range, unlike palette indices: a 2-bit level of 1 becomes
    // 85.
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    // A transparent colour becomes an alpha channel, so grey turns into grey with alpha and RGB
    // into RGBA. This is one reason for asking for the colour type again below.
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  }
  // PNG stores 16-bit samples high byte first; this puts the low byte first.
  if (bitDepth == 16) png_set_swap(png);
  png_set_interlace_handling(png);
  // Must follow all the transformation requests: it settles the row layout, and the colour type,
  // depth and row size read below describe the rows only after it.
  png_read_update_info(png, info);
  header->width = png_get_image_width(png, info);
  header->height = png_get_image_height(png, info);
  header->colourType = png_get_color_type(png, info);
  header->bitDepth = png_get_bit_depth(png, info);
  header->rowBytes = png_get_rowbytes(png, info);
  return true;
}

bool ReadPngRows(png_structp png, png_bytepp rows) {
  // A fresh setjmp is needed because the one in ReadPngHeader belongs to a function that has
  // returned. The row pointers and pixels live in the caller, so a jump skips none of their
  // destructors.
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  return true;
}

PictureChannels PngChannels(int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_PALETTE: return PictureChannels::Palette;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return PictureChannels::GreyAlpha;
    case PNG_COLOR_TYPE_RGB: return PictureChannels::Rgb;
    case PNG_COLOR_TYPE_RGB_ALPHA: return PictureChannels::Rgba;
    default: return PictureChannels::Grey;
  }
}

// Frees whatever part of the two structures was made, on every way out of DecodePng, including an
// exception from an allocation.
struct PngReader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
};

bool DecodePng(const uint8_t* bytes, size_t size, DecodedPicture* picture, std::string* why) {
  // Declared before the reader, so it is destroyed after it and libpng's pointers to it stay valid
  // throughout. The text is the reason given if libpng leaves none.
  PngSource source{bytes, size, 0, "libpng refused the file"};
  PngReader reader;
  reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, PngError, PngWarning);
  if (reader.png) reader.info = png_create_info_struct(reader.png);
  if (!reader.png || !reader.info) return Refuse(why, "PNG: out of memory");
  png_set_read_fn(reader.png, &source, ReadPngBytes);
  PngHeader header{};
  if (!ReadPngHeader(reader.png, reader.info, &header)) return Refuse(why, std::string("PNG: ") + source.error);
  // Exact, since after the transformations every channel takes whole bytes: a row of 100 RGB
  // pixels of 8 bits is 300 bytes, giving 3. libpng has already raised an error for a width of 0.
  const uint64_t bytesPerPixel = header.rowBytes / header.width;
  if (!WithinLimit(header.width, header.height, bytesPerPixel, why)) return false;
  std::vector<uint8_t> pixels(header.rowBytes * header.height);
  std::vector<png_bytep> rows(header.height);
  // libpng writes through these pointers straight into pixels, so the vector must not be resized
  // before the rows are read.
  for (png_uint_32 y = 0; y < header.height; ++y) rows[y] = &pixels[y * header.rowBytes];
  if (!ReadPngRows(reader.png, rows.data())) return Refuse(why, std::string("PNG: ") + source.error);
  // Filled in only once every row is decoded, so a refused PNG leaves the picture empty as
  // DecodePicture made it.
  picture->format = "PNG";
  picture->width = int32_t(header.width);
  picture->height = int32_t(header.height);
  picture->bytesPerPixel = int(bytesPerPixel);
  picture->bytesPerChannel = header.bitDepth == 16 ? 2 : 1;
  picture->channels = PngChannels(header.colourType);
  picture->bottomRowFirst = false;
  picture->pixels = std::move(pixels);
  return true;
}

// ---- TIFF ---------------------------------------------------------------------------------

struct TiffSource {
  const uint8_t* bytes;
  uint64_t size;
  uint64_t at = 0;
  std::string error;  // libtiff's first error
};

tmsize_t ReadTiffBytes(thandle_t handle, void* out, tmsize_t length) {
  auto* source = static_cast<TiffSource*>(handle);
  if (length <= 0) return 0;
  // SeekTiff may set a position beyond the end; that counts as nothing left, where a plain
  // subtraction would wrap to a huge number.
  const uint64_t left = source->at < source->size ? source->size - source->at : 0;
  // Near the end this is fewer bytes than asked for. The short count is returned, and libtiff
  // judges from it whether the data suffices.
  const uint64_t count = std::min<uint64_t>(left, uint64_t(length));
  if (count > 0) std::memcpy(out, source->bytes + source->at, size_t(count));
  source->at += count;
  return tmsize_t(count);
}

tmsize_t WriteNoTiffBytes(thandle_t, void*, tmsize_t) { return -1; }

toff_t SeekTiff(thandle_t handle, toff_t offset, int whence) {
  auto* source = static_cast<TiffSource*>(handle);
  uint64_t base = 0;
  // Any other whence counts from the start, with base 0.
  if (whence == SEEK_CUR) base = source->at;
  if (whence == SEEK_END) base = source->size;
  // Refuses a sum that would wrap around 64 bits, leaving the position unchanged. Going past the
  // end is allowed, and ReadTiffBytes then returns 0 bytes.
  if (offset > UINT64_MAX - base) return toff_t(-1);
  source->at = base + offset;
  return source->at;
}

// There is nothing to close: the bytes belong to the caller of DecodePicture.
int CloseTiff(thandle_t) { return 0; }
toff_t TiffSize(thandle_t handle) { return static_cast<TiffSource*>(handle)->size; }
// 0 says that no mapping was made, so libtiff fetches its data through ReadTiffBytes.
int MapNoTiff(thandle_t, void**, toff_t*) { return 0; }
void UnmapNoTiff(thandle_t, void*, toff_t) {}

int TiffError(TIFF*, void* data, const char* module, const char* format, va_list arguments) {
  auto* source = static_cast<TiffSource*>(data);
  // Only the first error is kept, as later ones are often mere consequences of it. The text is cut
  // to 511 characters, with the module's name put in front when there is one.
  if (source->error.empty()) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    source->error = module && *module ? std::string(module) + ": " + text : std::string(text);
  }
  return 1;  // handled: nothing goes to the process-wide handler
}

// Warnings are dropped; as in TiffError, 1 keeps them from the process-wide handler.
int TiffWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffFile {
  TIFF* tiff = nullptr;
  ~TiffFile() {
    if (tiff) TIFFClose(tiff);
  }
};

struct TiffOptions {
  // The allocation can fail and leave null, which DecodeTiff tests before it uses the options.
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  ~TiffOptions() { TIFFOpenOptionsFree(options); }
};

// The initial values stand for tags the file leaves out. Sizes have no sensible default and stay
// 0, which WithinLimit refuses.
struct TiffLayout {
  uint32_t width = 0, height = 0;
  uint16_t samples = 1, bits = 1, photometric = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG;
  uint16_t orientation = ORIENTATION_TOPLEFT, extraCount = 0;
};

TiffLayout ReadTiffLayout(TIFF* tiff) {
  TiffLayout layout;
  uint16_t* extraKinds = nullptr;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.height);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &layout.samples);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &layout.bits);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &layout.planar);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &layout.orientation);
  // This tag yields a count and a pointer to the kinds, so both places must be supplied. The array
  // belongs to libtiff, and only the count is used.
  TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &layout.extraCount, &extraKinds);
  // Without this tag the meaning of the samples is inferred from their number: three or more are
  // taken as RGB, fewer as grey with 0 as black.
  if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &layout.photometric))
    layout.photometric = layout.samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
  return layout;
}

// Whether the samples are taken as stored (grey, inverted grey or palette of 1, 8 or 16 bits;
// RGB of 8 or 16 bits), rather than through the RGBA reader.
bool TakenAsStored(const TiffLayout& layout) {
  if (layout.extraCount != 0) return false;
  // These two orientations differ only in which row comes first, which bottomRowFirst can express.
  // The others mirror or turn the picture and are left to the RGBA reader.
  if (layout.orientation != ORIENTATION_TOPLEFT && layout.orientation != ORIENTATION_BOTLEFT)
    return false;
  if (layout.samples == 1) {
    return (layout.photometric == PHOTOMETRIC_MINISBLACK ||
            layout.photometric == PHOTOMETRIC_MINISWHITE ||
            layout.photometric == PHOTOMETRIC_PALETTE) &&
           (layout.bits == 1 || layout.bits == 8 || layout.bits == 16);
  }
  // The colours must be interleaved, because ReadStoredRows reads plane 0 alone and would get just
  // one colour of a picture stored in separate planes.
  return layout.samples == 3 && layout.photometric == PHOTOMETRIC_RGB &&
         layout.planar == PLANARCONFIG_CONTIG && (layout.bits == 8 || layout.bits == 16);
}

std::string TiffReason(const TiffSource& source, const char* otherwise) {
  return "TIFF: " + (source.error.empty() ? std::string(otherwise) : source.error);
}

// Every row of the file as stored, packed, from its strips or its tiles.
bool ReadStoredRows(TIFF* tiff, const TiffLayout& layout, uint64_t rowBytes,
                    std::vector<uint8_t>& rows) {
  // The caller has checked the size with WithinLimit, and a stored row is never longer than a
  // decoded one, so this product is within the limit too.
  rows.assign(rowBytes * layout.height, 0);
  if (!TIFFIsTiled(tiff)) {
    uint32_t rowsPerStrip = layout.height;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    // A file without the tag gets libtiff's huge default, meaning one strip for everything, so the
    // value is cut to the height. The lower bound of 1 keeps a stored 0 from stalling the loop.
    rowsPerStrip = std::max<uint32_t>(1, std::min(rowsPerStrip, layout.height));
    for (uint32_t top = 0; top < layout.height; top += rowsPerStrip) {
      // The last strip may be shorter: 100 rows in strips of 32 start at 0, 32, 64 and 96, the
      // last with 4 rows.
      const uint32_t count = std::min(rowsPerStrip, layout.height - top);
      if (TIFFReadEncodedStrip(tiff, TIFFComputeStrip(tiff, top, 0), &rows[top * rowBytes],
                               tmsize_t(count * rowBytes)) < 0) {
        return false;
      }
    }
    return true;
  }
  uint32_t tileWidth = 0, tileHeight = 0;
  TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth);
  TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileHeight);
  const uint64_t tileRowBytes = uint64_t(TIFFTileRowSize64(tiff));
  const uint64_t tileBytes = uint64_t(TIFFTileSize64(tiff));
  // A pixel of fewer than 8 bits is a single sample here: 1 bit.
  const uint64_t pixelBits = uint64_t(layout.samples) * layout.bits;
  // Checked before the tile is allocated. A tile's width must come to whole bytes, so that each
  // tile starts on a byte boundary in the row: 16 pixels of 1 bit put the second tile at byte 2.
  if (tileWidth == 0 || tileHeight == 0 || tileBytes == 0 || tileBytes > kMaxPictureBytes ||
      (tileWidth * pixelBits) % 8 != 0) {
    return false;
  }
  std::vector<uint8_t> tile(tileBytes);
  for (uint32_t top = 0; top < layout.height; top += tileHeight) {
    for (uint32_t left = 0; left < layout.width; left += tileWidth) {
      if (TIFFReadTile(tiff, tile.data(), left, top, 0, 0) < 0) return false;
      const uint64_t offset = left * pixelBits / 8;
      // Tiles are stored whole even where they stick out over the right edge. In a grey 8-bit
      // picture 100 wide with tiles of 64, the second starts at byte 64 and only 36 of its bytes
      // are copied; the loop below cuts the rows at the bottom likewise.
      const uint64_t copied = std::min(tileRowBytes, rowBytes - offset);
      for (uint32_t y = 0; y < tileHeight && top + y < layout.height; ++y)
        std::memcpy(&rows[(top + y) * rowBytes + offset], &tile[y * tileRowBytes], copied);
    }
  }
  return true;
}

bool DecodeStoredTiff(TIFF* tiff, const TiffLayout& layout, TiffSource& source,
                      DecodedPicture* picture, std::string* why) {
  // Samples of 1 bit are spread to a byte each further down, so the limit is checked against the
  // decoded size and not the smaller stored one.
  const int sampleBytes = layout.bits == 16 ? 2 : 1;
  const int bytesPerPixel = layout.samples * sampleBytes;
  if (!WithinLimit(layout.width, layout.height, uint64_t(bytesPerPixel), why)) return false;
  // Rounded up to whole bytes: a row of 10 pixels of 1 bit takes (10 + 7) / 8 = 2 bytes.
  const uint64_t rowBytes = (uint64_t(layout.width) * layout.samples * layout.bits + 7) / 8;
  std::vector<uint8_t> stored;
  if (!ReadStoredRows(tiff, layout, rowBytes, stored))
    return Refuse(why, TiffReason(source, "the picture's data cannot be read"));
  std::vector<uint8_t> pixels;
  if (layout.bits == 1) {
    pixels.resize(uint64_t(layout.width) * layout.height);
    // The leftmost pixel is the highest bit of its byte: x = 10 is found in byte 1 after a shift
    // by 5. A set bit becomes 255 and a clear one 0.
    for (uint32_t y = 0; y < layout.height; ++y)
      for (uint32_t x = 0; x < layout.width; ++x)
        pixels[uint64_t(y) * layout.width + x] =
            (stored[y * rowBytes + x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
  } else {
    pixels = std::move(stored);
  }
  // Turns levels where 0 is white into levels where 0 is black. Inverting byte by byte also suits
  // 16-bit samples, since 65535 minus a value is the same as inverting both its bytes.
  if (layout.photometric == PHOTOMETRIC_MINISWHITE)
    for (uint8_t& byte : pixels) byte = uint8_t(~byte);
  picture->width = int32_t(layout.width);
  picture->height = int32_t(layout.height);
  picture->bytesPerPixel = bytesPerPixel;
  picture->bytesPerChannel = sampleBytes;
  picture->channels = layout.samples == 3                            ? PictureChannels::Rgb
                      : layout.photometric == PHOTOMETRIC_PALETTE ? PictureChannels::Palette
                                                                  : PictureChannels::Grey;
  // The rows are left in the file's order, and this flag tells the user of the picture which end
  // they start from.
  picture->bottomRowFirst = layout.orientation == ORIENTATION_BOTLEFT;
  picture->pixels = std::move(pixels);
  return true;
}

// Grey from the RGBA reader's colour as the game has always had it: the weighted sum in single
// precision, cut to an integer, which makes some levels one darker than stored (70 gives 69).
uint8_t GreyOf(const uint8_t rgba[4]) {
  // The weights add up to 1, so equal red, green and blue give about their own level and the sum
  // keeps to the range of a byte. Alpha plays no part.
  static const float kWeights[3] = {0.212671f, 0.715160f, 0.072169f};
  float sum = 0.0f;
  for (int c = 0; c < 3; ++c) sum += float(rgba[c]) * kWeights[c];
  return uint8_t(sum);
}

bool DecodeTiffThroughRgba(TIFF* tiff, const TiffLayout& layout, TiffSource& source,
                           DecodedPicture* picture, std::string* why) {
  // Four bytes per pixel whatever the result, because the raster below holds red, green, blue and
  // alpha even for a picture that ends up grey.
  if (!WithinLimit(layout.width, layout.height, 4, why)) return false;
  // libtiff expects room for 1024 characters here. An error already caught by TiffError is
  // preferred to this message.
  char message[1024] = "";
  if (!TIFFRGBAImageOK(tiff, message)) {
    return Refuse(why, "TIFF: " + std::string(source.error.empty() ? message : source.error));
  }
  const uint64_t count = uint64_t(layout.width) * layout.height;
  std::vector<uint32_t> raster(count);
  // The final 1 makes libtiff stop at the first error instead of returning a partly filled raster.
  if (!TIFFReadRGBAImage(tiff, layout.width, layout.height, raster.data(), 1))
    return Refuse(why, TiffReason(source, "the picture's data cannot be read"));
  // The result keeps as few channels as the layout calls for: 4-bit grey gives 1, a 4-bit palette
  // gives 3 as its colours are already looked up, and RGB with an extra sample gives 4.
  const bool grey = layout.samples == 1 && (layout.photometric == PHOTOMETRIC_MINISBLACK ||
                                            layout.photometric == PHOTOMETRIC_MINISWHITE);
  const bool rgb = !grey && layout.extraCount == 0 &&
                   (layout.samples == 3 || layout.photometric == PHOTOMETRIC_PALETTE);
  const int bytesPerPixel = grey ? 1 : rgb ? 3 : 4;
  std::vector<uint8_t> pixels(count * bytesPerPixel);
  for (uint64_t i = 0; i < count; ++i) {
    const uint32_t value = raster[i];
    // Taken apart with libtiff's macros into a fixed order, so that copying the first three bytes
    // drops just the alpha.
    const uint8_t rgba[4] = {uint8_t(TIFFGetR(value)), uint8_t(TIFFGetG(value)),
                             uint8_t(TIFFGetB(value)), uint8_t(TIFFGetA(value))};
    if (grey)
      pixels[i] = GreyOf(rgba);
    else
      std::memcpy(&pixels[i * bytesPerPixel], rgba, size_t(bytesPerPixel));
  }
  picture->width = int32_t(layout.width);
  picture->height = int32_t(layout.height);
  picture->bytesPerPixel = bytesPerPixel;
  picture->bytesPerChannel = 1;
  picture->channels = grey ? PictureChannels::Grey : rgb ? PictureChannels::Rgb : PictureChannels::Rgba;
  // The RGBA reader puts the bottom row first in its raster, whichever orientation the file has.
  picture->bottomRowFirst = true;
  picture->pixels = std::move(pixels);
  return true;
}

bool DecodeTiff(const uint8_t* bytes, size_t size, DecodedPicture* picture, std::string* why) {
  // Declared before the options and the file, so it outlives both: closing the file at the end of
  // this function still calls back with its address.
  TiffSource source{bytes, size, 0, {}};
  TiffOptions options;
  if (!options.options) return Refuse(why, "TIFF: out of memory");
  // libtiff then refuses a single allocation above the picture limit, however large a size the
  // file claims.
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.options, tmsize_t(kMaxPictureBytes));
  // The handlers are attached before the file is opened, so that an error during opening also
  // reaches source.error and can be reported.
  TIFFOpenOptionsSetErrorHandlerExtR(options.options, TiffError, &source);
  TIFFOpenOptionsSetWarningHandlerExtR(options.options, TiffWarning, &source);
  TiffFile file;
  // "m": the bytes are already in memory, nothing to map.
  file.tiff = TIFFClientOpenExt("picture", "rm", &source, ReadTiffBytes, WriteNoTiffBytes,
                                SeekTiff, CloseTiff, TiffSize, MapNoTiff, UnmapNoTiff,
                                options.options);
  if (!file.tiff) return Refuse(why, TiffReason(source, "the file cannot be opened"));
  const TiffLayout layout = ReadTiffLayout(file.tiff);
  picture->format = "TIFF";
  const bool decoded = TakenAsStored(layout)
                           ? DecodeStoredTiff(file.tiff, layout, source, picture, why)
                           : DecodeTiffThroughRgba(file.tiff, layout, source, picture, why);
  // The format was set before decoding, so a failure clears the picture again and the caller gets
  // an empty one.
  if (!decoded) *picture = DecodedPicture{};
  return decoded;
}

}  // namespace

bool DecodePicture(const uint8_t* bytes, size_t size, DecodedPicture* picture, std::string* why) {
  *picture = DecodedPicture{};
  // The pixel buffers are sized from the file and may not fit in memory. The exception ends here
  // as an ordinary refusal, after the readers' destructors have freed the library structures.
  try {
    if (StartsWith(bytes, size, "\x89PNG\r\n\x1A\n", 8)) return DecodePng(bytes, size, picture, why);
    // II means low byte first and MM high byte first; the number 42 (*) marks a classic TIFF and
    // 43 (+) a BigTIFF. The lengths are given because of the zero bytes.
    if (StartsWith(bytes, size, "II*\0", 4) || StartsWith(bytes, size, "MM\0*", 4) ||
        StartsWith(bytes, size, "II+\0", 4) || StartsWith(bytes, size, "MM\0+", 4)) {
      return DecodeTiff(bytes, size, picture, why);
    }
  } catch (const std::bad_alloc&) {
    *picture = DecodedPicture{};
    return Refuse(why, "out of memory decoding the picture");
  }
  if (const char* other = OtherFormat(bytes, size))
    return Refuse(why, std::string("picture format ") + other + " is not read; use PNG or TIFF");
  // An empty file has no first bytes to quote, so it gets a message of its own.
  if (size == 0) return Refuse(why, "picture format unknown: the file is empty; use PNG or TIFF");
  return Refuse(why, "picture format unknown: the file starts with \"" +
                         PrintableText(bytes, size, 8) + "\"; use PNG or TIFF");
}

bool ReadPictureFile(const std::string& path, DecodedPicture* picture, std::string* why) {
  *picture = DecodedPicture{};
  platform::ByteBuffer bytes;
  int error = 0;
  std::string reason;
  const platform::FileRead read =
      platform::ReadWholeFile(path, bytes, error, platform::kPictureFileLimit, &reason);
  if (read == platform::FileRead::NotOpened)
    return Refuse(why, "the file cannot be opened: " + reason);
  // Everything else short of Done, once the file was opened, counts as a failed read; incomplete
  // bytes are never passed to a decoder.
  if (read != platform::FileRead::Done) return Refuse(why, "the file cannot be read: " + reason);
  // The decoders copy what they need into the picture's own pixels, so the file's bytes may go
  // when this returns.
  return DecodePicture(bytes.data(), bytes.size(), picture, why);
}

const char* PictureChannelsName(PictureChannels channels) {
  switch (channels) {
    case PictureChannels::Grey: return "grey";
    case PictureChannels::GreyAlpha: return "grey with alpha";
    case PictureChannels::Palette: return "palette indices";
    case PictureChannels::Rgb: return "RGB";
    case PictureChannels::Rgba: return "RGBA";
  }
  // Reached only by a value that is none of the enumerators.
  return "unknown";
}
