// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "PictureCorpus.h"

#include "PictureWriter.h"

#include <cstring>

namespace writers {
namespace {

// Builds a fixed set of small named PNG and TIFF files that vary in sample depth, channels,
// palette, transparency, compression and layout. Sample computes each value from its place in the
// picture, PackedRows packs the values into rows, and Png and Tiff wrap the rows in a picture
// description. The helpers after them take a description by value and return it with a field or
// two changed, so calls can be nested. PictureCorpus collects the descriptions, adjusts a few by
// hand and encodes them all at the end.
constexpr int kWidth = 7;  // odd, so that rows of 1 and 3 bytes a pixel fill no 4-byte units
constexpr int kHeight = 5;

// A sample that differs from its neighbours in every direction and channel.
uint32_t Sample(int x, int y, int channel, int bits) {
  const uint32_t value = uint32_t(x * 37 + y * 101 + channel * 59 + 13);
  // The modulus keeps the value within its bits, which PackedRows relies on, as it shifts without
  // masking. At 2 bits, x = 3 and y = 1 in channel 0 give 5 % 4 = 1.
  if (bits < 8) return (uint32_t(x + 2 * y + channel)) % (1u << bits);
  if (bits == 8) return value & 0xFF;
  // The high byte starts as the 8-bit sample. At 7 x 5 with four channels the low term is at most
  // 174 + 28 + 9 + 1 = 212 and leaves it alone; on a 20 x 18 picture the term can pass 255 and set
  // bits in the high byte too.
  return ((value & 0xFF) << 8 | uint32_t(x * 29 + y * 7 + channel * 3 + 1)) & 0xFFFF;
}

// Rows of samples packed as both formats pack them: several to a byte below 8 bits (first
// sample in the high bits), big-endian or native 16-bit samples above.
std::vector<uint8_t> PackedRows(int width, int height, int channels, int bits, bool bigEndian) {
  std::vector<uint8_t> rows;
  for (int y = 0; y < height; ++y) {
    if (bits < 8) {
      // Each row starts on a byte of its own, its size rounded up: 7 samples of 1 bit take one
      // byte, whose lowest bit stays 0, and 7 of 4 bits take 4 bytes.
      std::vector<uint8_t> row((size_t(width) * channels * bits + 7) / 8, 0);
      for (int i = 0; i < width * channels; ++i) {
        const uint32_t value = Sample(i / channels, y, i % channels, bits);
        const int bit = i * bits;
        // For 2-bit samples, i = 5 starts at bit 10: byte 1, shifted left by 8 - 2 - 2 = 4. Depths
        // of 1, 2 and 4 divide 8, so no sample straddles two bytes.
        row[size_t(bit / 8)] |= uint8_t(value << (8 - bits - bit % 8));
      }
      rows.insert(rows.end(), row.begin(), row.end());
      continue;
    }
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) {
        const uint32_t value = Sample(x, y, c, bits);
        if (bits == 8) {
          rows.push_back(uint8_t(value));
        } else if (bigEndian) {
          rows.push_back(uint8_t(value >> 8));
          rows.push_back(uint8_t(value));
        } else {
          const uint16_t wide = uint16_t(value);
          uint8_t bytes[2];
          std::memcpy(bytes, &wide, 2);
          rows.insert(rows.end(), bytes, bytes + 2);
        }
      }
    }
  }
  return rows;
}

// A palette pixel is a single index, so type 3 has one channel, like grey; its three colours are
// in the palette.
int PngChannels(int colourType) {
  switch (colourType) {
    case 0: case 3: return 1;
    case 2: return 3;
    case 4: return 2;
    default: return 4;
  }
}

PngPicture Png(int colourType, int bits, int width = kWidth, int height = kHeight) {
  PngPicture picture;
  picture.width = width;
  picture.height = height;
  picture.colourType = colourType;
  picture.bitDepth = bits;
  picture.rows = PackedRows(width, height, PngChannels(colourType), bits, true);
  if (colourType == 3) {
    // One entry for each value that the depth can hold, so no index from Sample falls outside: 4
    // bits give 16 entries, 48 bytes. The casts wrap the colours: at i = 20 the green is 250 - 260
    // = -10, stored as 246.
    for (int i = 0; i < (1 << bits); ++i) {
      picture.palette.insert(picture.palette.end(),
                             {uint8_t(i * 41 + 7), uint8_t(250 - i * 13), uint8_t(i * 97)});
    }
  }
  return picture;
}

TiffPicture Tiff(int photometric, int samples, int bits, int width = kWidth,
                 int height = kHeight) {
  TiffPicture picture;
  picture.width = width;
  picture.height = height;
  picture.photometric = photometric;
  picture.samplesPerPixel = samples;
  picture.bitsPerSample = bits;
  // Photometric 2 (RGB) and 6 (YCbCr) have three colour samples, the others here one. Samples
  // beyond those are declared as extra with kind 0, unspecified: 5 samples of RGB give two such
  // entries.
  const int colours = photometric == 2 || photometric == 6 ? 3 : 1;
  if (samples > colours) picture.extraSamples.assign(size_t(samples - colours), 0);
  picture.rows = PackedRows(width, height, samples, bits, false);
  if (photometric == 3) {
    // The channel is the outer loop because a TIFF colour map holds all reds, then all greens,
    // then all blues. Multiplying by 257 stretches 8 bits to 16: 255 becomes 65535, and i = 1 in
    // green gives 138 * 257 = 35466.
    for (int channel = 0; channel < 3; ++channel)
      for (int i = 0; i < (1 << bits); ++i)
        picture.colourMap.push_back(uint16_t((i * 41 + channel * 90 + 7) % 256 * 257));
  }
  return picture;
}

// Needs a picture with more samples than colours, since back() must not be called on an empty
// list. Only the last extra sample changes its kind.
TiffPicture WithExtra(TiffPicture picture, uint16_t kind) {
  picture.extraSamples.back() = kind;
  return picture;
}

// Sets the orientation alone; width, height and rows stay as Tiff made them.
TiffPicture Oriented(TiffPicture picture, int orientation) {
  picture.orientation = orientation;
  return picture;
}

// Predictor 1 is TIFF's value for none, and 2 stores differences between neighbouring samples. The
// rows are not compressed here.
TiffPicture Compressed(TiffPicture picture, int compression, int predictor = 1) {
  picture.compression = compression;
  picture.predictor = predictor;
  return picture;
}

// Only the flag changes; the rows keep their channels interleaved, as PackedRows left them.
TiffPicture Planar(TiffPicture picture) {
  picture.planarSeparate = true;
  return picture;
}

// TIFF wants tile sides that are multiples of 16. The 20 x 18 pictures given to this helper take 2
// x 2 tiles, with those at the right and bottom only partly covered.
TiffPicture Tiled(TiffPicture picture) {
  picture.tileSide = 16;
  return picture;
}

// The height need not be a multiple of rows: 5 rows in strips of 2 leave a last strip of one.
TiffPicture Strips(TiffPicture picture, int rows) {
  picture.rowsPerStrip = rows;
  return picture;
}

PngPicture Interlaced(PngPicture picture) {
  picture.interlaced = true;
  return picture;
}

PngPicture WithGamma(PngPicture picture, double gamma) {
  picture.gamma = gamma;
  return picture;
}

}  // namespace

std::vector<CorpusPicture> PictureCorpus() {
  // PNG's own colour type numbers, which PngChannels switches on.
  enum { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };
  std::vector<std::pair<std::string, PngPicture>> pngs = {
      {"grey-1", Png(Grey, 1)},
      {"grey-2", Png(Grey, 2)},
      {"grey-4", Png(Grey, 4)},
      {"grey-8", Png(Grey, 8)},
      {"grey-16", Png(Grey, 16)},
      {"grey-alpha-8", Png(GreyAlpha, 8)},
      {"grey-alpha-16", Png(GreyAlpha, 16)},
      {"palette-1", Png(Palette, 1)},
      {"palette-2", Png(Palette, 2)},
      {"palette-4", Png(Palette, 4)},
      {"palette-8", Png(Palette, 8)},
      {"rgb-8", Png(Rgb, 8)},
      {"rgb-16", Png(Rgb, 16)},
      {"rgba-8", Png(Rgba, 8)},
      {"rgba-16", Png(Rgba, 16)},
      {"interlaced-grey-1", Interlaced(Png(Grey, 1))},
      {"interlaced-grey-8", Interlaced(Png(Grey, 8))},
      {"interlaced-palette-4", Interlaced(Png(Palette, 4))},
      {"interlaced-rgb-8", Interlaced(Png(Rgb, 8))},
      {"interlaced-rgba-8", Interlaced(Png(Rgba, 8))},
      {"interlaced-rgba-16", Interlaced(Png(Rgba, 16))},
      {"gamma-1-rgb-8", WithGamma(Png(Rgb, 8), 1.0)},
      {"gamma-2.2-rgb-8", WithGamma(Png(Rgb, 8), 1 / 2.2)},
      {"gamma-0.7-grey-8", WithGamma(Png(Grey, 8), 0.7)},
      {"one-pixel-rgb-8", Png(Rgb, 8, 1, 1)},
      {"wide-rgba-8", Png(Rgba, 8, 33, 2)},
      {"tall-grey-8", Png(Grey, 8, 1, 9)},
  };
  PngPicture paletteAlpha = Png(Palette, 8);
  // The palette is cut to 64 entries, counted in bytes, and each entry gets its own alpha, from
  // 255 down to 255 - 63 * 4 = 3.
  paletteAlpha.palette.resize(64 * 3);
  for (int i = 0; i < 64; ++i) paletteAlpha.paletteAlpha.push_back(uint8_t(255 - i * 4));
  // Folds the indices into the shortened palette, 200 becoming 8. At 8 bits each byte of rows is
  // one index, so the bytes can be changed directly.
  for (uint8_t& index : paletteAlpha.rows) index %= 64;
  pngs.push_back({"palette-8-trns", paletteAlpha});
  PngPicture paletteFew = Png(Palette, 4);
  paletteFew.paletteAlpha = {0, 128};  // fewer alphas than entries: the rest opaque
  pngs.push_back({"palette-4-short-trns", paletteFew});
  PngPicture greyKey = Png(Grey, 8);
  // The key is taken from the picture itself, so at least one pixel matches it: the fourth of the
  // top row, 3 * 37 + 13 = 124.
  greyKey.transparentColour = {uint16_t(greyKey.rows[3])};
  pngs.push_back({"grey-8-trns", greyKey});
  PngPicture rgbKey = Png(Rgb, 8);
  // Bytes 6 to 8 are the third pixel of the top row: 87, 146 and 205.
  rgbKey.transparentColour = {rgbKey.rows[6], rgbKey.rows[7], rgbKey.rows[8]};
  pngs.push_back({"rgb-8-trns", rgbKey});
  PngPicture rgbKey16 = Png(Rgb, 16);
  // Joins each pair high byte first, the order in which PackedRows wrote it for PNG. The first
  // sample is 13 and 1, so 13 * 256 + 1 = 3329.
  rgbKey16.transparentColour = {uint16_t(rgbKey16.rows[0] << 8 | rgbKey16.rows[1]),
                                uint16_t(rgbKey16.rows[2] << 8 | rgbKey16.rows[3]),
                                uint16_t(rgbKey16.rows[4] << 8 | rgbKey16.rows[5])};
  pngs.push_back({"rgb-16-trns", rgbKey16});

  // TIFF's photometric values. RgbT and PaletteT cannot be called Rgb and Palette, as the
  // enumerators of the PNG enum above share this scope.
  enum { White = 0, Black = 1, RgbT = 2, PaletteT = 3, YCbCr = 6 };
  enum { None = 1, Lzw = 5, Jpeg = 7, Deflate = 8, PackBits = 32773 };
  enum { Unspecified = 0, Associated = 1, Unassociated = 2 };
  const std::vector<std::pair<std::string, TiffPicture>> tiffs = {
      {"grey-1", Tiff(Black, 1, 1)},
      {"grey-2", Tiff(Black, 1, 2)},
      {"grey-4", Tiff(Black, 1, 4)},
      {"grey-8", Tiff(Black, 1, 8)},
      {"grey-16", Tiff(Black, 1, 16)},
      {"white-1", Tiff(White, 1, 1)},
      {"white-8", Tiff(White, 1, 8)},
      {"white-16", Tiff(White, 1, 16)},
      {"palette-4", Tiff(PaletteT, 1, 4)},
      {"palette-8", Tiff(PaletteT, 1, 8)},
      {"grey-alpha-8", Tiff(Black, 2, 8)},
      {"grey-alpha-8-unassociated", WithExtra(Tiff(Black, 2, 8), Unassociated)},
      {"grey-alpha-16", Tiff(Black, 2, 16)},
      {"rgb-8", Tiff(RgbT, 3, 8)},
      {"rgb-16", Tiff(RgbT, 3, 16)},
      {"rgba-8", Tiff(RgbT, 4, 8)},
      {"rgba-8-associated", WithExtra(Tiff(RgbT, 4, 8), Associated)},
      {"rgba-8-unassociated", WithExtra(Tiff(RgbT, 4, 8), Unassociated)},
      {"rgba-16", Tiff(RgbT, 4, 16)},
      {"rgba-16-unassociated", WithExtra(Tiff(RgbT, 4, 16), Unassociated)},
      {"rgb-extra-2-8", Tiff(RgbT, 5, 8)},
      {"rgb-8-orientation-2", Oriented(Tiff(RgbT, 3, 8), 2)},
      {"rgb-8-orientation-3", Oriented(Tiff(RgbT, 3, 8), 3)},
      {"rgb-8-orientation-4", Oriented(Tiff(RgbT, 3, 8), 4)},
      {"rgb-8-orientation-5", Oriented(Tiff(RgbT, 3, 8), 5)},
      {"rgb-8-orientation-6", Oriented(Tiff(RgbT, 3, 8), 6)},
      {"rgb-8-orientation-7", Oriented(Tiff(RgbT, 3, 8), 7)},
      {"rgb-8-orientation-8", Oriented(Tiff(RgbT, 3, 8), 8)},
      {"rgba-8-orientation-2", Oriented(Tiff(RgbT, 4, 8), 2)},
      {"rgba-8-orientation-4", Oriented(Tiff(RgbT, 4, 8), 4)},
      {"rgba-8-orientation-6", Oriented(Tiff(RgbT, 4, 8), 6)},
      {"grey-8-orientation-2", Oriented(Tiff(Black, 1, 8), 2)},
      {"grey-8-orientation-4", Oriented(Tiff(Black, 1, 8), 4)},
      {"grey-8-orientation-5", Oriented(Tiff(Black, 1, 8), 5)},
      {"grey-16-orientation-4", Oriented(Tiff(Black, 1, 16), 4)},
      {"rgb-16-orientation-4", Oriented(Tiff(RgbT, 3, 16), 4)},
      {"rgb-8-lzw", Compressed(Tiff(RgbT, 3, 8), Lzw)},
      {"rgb-8-lzw-predictor", Compressed(Tiff(RgbT, 3, 8), Lzw, 2)},
      {"rgb-8-deflate", Compressed(Tiff(RgbT, 3, 8), Deflate)},
      {"rgb-8-packbits", Compressed(Tiff(RgbT, 3, 8), PackBits)},
      {"rgb-8-jpeg", Compressed(Tiff(RgbT, 3, 8, 16, 8), Jpeg)},
      {"ycbcr-8-jpeg", Compressed(Tiff(YCbCr, 3, 8, 16, 8), Jpeg)},
      {"rgba-8-lzw", Compressed(Tiff(RgbT, 4, 8), Lzw)},
      {"rgba-8-deflate-predictor", Compressed(Tiff(RgbT, 4, 8), Deflate, 2)},
      {"rgba-8-packbits", Compressed(Tiff(RgbT, 4, 8), PackBits)},
      {"grey-8-lzw", Compressed(Tiff(Black, 1, 8), Lzw)},
      {"grey-8-deflate", Compressed(Tiff(Black, 1, 8), Deflate)},
      {"grey-8-packbits", Compressed(Tiff(Black, 1, 8), PackBits)},
      {"grey-8-jpeg", Compressed(Tiff(Black, 1, 8, 16, 8), Jpeg)},
      {"grey-16-deflate", Compressed(Tiff(Black, 1, 16), Deflate)},
      {"rgb-8-planar", Planar(Tiff(RgbT, 3, 8))},
      {"rgba-8-planar", Planar(Tiff(RgbT, 4, 8))},
      {"rgb-16-planar", Planar(Tiff(RgbT, 3, 16))},
      {"grey-alpha-8-planar", Planar(Tiff(Black, 2, 8))},
      {"rgb-8-tiled", Tiled(Tiff(RgbT, 3, 8, 20, 18))},
      {"rgba-8-tiled", Tiled(Tiff(RgbT, 4, 8, 20, 18))},
      {"grey-8-tiled", Tiled(Tiff(Black, 1, 8, 20, 18))},
      {"rgb-8-strips-1", Strips(Tiff(RgbT, 3, 8), 1)},
      {"rgb-8-strips-2", Strips(Tiff(RgbT, 3, 8), 2)},
      {"rgba-8-strips-2", Strips(Tiff(RgbT, 4, 8), 2)},
      {"grey-8-strips-2", Strips(Tiff(Black, 1, 8), 2)},
      {"grey-16-strips-3", Strips(Tiff(Black, 1, 16), 3)},
      {"grey-8-strips-2-deflate", Compressed(Strips(Tiff(Black, 1, 8), 2), Deflate)},
      {"one-pixel-rgba-8", Tiff(RgbT, 4, 8, 1, 1)},
      {"wide-rgb-8", Tiff(RgbT, 3, 8, 33, 2)},
      {"palette-1", Tiff(PaletteT, 1, 1)},
      {"palette-2", Tiff(PaletteT, 1, 2)},
      {"palette-8-orientation-4", Oriented(Tiff(PaletteT, 1, 8), 4)},
      {"white-8-orientation-4", Oriented(Tiff(White, 1, 8), 4)},
      {"grey-1-orientation-4", Oriented(Tiff(Black, 1, 1), 4)},
      {"grey-16-orientation-2", Oriented(Tiff(Black, 1, 16), 2)},
      {"rgb-16-orientation-2", Oriented(Tiff(RgbT, 3, 16), 2)},
      {"grey-8-planar", Planar(Tiff(Black, 1, 8))},
      {"grey-16-tiled", Tiled(Tiff(Black, 1, 16, 20, 18))},
      {"rgb-16-tiled", Tiled(Tiff(RgbT, 3, 16, 20, 18))},
      {"palette-8-tiled", Tiled(Tiff(PaletteT, 1, 8, 20, 18))},
      {"rgb-8-orientation-4-tiled", Oriented(Tiled(Tiff(RgbT, 3, 8, 20, 18)), 4)},
      {"rgb-8-jpeg-orientation-4", Oriented(Compressed(Tiff(RgbT, 3, 8, 16, 8), Jpeg), 4)},
  };
  // Built as 8-bit grey for its other fields, then given new rows of 7 * 5 * 4 = 140 bytes. Tiff
  // cannot make them itself, because PackedRows writes two bytes for any depth above 8.
  TiffPicture floating = Tiff(Black, 1, 8);
  floating.bitsPerSample = 32;
  floating.sampleFormat = 3;
  floating.rows.assign(size_t(kWidth) * kHeight * 4, 0);
  for (size_t i = 0; i < floating.rows.size(); i += 4) {
    // Stays within 0 to 1: i = 0 gives 0, i = 28 gives 1 and i = 32 gives 3 / 28.
    const float value = float(i % 29) / 28.0f;
    std::memcpy(&floating.rows[i], &value, 4);
  }
  TiffPicture signedGrey = Tiff(Black, 1, 8);
  // The bytes stay the same but are now declared signed, so a sample of 161 reads as -95.
  signedGrey.sampleFormat = 2;

  std::vector<CorpusPicture> corpus;
  // The corpus keeps the order of the lists: the PNG files, the TIFF files, then the two pictures
  // built by hand above.
  for (const auto& [name, picture] : pngs) corpus.push_back({"png-" + name + ".png", EncodePng(picture)});
  for (const auto& [name, picture] : tiffs)
    corpus.push_back({"tiff-" + name + ".tif", EncodeTiff(picture)});
  corpus.push_back({"tiff-grey-32-float.tif", EncodeTiff(floating)});
  corpus.push_back({"tiff-grey-8-signed.tif", EncodeTiff(signedGrey)});
  return corpus;
}

}  // namespace writers
