// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "SkinMaker.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "assets/PictureFile.h"

namespace skin {
namespace {

using writers::RgbaImage;

// Returns false in every case, so a caller can set the reason and fail in one return statement.
// why must not be null.
bool Refuse(std::string* why, const std::string& reason) {
  *why = reason;
  return false;
}

std::string SizeText(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// The size is tested first so that memcmp never reads past the end of a short file.
bool IsPng(const uint8_t* bytes, size_t size) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return size >= 8 && std::memcmp(bytes, kSignature, 8) == 0;
}

// Takes 64-bit sides so that the product can't wrap for the sizes the decoders hand in. The limit
// itself is allowed: 8192 x 8192 at four bytes a pixel is exactly 256 MiB and passes.
bool CheckSize(uint64_t width, uint64_t height, std::string* why) {
  if (width == 0 || height == 0) return Refuse(why, "the picture has no pixels");
  if (width * height * 4 > kMaxPictureBytes) {
    return Refuse(why, "the picture is " + SizeText(int(width), int(height)) +
                           ", more than 256 MiB of pixels (a skin is " +
                           SizeText(kMaxSide, kMaxSide) + " at most)");
  }
  return true;
}

// libpng's own reader gives any PNG (palette, grey, 16 bits, a transparent colour) as RGBA.
bool DecodePng(const uint8_t* bytes, size_t size, RgbaImage* image, std::string* why) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes, size)) {
    return Refuse(why, std::string("PNG not read: ") + png.message);
  }
  // The header alone gives the size, so an oversized picture is refused before its pixels are
  // allocated. libpng still holds its read state at this point, and leaving without png_image_free
  // would leak it.
  if (!CheckSize(png.width, png.height, why)) {
    png_image_free(&png);
    return false;
  }
  // Must be set before PNG_IMAGE_SIZE, which works out the buffer size from the format; RGBA makes
  // it four bytes a pixel.
  png.format = PNG_FORMAT_RGBA;
  image->width = static_cast<int>(png.width);
  image->height = static_cast<int>(png.height);
  image->pixels.assign(PNG_IMAGE_SIZE(png), 0);
  // A row stride of 0 means tightly packed rows, top row first, as the rest of the file indexes
  // them. No background colour is needed because the output keeps its alpha. This call releases
  // libpng's state whether it succeeds or fails.
  if (!png_image_finish_read(&png, nullptr, image->pixels.data(), 0, nullptr)) {
    *image = RgbaImage{};
    return Refuse(why, std::string("PNG not read: ") + png.message);
  }
  return true;
}

// The game's own decoder for TIFF (and its refusal, naming the format, for anything else).
bool DecodeOther(const uint8_t* bytes, size_t size, RgbaImage* image, std::string* why) {
  DecodedPicture picture;
  if (!DecodePicture(bytes, size, &picture, why)) return false;
  if (picture.channels == PictureChannels::Palette) {
    return Refuse(why, "a picture of palette indices is not taken: save it as RGB");
  }
  if (!CheckSize(uint64_t(picture.width), uint64_t(picture.height), why)) return false;
  // Channels are counted from the byte sizes: 8 bytes a pixel at 2 bytes a channel gives 4.
  const int channels = picture.bytesPerPixel / picture.bytesPerChannel;
  image->width = picture.width;
  image->height = picture.height;
  image->pixels.resize(size_t(picture.width) * picture.height * 4);
  for (int y = 0; y < picture.height; ++y) {
    // The output has its top row first, so a bottom-up picture is read from the end: of three
    // rows, y = 0 takes row 2.
    const int row = picture.bottomRowFirst ? picture.height - 1 - y : y;
    for (int x = 0; x < picture.width; ++x) {
      const size_t at = (size_t(row) * picture.width + x) * picture.bytesPerPixel;
      // The alpha of 255 stands when the picture has three channels, which makes RGB opaque.
      uint8_t sample[4] = {0, 0, 0, 255};
      for (int c = 0; c < channels && c < 4; ++c) {
        if (picture.bytesPerChannel == 2) {
          uint16_t wide;
          std::memcpy(&wide, &picture.pixels[at + 2 * c], 2);
          // Keeps the high byte of a 16-bit sample, so 0xABCD becomes 0xAB.
          sample[c] = static_cast<uint8_t>(wide >> 8);
        } else {
          sample[c] = picture.pixels[at + c];
        }
      }
      uint8_t* out = &image->pixels[(size_t(y) * picture.width + x) * 4];
      if (channels <= 2) {  // grey, with alpha for two
        out[0] = out[1] = out[2] = sample[0];
        out[3] = channels == 2 ? sample[1] : 255;
      } else {
        std::copy(sample, sample + 4, out);
      }
    }
  }
  return true;
}

// Subtracting one flips the lowest set bit and the zeros below it, so the AND is zero for a single
// set bit: 64 & 63 is 0, but 96 & 95 is 64.
bool IsPowerOfTwo(int side) { return side > 0 && (side & (side - 1)) == 0; }

// One output sample along an axis: the source samples under a tent as wide as the scale.
struct Tap {
  // Index of the source sample that weights[0] applies to; the other weights follow on consecutive
  // samples.
  int first = 0;
  std::vector<float> weights;
};

// Builds one Tap for each of the `to` output samples, with weights that sum to 1. From 4 to 2, the
// scale and radius are 2 and output 0 is centred at 0.5: samples 0 to 3 weigh 0.75, 0.75, 0.25 and
// 0, then are divided by 1.75.
std::vector<Tap> Taps(int from, int to) {
  const float scale = static_cast<float>(from) / static_cast<float>(to);
  // When enlarging, the tent stays one sample wide on either side, which gives linear blending
  // between neighbours; a narrower one could miss every sample.
  const float radius = std::max(1.0f, scale);
  std::vector<Tap> taps(to);
  for (int i = 0; i < to; ++i) {
    // Pixel centres lie at half positions, so both grids are aligned by their centres and the
    // picture doesn't shift when scaled.
    const float centre = (i + 0.5f) * scale - 0.5f;
    const int low = std::max(0, static_cast<int>(std::floor(centre - radius)));
    const int high = std::min(from - 1, static_cast<int>(std::ceil(centre + radius)));
    float sum = 0.0f;
    taps[i].first = low;
    for (int s = low; s <= high; ++s) {
      const float w = std::max(0.0f, 1.0f - std::fabs(s - centre) / radius);
      taps[i].weights.push_back(w);
      sum += w;
    }
    // Keeps the division below from dividing by zero: a tap without weight takes the nearest
    // source sample alone.
    if (sum <= 0.0f) {
      taps[i].weights.assign(1, 1.0f);
      taps[i].first = std::clamp(static_cast<int>(std::lround(centre)), 0, from - 1);
      sum = 1.0f;
    }
    // Near the borders part of the tent is cut off; dividing by what is left keeps the edges from
    // darkening.
    for (float& w : taps[i].weights) w /= sum;
  }
  return taps;
}

// Rounds to the nearest whole number before clamping, so 127.5 gives 128 and filter results just
// outside the range stay within a byte.
uint8_t Byte(float value) { return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

}  // namespace

bool DecodeSkinPicture(const uint8_t* bytes, size_t size, RgbaImage* image, std::string* why) {
  *image = RgbaImage{};
  return IsPng(bytes, size) ? DecodePng(bytes, size, image, why)
                            : DecodeOther(bytes, size, image, why);
}

// Picks the nearer power by ratio, not by difference: the switch comes at power times the square
// root of 2. For 90, 8100 is not above 64 * 64 * 2 = 8192, so it gives 64; for 91, 8281 is, so it
// gives 128. Doubling stops once power reaches kMaxSide, and a side below 1 gives 1.
int NearestPowerOfTwo(int side) {
  int power = 1;
  while (power < kMaxSide && power * 2 <= side) power *= 2;
  // Between power and 2 power: the nearer one on the scale of sizes.
  if (power < kMaxSide && side > power && double(side) * side > double(power) * power * 2) {
    power *= 2;
  }
  return power;
}

// Scales in two passes, across and then down, so each pixel costs the sum of the two tap lengths
// and not their product. Neither side of the source may be zero.
RgbaImage Resample(const RgbaImage& image, int width, int height) {
  const std::vector<Tap> across = Taps(image.width, width);
  const std::vector<Tap> down = Taps(image.height, height);
  // Already at the new width but still at the old height. Kept as floats so that rounding happens
  // once, after the second pass.
  std::vector<float> rows(size_t(width) * image.height * 4, 0.0f);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Tap& tap = across[x];
      for (size_t k = 0; k < tap.weights.size(); ++k) {
        const uint8_t* in = &image.pixels[(size_t(y) * image.width + tap.first + k) * 4];
        float* out = &rows[(size_t(y) * width + x) * 4];
        for (int c = 0; c < 4; ++c) out[c] += tap.weights[k] * in[c];
      }
    }
  }
  RgbaImage result{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    const Tap& tap = down[y];
    for (int x = 0; x < width; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (size_t k = 0; k < tap.weights.size(); ++k) {
        const float* in = &rows[((tap.first + k) * width + x) * 4];
        for (int c = 0; c < 4; ++c) sum[c] += tap.weights[k] * in[c];
      }
      for (int c = 0; c < 4; ++c) result.pixels[(size_t(y) * width + x) * 4 + c] = Byte(sum[c]);
    }
  }
  return result;
}

// Takes the mean of red, green and blue as the height, from 0 to 1, and turns the slope between
// the neighbours on both sides into a unit normal. Flat ground gives 128, 128, 255. A rise of 1
// from the left to the right neighbour gives (-6, 0, 1) before scaling, stored as red 2, green 128
// and blue 148.
RgbaImage NormalMapFromHeight(const RgbaImage& heights) {
  // As the generator's normal maps: a height step of 1 over two pixels tilts by atan(6).
  constexpr float kStrength = 6.0f;
  const int w = heights.width, h = heights.height;
  auto height = [&](int x, int y) {
    // Beyond the border the edge pixel repeats, so the slope there spans one pixel step instead of
    // two and comes out weaker.
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    const uint8_t* p = &heights.pixels[(size_t(y) * w + x) * 4];
    return (p[0] + p[1] + p[2]) / (3.0f * 255.0f);
  };
  RgbaImage normals{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float dx = height(x + 1, y) - height(x - 1, y);
      const float dy = height(x, y + 1) - height(x, y - 1);
      // The signs differ because rows count downwards: negating the slope along y, then turning
      // the axis to point up the picture, leaves dy positive.
      float n[3] = {-dx * kStrength, dy * kStrength, 1.0f};
      const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      uint8_t* out = &normals.pixels[(size_t(y) * w + x) * 4];
      for (int c = 0; c < 3; ++c) out[c] = Byte((0.5f + 0.5f * n[c] / length) * 255.0f);
      // The height itself travels in alpha, which is why a normal map needs a format with full
      // alpha.
      out[3] = Byte(height(x, y) * 255.0f);
    }
  }
  return normals;
}

// Decodes, scales if allowed, makes normals if asked, then picks the format and encodes. The
// result is cleared first and nothing is added to it before the last refusal, so on false it is
// empty and why holds the reason.
bool MakeSkin(const uint8_t* bytes, size_t size, const SkinOptions& options, SkinResult* result,
              std::string* why) {
  *result = SkinResult{};
  if (options.fromHeight && options.kind != SkinKind::Normal) {
    return Refuse(why, "only a normal map is made from a height picture");
  }
  RgbaImage image;
  if (!DecodeSkinPicture(bytes, size, &image, why)) return false;
  // True when each side is a power of two; the sides may differ, so 512 x 256 passes.
  const bool square = IsPowerOfTwo(image.width) && IsPowerOfTwo(image.height);
  const bool small = image.width <= kMaxSide && image.height <= kMaxSide;
  if (!square || !small) {
    const int width = NearestPowerOfTwo(image.width), height = NearestPowerOfTwo(image.height);
    if (!options.resize) {
      return Refuse(why, "the picture is " + SizeText(image.width, image.height) + ": " +
                             (small ? "a skin's sides must be powers of two"
                                    : "a skin's sides must be at most " + std::to_string(kMaxSide)) +
                             " (--resize scales it to " + SizeText(width, height) + ")");
    }
    // Has to come before the assignment below, which replaces the original size that the text
    // quotes.
    result->warnings.push_back("scaled from " + SizeText(image.width, image.height) + " to " +
                               SizeText(width, height));
    image = Resample(image, width, height);
  }
  // Done after scaling, so the slopes belong to the final pixels and the normals are not blended
  // out of unit length.
  if (options.fromHeight) image = NormalMapFromHeight(image);

  // Counts the pixels after any scaling, so a blended edge of a clear area counts too. Only the
  // colour kind uses the number.
  size_t seeThrough = 0;
  for (size_t i = 3; i < image.pixels.size(); i += 4) seeThrough += image.pixels[i] < 255;
  switch (options.kind) {
    case SkinKind::Colour:
      // One pixel below full alpha is enough to choose DXT5; a wholly opaque picture takes DXT1,
      // at half the size.
      result->format = seeThrough > 0 ? writers::DdsFormat::Dxt5 : writers::DdsFormat::Dxt1;
      if (seeThrough > 0) {
        result->warnings.push_back(
            std::to_string(seeThrough) + " of its " + std::to_string(image.pixels.size() / 4) +
            " pixels have alpha below 1: while the player is protected the water shows through "
            "them (paint clear fins in the water's colour instead)");
      }
      break;
    case SkinKind::Detail:
      // DXT1 keeps one bit of alpha, which the detail texture has no use for.
      for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
      result->format = writers::DdsFormat::Dxt1;
      break;
    case SkinKind::Normal:
      result->format = writers::DdsFormat::Dxt5;
      break;
  }
  const std::vector<RgbaImage> chain = writers::BuildMipChain(image);
  result->dds = writers::EncodeDds(chain, result->format);
  result->width = image.width;
  result->height = image.height;
  // The number of levels follows from the chain that was really built, so it agrees with the
  // encoded data.
  result->levels = static_cast<int>(chain.size());
  return true;
}

}  // namespace skin
