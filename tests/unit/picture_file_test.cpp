// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The picture decoder's answers for a corpus of every channel layout, bit depth, row order,
// compression and storage of PNG and TIFF: size, bytes per pixel, row order and a hash of the
// bytes, recorded from the image library the game used before (DevIL 1.7.8), so that what the
// game takes from a stored picture stays as it was. Where DevIL failed or garbled a layout the
// row holds the sound answer instead (see kNotAsBefore). The JPEG-compressed rows are the
// answers of libjpeg-turbo 2.1, Debian 12's.
#include "assets/PictureFile.h"

#include "support/TempDir.h"

#include "FileWriter.h"
#include "PictureCorpus.h"
#include "PictureWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Each byte is XORed in before the multiplication, which is the FNV-1a order, and the product
// wraps modulo 2^64 by unsigned arithmetic. With size 0 the loop never reads the pointer and the
// starting value comes back unchanged. The table relies on that: the row of a refused picture
// holds 0xcbf29ce484222325, the hash of no bytes.
uint64_t Fnv1a(const uint8_t* bytes, size_t size) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
  return hash;
}

// One expected outcome, matched to a corpus picture by name. A row with decoded false still has
// its other fields checked, so it must describe an empty picture: zero sizes, false for the row
// order and the hash of no bytes.
struct KnownAnswer {
  const char* name;
  bool decoded;
  int width, height, bytesPerPixel;
  // Kept apart from the hash because the hash follows the bytes as they are stored.
  // "tiff-rgb-8.tif" and "tiff-rgb-8-orientation-4.tif" share the hash 0x688a127d23e49e44 and
  // differ only in this flag, so a wrong flag would show the picture upside down without changing
  // the hash.
  bool bottomRowFirst;
  uint64_t hash;  // FNV-1a of the pixels
};

// The corpus test demands as many rows as there are corpus pictures, so a picture added there
// needs a row here, under a name no other row has. Equal hashes tie related layouts together:
// "tiff-grey-alpha-16.tif" has the hash and the 4 bytes per pixel of its 8-bit sibling, so its
// samples arrive reduced to 8 bits, while "png-grey-alpha-16.png" also has 4 bytes per pixel but
// keeps two 16-bit samples.
const KnownAnswer kAnswers[] = {
  {"png-grey-1.png", true, 7, 5, 1, false, 0xfceddd76b66b74ecull},
  {"png-grey-2.png", true, 7, 5, 1, false, 0x0922e13fb26cf080ull},
  {"png-grey-4.png", true, 7, 5, 1, false, 0x1d4c03365a79e3a0ull},
  {"png-grey-8.png", true, 7, 5, 1, false, 0xff99bb9904fd004full},
  {"png-grey-16.png", true, 7, 5, 2, false, 0xff9024f9cd0afdf9ull},
  {"png-grey-alpha-8.png", true, 7, 5, 2, false, 0xd6352916ac197ea0ull},
  {"png-grey-alpha-16.png", true, 7, 5, 4, false, 0x39f5fd08b3d61327ull},
  {"png-palette-1.png", true, 7, 5, 1, false, 0xad000d43dd24ca5aull},
  {"png-palette-2.png", true, 7, 5, 1, false, 0x508f7b80fc5799dcull},
  {"png-palette-4.png", true, 7, 5, 1, false, 0xc05686763b818990ull},
  {"png-palette-8.png", true, 7, 5, 1, false, 0xff99bb9904fd004full},
  {"png-rgb-8.png", true, 7, 5, 3, false, 0x688a127d23e49e44ull},
  {"png-rgb-16.png", true, 7, 5, 6, false, 0x4695306c29f381cbull},
  {"png-rgba-8.png", true, 7, 5, 4, false, 0x27ae5947096cc0edull},
  {"png-rgba-16.png", true, 7, 5, 8, false, 0x128889a0581614a5ull},
  {"png-interlaced-grey-1.png", true, 7, 5, 1, false, 0xfceddd76b66b74ecull},
  {"png-interlaced-grey-8.png", true, 7, 5, 1, false, 0xff99bb9904fd004full},
  {"png-interlaced-palette-4.png", true, 7, 5, 1, false, 0xc05686763b818990ull},
  {"png-interlaced-rgb-8.png", true, 7, 5, 3, false, 0x688a127d23e49e44ull},
  {"png-interlaced-rgba-8.png", true, 7, 5, 4, false, 0x27ae5947096cc0edull},
  {"png-interlaced-rgba-16.png", true, 7, 5, 8, false, 0x128889a0581614a5ull},
  {"png-gamma-1-rgb-8.png", true, 7, 5, 3, false, 0x688a127d23e49e44ull},
  {"png-gamma-2.2-rgb-8.png", true, 7, 5, 3, false, 0x688a127d23e49e44ull},
  {"png-gamma-0.7-grey-8.png", true, 7, 5, 1, false, 0xff99bb9904fd004full},
  {"png-one-pixel-rgb-8.png", true, 1, 1, 3, false, 0xf255561879f826c9ull},
  {"png-wide-rgba-8.png", true, 33, 2, 4, false, 0xd095d60c388fa669ull},
  {"png-tall-grey-8.png", true, 1, 9, 1, false, 0x4d6660027c8af0b8ull},
  {"png-palette-8-trns.png", true, 7, 5, 1, false, 0xc50dd3be244f02cfull},
  {"png-palette-4-short-trns.png", true, 7, 5, 1, false, 0xc05686763b818990ull},
  {"png-grey-8-trns.png", true, 7, 5, 2, false, 0x9558ae084800821dull},
  {"png-rgb-8-trns.png", true, 7, 5, 4, false, 0x7a961adb93c627daull},
  {"png-rgb-16-trns.png", true, 7, 5, 8, false, 0x0fc9e6898b4e89ffull},
  {"tiff-grey-1.tif", true, 7, 5, 1, false, 0xfceddd76b66b74ecull},
  {"tiff-grey-2.tif", true, 7, 5, 1, true, 0x0922e13fb26cf080ull},
  {"tiff-grey-4.tif", true, 7, 5, 1, true, 0x055ed648dce269e0ull},
  {"tiff-grey-8.tif", true, 7, 5, 1, false, 0xff99bb9904fd004full},
  {"tiff-grey-16.tif", true, 7, 5, 2, false, 0xff9024f9cd0afdf9ull},
  {"tiff-white-1.tif", true, 7, 5, 1, false, 0xfaceeb6e7101da27ull},
  {"tiff-white-8.tif", true, 7, 5, 1, false, 0xf1a1d7d13fef2d08ull},
  {"tiff-white-16.tif", true, 7, 5, 2, false, 0x255a9ee4fe1b141bull},
  {"tiff-palette-4.tif", true, 7, 5, 3, true, 0x4d19e3ce71e4488bull},
  {"tiff-palette-8.tif", true, 7, 5, 1, false, 0xff99bb9904fd004full},
  {"tiff-grey-alpha-8.tif", true, 7, 5, 4, true, 0xc361d79172d9e174ull},
  {"tiff-grey-alpha-8-unassociated.tif", true, 7, 5, 4, true, 0x7c61ddc044c54290ull},
  {"tiff-grey-alpha-16.tif", true, 7, 5, 4, true, 0xc361d79172d9e174ull},
  {"tiff-rgb-8.tif", true, 7, 5, 3, false, 0x688a127d23e49e44ull},
  {"tiff-rgb-16.tif", true, 7, 5, 6, false, 0x4695306c29f381cbull},
  {"tiff-rgba-8.tif", true, 7, 5, 4, true, 0xb69073be678939a5ull},
  {"tiff-rgba-8-associated.tif", true, 7, 5, 4, true, 0xb69073be678939a5ull},
  {"tiff-rgba-8-unassociated.tif", true, 7, 5, 4, true, 0x3c5a5814c5f99295ull},
  {"tiff-rgba-16.tif", true, 7, 5, 4, true, 0xeb7fb864f1bee1e3ull},
  {"tiff-rgba-16-unassociated.tif", true, 7, 5, 4, true, 0x6bfe6fff19bfdcd3ull},
  {"tiff-rgb-extra-2-8.tif", true, 7, 5, 4, true, 0xb69073be678939a5ull},
  {"tiff-rgb-8-orientation-2.tif", true, 7, 5, 3, true, 0x95bbd23577d3d218ull},
  {"tiff-rgb-8-orientation-3.tif", true, 7, 5, 3, true, 0xc21f546be0925a24ull},
  {"tiff-rgb-8-orientation-4.tif", true, 7, 5, 3, true, 0x688a127d23e49e44ull},
  {"tiff-rgb-8-orientation-5.tif", true, 7, 5, 3, true, 0x14858f6cd46a6e98ull},
  {"tiff-rgb-8-orientation-6.tif", true, 7, 5, 3, true, 0x95bbd23577d3d218ull},
  {"tiff-rgb-8-orientation-7.tif", true, 7, 5, 3, true, 0xc21f546be0925a24ull},
  {"tiff-rgb-8-orientation-8.tif", true, 7, 5, 3, true, 0x688a127d23e49e44ull},
  {"tiff-rgba-8-orientation-2.tif", true, 7, 5, 4, true, 0x5d0611cf0183f4a5ull},
  {"tiff-rgba-8-orientation-4.tif", true, 7, 5, 4, true, 0x27ae5947096cc0edull},
  {"tiff-rgba-8-orientation-6.tif", true, 7, 5, 4, true, 0x5d0611cf0183f4a5ull},
  {"tiff-grey-8-orientation-2.tif", true, 7, 5, 1, true, 0xd27146e26cca10afull},
  {"tiff-grey-8-orientation-4.tif", true, 7, 5, 1, true, 0xff99bb9904fd004full},
  {"tiff-grey-8-orientation-5.tif", true, 7, 5, 1, true, 0x0d605776edec220full},
  {"tiff-grey-16-orientation-4.tif", true, 7, 5, 2, true, 0xff9024f9cd0afdf9ull},
  {"tiff-rgb-16-orientation-4.tif", true, 7, 5, 6, true, 0x4695306c29f381cbull},
  {"tiff-rgb-8-lzw.tif", true, 7, 5, 3, false, 0x688a127d23e49e44ull},
  {"tiff-rgb-8-lzw-predictor.tif", true, 7, 5, 3, false, 0x688a127d23e49e44ull},
  {"tiff-rgb-8-deflate.tif", true, 7, 5, 3, false, 0x688a127d23e49e44ull},
  {"tiff-rgb-8-packbits.tif", true, 7, 5, 3, false, 0x688a127d23e49e44ull},
  {"tiff-rgb-8-jpeg.tif", true, 16, 8, 3, false, 0x6558aadcf4cb008aull},
  {"tiff-ycbcr-8-jpeg.tif", true, 16, 8, 3, true, 0x1e4902572c496c67ull},
  {"tiff-rgba-8-lzw.tif", true, 7, 5, 4, true, 0xb69073be678939a5ull},
  {"tiff-rgba-8-deflate-predictor.tif", true, 7, 5, 4, true, 0xb69073be678939a5ull},
  {"tiff-rgba-8-packbits.tif", true, 7, 5, 4, true, 0xb69073be678939a5ull},
  {"tiff-grey-8-lzw.tif", true, 7, 5, 1, false, 0xff99bb9904fd004full},
  {"tiff-grey-8-deflate.tif", true, 7, 5, 1, false, 0xff99bb9904fd004full},
  {"tiff-grey-8-packbits.tif", true, 7, 5, 1, false, 0xff99bb9904fd004full},
  {"tiff-grey-8-jpeg.tif", true, 16, 8, 1, false, 0xf2832669e89072aaull},
  {"tiff-grey-16-deflate.tif", true, 7, 5, 2, false, 0xff9024f9cd0afdf9ull},
  {"tiff-rgb-8-planar.tif", true, 7, 5, 3, true, 0x14858f6cd46a6e98ull},
  {"tiff-rgba-8-planar.tif", true, 7, 5, 4, true, 0xb69073be678939a5ull},
  {"tiff-rgb-16-planar.tif", true, 7, 5, 3, true, 0xaa3526709aab17b7ull},
  {"tiff-grey-alpha-8-planar.tif", true, 7, 5, 4, true, 0xc361d79172d9e174ull},
  {"tiff-rgb-8-tiled.tif", true, 20, 18, 3, false, 0x41b8b52fb50d9ec9ull},
  {"tiff-rgba-8-tiled.tif", true, 20, 18, 4, true, 0x72efb7e5cc969cb5ull},
  {"tiff-grey-8-tiled.tif", true, 20, 18, 1, false, 0x72a444536edbaa9dull},
  {"tiff-rgb-8-strips-1.tif", true, 7, 5, 3, false, 0x688a127d23e49e44ull},
  {"tiff-rgb-8-strips-2.tif", true, 7, 5, 3, false, 0x688a127d23e49e44ull},
  {"tiff-rgba-8-strips-2.tif", true, 7, 5, 4, true, 0xb69073be678939a5ull},
  {"tiff-grey-8-strips-2.tif", true, 7, 5, 1, false, 0xff99bb9904fd004full},
  {"tiff-grey-16-strips-3.tif", true, 7, 5, 2, false, 0xff9024f9cd0afdf9ull},
  {"tiff-grey-8-strips-2-deflate.tif", true, 7, 5, 1, false, 0xff99bb9904fd004full},
  {"tiff-one-pixel-rgba-8.tif", true, 1, 1, 4, true, 0xbf27c29740a95c35ull},
  {"tiff-wide-rgb-8.tif", true, 33, 2, 3, false, 0x8c4a5a3caf19b8e4ull},
  {"tiff-palette-1.tif", true, 7, 5, 1, false, 0xfceddd76b66b74ecull},
  {"tiff-palette-2.tif", true, 7, 5, 3, true, 0xebac194bf1d9deffull},
  {"tiff-palette-8-orientation-4.tif", true, 7, 5, 1, true, 0xff99bb9904fd004full},
  {"tiff-white-8-orientation-4.tif", true, 7, 5, 1, true, 0xf1a1d7d13fef2d08ull},
  {"tiff-grey-1-orientation-4.tif", true, 7, 5, 1, true, 0xfceddd76b66b74ecull},
  {"tiff-grey-16-orientation-2.tif", true, 7, 5, 1, true, 0xd27146e26cca10afull},
  {"tiff-rgb-16-orientation-2.tif", true, 7, 5, 3, true, 0x8223e0ec69600147ull},
  {"tiff-grey-8-planar.tif", true, 7, 5, 1, false, 0xff99bb9904fd004full},
  {"tiff-grey-16-tiled.tif", true, 20, 18, 2, false, 0x5db9af9d89a6ca1cull},
  {"tiff-rgb-16-tiled.tif", true, 20, 18, 6, false, 0x448c49f4cfa4375bull},
  {"tiff-palette-8-tiled.tif", true, 20, 18, 1, false, 0x72a444536edbaa9dull},
  {"tiff-rgb-8-orientation-4-tiled.tif", true, 20, 18, 3, true, 0x41b8b52fb50d9ec9ull},
  {"tiff-rgb-8-jpeg-orientation-4.tif", true, 16, 8, 3, true, 0x6558aadcf4cb008aull},
  {"tiff-grey-32-float.tif", false, 0, 0, 0, false, 0xcbf29ce484222325ull},
  {"tiff-grey-8-signed.tif", true, 7, 5, 1, false, 0xff99bb9904fd004full},
};

// Rows whose answer is not DevIL's: it refused tiled TIFFs whose samples it takes as stored
// (it read them as strips), and of a 16-bit inverted-grey TIFF it kept half of each row.
const char* const kNotAsBefore[] = {
    "tiff-rgb-8-tiled.tif",     "tiff-grey-8-tiled.tif",    "tiff-grey-16-tiled.tif",
    "tiff-rgb-16-tiled.tif",    "tiff-palette-8-tiled.tif", "tiff-rgb-8-orientation-4-tiled.tif",
    "tiff-white-16.tif"};

// Decodes each corpus picture from memory and compares the result with its row in the table. The
// ASSERT checks end the whole test at the first failure, leaving later rows untried, while the
// EXPECT checks report every field of a picture that differs.
TEST(PictureFileTest, DecodesEveryCorpusPictureAsTheGameAlwaysHasTakenIt) {
  std::map<std::string, writers::CorpusPicture> corpus;
  // The entries are copied into the map, so they stay usable after the loop. Two corpus pictures
  // of one name would collapse into a single entry, the later one winning.
  for (writers::CorpusPicture& entry : writers::PictureCorpus()) corpus[entry.name] = entry;
  // Together with the lookup of each row below, equal counts show that table and corpus hold the
  // same names, provided no name stands twice in the table.
  ASSERT_EQ(corpus.size(), std::size(kAnswers));
  for (const KnownAnswer& answer : kAnswers) {
    SCOPED_TRACE(answer.name);
    // This has to come before the indexing below, because operator[] on a map would quietly insert
    // an empty picture for a name the corpus lacks.
    ASSERT_EQ(corpus.count(answer.name), 1u);
    const std::vector<uint8_t>& bytes = corpus[answer.name].bytes;
    ASSERT_FALSE(bytes.empty());
    DecodedPicture picture;
    std::string why;
    // A refusal can be the right answer, so the result is compared with the row instead of being
    // required to be true. The checks that follow run in both cases, and after a refusal they
    // require the picture to be still empty.
    ASSERT_EQ(DecodePicture(bytes.data(), bytes.size(), &picture, &why), answer.decoded) << why;
    EXPECT_EQ(picture.width, answer.width);
    EXPECT_EQ(picture.height, answer.height);
    EXPECT_EQ(picture.bytesPerPixel, answer.bytesPerPixel);
    EXPECT_EQ(picture.bottomRowFirst, answer.bottomRowFirst);
    // Rows must be packed without padding: 7 x 5 pixels of 3 bytes give exactly 105 bytes, though
    // a row of 21 bytes is no multiple of 4. The cast comes first so that the whole product is
    // computed in size_t.
    EXPECT_EQ(picture.pixels.size(), size_t(answer.width) * answer.height * answer.bytesPerPixel);
    EXPECT_EQ(Fnv1a(picture.pixels.data(), picture.pixels.size()), answer.hash);
  }
}

// The answers that tell the layouts apart, byte for byte, on pictures small enough to read.
TEST(PictureFileTest, DeliversTheBytesOfEachLayout) {
  // Gives each pixel its own colour, so that a swapped row or channel shows: rgba(1, 2) is {0, 1,
  // 2, 200, 10, 11, 12, 200}. An alpha of 200 also reveals colours scaled by alpha, since 10 * 200
  // / 255 is about 8 and the case expects 10. The values repeat from pixel 26 on, where 10 * i
  // passes 255.
  const auto rgba = [](int width, int height) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i)
      pixels.insert(pixels.end(), {uint8_t(10 * i), uint8_t(10 * i + 1), uint8_t(10 * i + 2), 200});
    return pixels;
  };
  const struct {
    const char* name;
    int channels;
    std::vector<uint8_t> given;      // rows top first
    std::vector<uint8_t> delivered;  // what the game gets
    bool bottomRowFirst;
  } cases[] = {
      {"a.png", 1, {1, 2, 3, 4}, {1, 2, 3, 4}, false},
      {"a.png", 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       false},
      {"a.tif", 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       false},
      {"a.tif", 1, {1, 2, 3, 4}, {1, 2, 3, 4}, false},
      // RGBA TIFF: through the RGBA reader, bottom row first.
      {"a.tif", 4, rgba(1, 2), {10, 11, 12, 200, 0, 1, 2, 200}, true},
  };
  // One directory serves all the cases, and several of them use the same file name, so each case
  // writes its file and reads it back before the next one starts.
  testsupport::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(c.channels) + " channels");
    // The height is fixed at 2, the least that can show the row order, and the width follows from
    // the data: 12 bytes of 3 channels give 12 / 3 / 2 = 2. A new case must supply a multiple of
    // twice its channel count, or the division drops the remainder.
    const int height = 2, width = int(c.given.size()) / c.channels / height;
    const std::string path = (dir.path() / c.name).string();
    // The path is the only argument that tells a PNG case from a TIFF case, so the extension in
    // the case's name matters.
    ASSERT_TRUE(writers::WritePicture(path, width, height, c.channels, c.given));
    DecodedPicture picture;
    std::string why;
    // Goes through the file on disk, where the corpus test hands the decoder bytes in memory.
    ASSERT_TRUE(ReadPictureFile(path, &picture, &why)) << why;
    EXPECT_EQ(picture.pixels, c.delivered);
    EXPECT_EQ(picture.bottomRowFirst, c.bottomRowFirst);
    // The given samples are one byte each, so the bytes per pixel must equal the channel count.
    EXPECT_EQ(picture.bytesPerPixel, c.channels);
  }
}

// The CRC-32 that PNG chunks carry, worked out bit by bit without a table: the register starts as
// all ones, takes each byte at its low end and is inverted at the close. Leaving out either
// inversion would give a checksum that PNG readers reject.
uint32_t Crc32(const uint8_t* bytes, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    // The subtraction turns the lowest bit into a mask: 0u - 1u wraps to 0xFFFFFFFF and lets the
    // polynomial through, while 0u - 0u stays 0 and leaves only the shift.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Overwrites four bytes in place, the most significant first as PNG stores its numbers: 20000 is
// 0x4E20 and becomes 00 00 4E 20. The range is not checked, so at + 3 must lie within the vector.
void PutBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (24 - 8 * i));
}

// A PNG whose header claims the given size, its checksum right.
std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height) {
  // Starts from a real 2 x 2 picture of one byte per pixel and alters only its header. The pixel
  // data stays that of four pixels, so the claimed size costs no memory here.
  writers::PngPicture small;
  small.width = small.height = 2;
  small.rows = {1, 2, 3, 4};
  std::vector<uint8_t> bytes = writers::EncodePng(small);
  // The 8-byte signature, the chunk's length and its type take up 16 bytes, so the width in IHDR
  // starts at 16 and the height at 20.
  PutBigEndian(bytes, 16, width);
  PutBigEndian(bytes, 20, height);
  // The checksum covers the 4 bytes of the chunk type and the 13 of its data, which is 17 bytes
  // from offset 12, and is stored right behind them at 29. It must be computed after both sizes
  // are written, or the decoder would object to the checksum before the size mattered.
  PutBigEndian(bytes, 29, Crc32(&bytes[12], 17));
  return bytes;
}

// A little-endian TIFF whose width and height tags claim the given size.
std::vector<uint8_t> TiffClaiming(uint32_t side) {
  // A real 2 x 2 RGB picture, 2 * 2 * 3 = 12 samples. Only its width and height entries are
  // changed below; the entries that locate the pixel data keep describing these 12 samples.
  writers::TiffPicture small;
  small.width = small.height = 2;
  small.samplesPerPixel = 3;
  small.photometric = 2;
  small.rows.assign(12, 7);
  std::vector<uint8_t> bytes = writers::EncodeTiff(small);
  uint32_t ifd = 0;
  // Bytes 4 to 7 of a TIFF header hold the offset of the first directory. The copy avoids an
  // unaligned read and takes the bytes in the machine's own order, so the machine has to be
  // little-endian like the file.
  std::memcpy(&ifd, &bytes[4], 4);
  uint16_t count = 0;
  std::memcpy(&count, &bytes[ifd], 2);
  for (uint16_t i = 0; i < count; ++i) {
    // A directory is a 2-byte count followed by entries of 12 bytes: tag, type, number of values,
    // then the value itself at offset 8 of the entry.
    uint8_t* entry = &bytes[ifd + 2 + 12 * i];
    const uint16_t tag = uint16_t(entry[0] | entry[1] << 8);
    const uint16_t type = uint16_t(entry[2] | entry[3] << 8);
    // Tag 256 is the image's width and 257 its height.
    if (tag != 256 && tag != 257) continue;
    // Type 3 is a 16-bit number, which occupies the first two bytes of the value field in a
    // little-endian file. A side above 65535 would be capped here; the 60000 used below fits. The
    // other branch fills the field's full four bytes.
    if (type == 3) {
      const uint16_t value = uint16_t(std::min<uint32_t>(side, 65535));
      std::memcpy(entry + 8, &value, 2);
    } else {
      std::memcpy(entry + 8, &side, 4);
    }
  }
  return bytes;
}

// Takes the vector by value, so the caller's picture stays whole for the cases that follow. The
// size must not exceed the current one, since resize would then append zeros instead of cutting.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

// A literal passed here becomes a string that ends at its first zero byte, so Text("BM\x36\x00")
// yields three bytes. Signatures that contain zeros, such as those of ICO and TGA, are therefore
// written as byte lists.
std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

// Every case must be refused with its expected reason and must leave the picture empty. Several
// start from a corpus picture that decodes, so that the damage done here is what causes the
// refusal.
TEST(PictureFileTest, RefusesWhatItCannotOrWillNotDecodeAndSaysWhy) {
  std::map<std::string, writers::CorpusPicture> corpus;
  for (writers::CorpusPicture& entry : writers::PictureCorpus()) corpus[entry.name] = entry;
  // References into a std::map stay valid when other entries are looked up or added, so these two
  // survive the further indexing in the case list.
  const std::vector<uint8_t>& png = corpus["png-rgb-8.png"].bytes;
  const std::vector<uint8_t>& tiff = corpus["tiff-rgb-8-deflate.tif"].bytes;
  std::vector<uint8_t> badCrc = png;
  // Byte 20 is the top byte of the height, so the height changes while the stored checksum does
  // not. The expected reason names the checksum, which must therefore be noticed before the
  // altered height is.
  badCrc[20] ^= 1;
  // The size cases sit on different limits. 20000 x 20000 x 1 is 400000000 bytes, above the game's
  // 268435456, whereas 2000000 x 2 x 1 is only 4000000 bytes and is refused for its side alone.
  // 60000 x 60000 x 3 is 10800000000, which does not fit in 32 bits, so that case also needs the
  // decoder to multiply in a wider type.
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string reason;  // the whole reason, or its start when it ends in "..."
  } cases[] = {
      {"empty", {}, "picture format unknown: the file is empty; use PNG or TIFF"},
      {"PSD", Text("8BPS\x00\x01"), "picture format PSD is not read; use PNG or TIFF"},
      {"GIF", Text("GIF89a\x01\x00"), "picture format GIF is not read; use PNG or TIFF"},
      {"JPEG", {0xFF, 0xD8, 0xFF, 0xE0}, "picture format JPEG is not read; use PNG or TIFF"},
      {"BMP", Text("BM\x36\x00"), "picture format BMP is not read; use PNG or TIFF"},
      {"PNM", Text("P6\n4 4\n255\n"), "picture format PNM is not read; use PNG or TIFF"},
      {"SGI", {0x01, 0xDA, 0x01, 0x01}, "picture format SGI is not read; use PNG or TIFF"},
      {"ICO", {0x00, 0x00, 0x01, 0x00, 0x01, 0x00}, "picture format ICO is not read; use PNG or TIFF"},
      {"TGA, which has no signature", {0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
       "picture format unknown: the file starts with \"\\x00\\x00\\x02\\x00\\x00\\x00\\x00\\x00\"; "
       "use PNG or TIFF"},
      {"PNG cut in its data", Cut(png, png.size() / 2), "PNG: ..."},
      {"PNG cut in its signature", Cut(png, 5), "picture format unknown: ..."},
      {"PNG with a wrong checksum", badCrc, "PNG: IHDR: CRC error"},
      {"PNG of a side beyond libpng's limit", PngClaiming(2000000, 2), "PNG: ..."},
      {"PNG beyond the pixel limit", PngClaiming(20000, 20000),
       "20000 x 20000 at 1 bytes per pixel is beyond the largest picture the game decodes "
       "(268435456 bytes)"},
      {"TIFF cut in its header", Cut(tiff, 6), "TIFF: ..."},
      {"TIFF cut in its data", Cut(tiff, tiff.size() - 40), "TIFF: ..."},
      {"TIFF beyond the pixel limit", TiffClaiming(60000),
       "60000 x 60000 at 3 bytes per pixel is beyond the largest picture the game decodes "
       "(268435456 bytes)"},
      {"TIFF of floating-point samples", corpus["tiff-grey-32-float.tif"].bytes, "TIFF: ..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedPicture picture;
    std::string why;
    // In the "empty" case the size is 0 and data() may be null, so the decoder has to look at the
    // size before it reads a byte.
    EXPECT_FALSE(DecodePicture(c.bytes.data(), c.bytes.size(), &picture, &why));
    const size_t dots = c.reason.rfind("...");
    // True only when the dots end the reason: in "PNG: ..." they start at 5, and 8 - 3 is 5. The
    // libraries word their messages themselves, so these cases fix just the part before the dots.
    if (dots != std::string::npos && dots == c.reason.size() - 3) {
      EXPECT_EQ(why.compare(0, dots, c.reason, 0, dots), 0) << why;
      // The prefix alone is not enough; some explanation has to follow it.
      EXPECT_GT(why.size(), dots) << why;
    } else {
      EXPECT_EQ(why, c.reason);
    }
    // Matters most for files cut in their data, where the header is sound and decoding may be
    // under way before the failure: no size and no partial pixels may remain.
    EXPECT_TRUE(picture.pixels.empty());
    EXPECT_EQ(picture.width, 0);
  }
}

TEST(PictureFileTest, AFileThatCannotBeReadGivesTheSystemsReason) {
  testsupport::TempDir dir;
  DecodedPicture picture;
  std::string why;
  EXPECT_FALSE(ReadPictureFile((dir.path() / "absent.png").string(), &picture, &why));
  // The part after the colon is the C library's English text for a missing file. The directory is
  // newly made and nothing is written to it, so the file is sure to be absent.
  EXPECT_EQ(why, "the file cannot be opened: No such file or directory");
}

}  // namespace
