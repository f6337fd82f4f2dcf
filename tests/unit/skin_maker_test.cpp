// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// guppex-skin: pictures of every layout to DXT skins with their whole mip chain, read back
// through the game's DDS reader and decompressed; the refusals and warnings a modder meets.
#include "PictureWriter.h"
#include "SkinCommand.h"
#include "SkinMaker.h"
#include "assets/DdsFile.h"
#include "support/TempDir.h"

#include <squish.h>

#include <gtest/gtest.h>

#include <array>
#include <sstream>

namespace {

using skin::SkinKind;
using skin::SkinOptions;
using skin::SkinResult;
using Rgba = std::array<int, 4>;

// A 2 x 2 picture's PNG of the given colour type, top row red and green, bottom row blue and
// white; alpha (where there is one) 255 but for the white pixel's 0x40.
std::vector<uint8_t> PngOfQuadrants(int colourType) {
  writers::PngPicture png;
  png.width = png.height = 2;
  png.colourType = colourType;
  // A colour type without a case leaves the rows empty, so only 2 (RGB), 6 (RGBA) and 3 (palette)
  // give a usable picture here.
  switch (colourType) {
    case 2:
      png.rows = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
      break;
    case 6:
      png.rows = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0x40};
      break;
    case 3:
      // The rows below hold indexes into this palette, one byte each at 8 bits, and paletteAlpha
      // runs parallel to the palette entries. Index 3 is therefore white with alpha 0x40, the same
      // pixel the RGBA case spells out.
      png.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
      png.paletteAlpha = {255, 255, 255, 0x40};
      png.bitDepth = 8;
      png.rows = {0, 1, 2, 3};
      break;
  }
  return writers::EncodePng(png);
}

// The same quadrants as an RGB TIFF without alpha. Orientation 1 and 4 describe the same upright
// picture with its rows stored in opposite order, so a decoder that ignored the tag would return
// blue and white on top for 4.
std::vector<uint8_t> TiffOfQuadrants(int orientation) {
  writers::TiffPicture tiff;
  tiff.width = tiff.height = 2;
  tiff.samplesPerPixel = 3;
  tiff.photometric = 2;
  tiff.orientation = orientation;
  const std::vector<uint8_t> top = {255, 0, 0, 0, 255, 0}, bottom = {0, 0, 255, 255, 255, 255};
  // Bottom-left orientation stores the bottom row first.
  tiff.rows = orientation == 4 ? bottom : top;
  const std::vector<uint8_t>& second = orientation == 4 ? top : bottom;
  tiff.rows.insert(tiff.rows.end(), second.begin(), second.end());
  return writers::EncodeTiff(tiff);
}

// Pixels are packed row by row, four bytes each: in a 2 pixel wide image, (1, 1) starts at byte (1
// * 2 + 1) * 4 = 12. The caller must keep x and y inside the image, as nothing here checks them.
Rgba PixelOf(const writers::RgbaImage& image, int x, int y) {
  const uint8_t* p = &image.pixels[(size_t(y) * image.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

TEST(SkinPicture, EveryLayoutComesOutAsRgbaTopRowFirst) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int whiteAlpha;
  };
  const Case cases[] = {
      {"PNG RGB", PngOfQuadrants(2), 255},
      {"PNG RGBA", PngOfQuadrants(6), 0x40},
      {"PNG palette with transparency", PngOfQuadrants(3), 0x40},
      {"TIFF RGB, top-left", TiffOfQuadrants(1), 255},
      {"TIFF RGB, bottom-left", TiffOfQuadrants(4), 255},
  };
  // One set of expected pixels serves every layout; only the white pixel's alpha differs, because
  // layouts without alpha must read as opaque.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An encoder that failed would otherwise show up below as a decoder failure.
    ASSERT_FALSE(c.bytes.empty());
    writers::RgbaImage image;
    std::string why;
    ASSERT_TRUE(skin::DecodeSkinPicture(c.bytes.data(), c.bytes.size(), &image, &why)) << why;
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 2);
    EXPECT_EQ(PixelOf(image, 0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(PixelOf(image, 1, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(PixelOf(image, 0, 1), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(PixelOf(image, 1, 1), (Rgba{255, 255, 255, c.whiteAlpha}));
  }
}

TEST(SkinPicture, OtherFormatsAndBrokenFilesAreRefusedWithTheReason) {
  struct Case {
    std::string bytes;
    const char* says;
  };
  // Its first 40 bytes go into the table as a truncated file: the 8 byte signature and the 25 byte
  // header chunk are whole, and the cut falls 7 bytes into the next chunk. The file is thus
  // recognised as a PNG and fails while being read.
  const std::vector<uint8_t> png = PngOfQuadrants(2);
  const Case cases[] = {
      {"8BPS the rest of a Photoshop file", "PSD"},
      {"GIF89a....", "GIF"},
      {std::string(png.begin(), png.begin() + 40), "PNG not read"},
      {"", "picture"},
  };
  for (const Case& c : cases) {
    writers::RgbaImage image;
    std::string why;
    EXPECT_FALSE(skin::DecodeSkinPicture(reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                         c.bytes.size(), &image, &why));
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
    // A refusal must not leave a partly decoded picture behind for the caller to use.
    EXPECT_TRUE(image.pixels.empty());
  }
}

// A width x height PNG of one colour.
std::vector<uint8_t> PlainPng(int width, int height, Rgba colour) {
  writers::PngPicture png;
  png.width = width;
  png.height = height;
  png.colourType = 6;
  // The ints of the colour are narrowed to bytes as they are inserted, so each channel has to lie
  // in 0..255.
  for (int i = 0; i < width * height; ++i) png.rows.insert(png.rows.end(), colour.begin(), colour.end());
  return writers::EncodePng(png);
}

// Makes a skin that is expected to succeed. The check is an EXPECT because gtest's ASSERT macros
// need a function returning void; after a failure the caller goes on with whatever the result
// holds. The reason is streamed only once MakeSkin has returned, so it is already filled in.
SkinResult Make(const std::vector<uint8_t>& bytes, const SkinOptions& options, std::string* why) {
  SkinResult result;
  EXPECT_TRUE(skin::MakeSkin(bytes.data(), bytes.size(), options, &result, why)) << *why;
  return result;
}

// The file as the game lays it out, and its top level decompressed.
writers::RgbaImage TopLevel(const SkinResult& result, int* levels) {
  DdsHeader header;
  EXPECT_EQ(ReadDdsHeader(result.dds.data(), result.dds.size(), &header), DdsRefusal::None);
  DdsLayout layout;
  std::string why;
  // The layout is given the bytes after the header, so a mip chain cut short would not fit its
  // levels. 4096 is the largest side accepted, the same limit the oversized picture is refused by
  // below.
  EXPECT_EQ(LayOutDdsLevels(header, result.dds.size() - kDdsHeaderBytes, 4096, &layout, &why),
            DdsRefusal::None)
      << why;
  *levels = static_cast<int>(layout.levels.size());
  writers::RgbaImage top{result.width, result.height,
                         std::vector<uint8_t>(size_t(result.width) * result.height * 4)};
  // The flag must match the blocks: DXT1 takes 8 bytes for each 4 x 4 block and DXT5 takes 16, so
  // the wrong one would read colours from the wrong places.
  const int flags = result.format == writers::DdsFormat::Dxt1 ? squish::kDxt1 : squish::kDxt5;
  squish::DecompressImage(top.pixels.data(), top.width, top.height,
                          result.dds.data() + kDdsHeaderBytes, flags);
  return top;
}

TEST(SkinFile, EachKindHasItsFormatAndTheWholeMipChain) {
  struct Case {
    const char* name;
    SkinKind kind;
    Rgba colour;
    writers::DdsFormat format;
    size_t warnings;
    Rgba decoded;  // the colour read back, within the blocks' rounding
  };
  // Kind and alpha together choose the format. A colour skin moves from DXT1 to DXT5, with a
  // warning, once it is see-through; a detail skin drops its alpha without one, so 20 reads back
  // as 255; a normal map keeps its alpha in DXT5 without a warning.
  const Case cases[] = {
      {"opaque colour", SkinKind::Colour, {200, 40, 40, 255}, writers::DdsFormat::Dxt1, 0,
       {200, 40, 40, 255}},
      {"see-through colour", SkinKind::Colour, {200, 40, 40, 128}, writers::DdsFormat::Dxt5, 1,
       {200, 40, 40, 128}},
      {"detail", SkinKind::Detail, {128, 128, 128, 20}, writers::DdsFormat::Dxt1, 0,
       {128, 128, 128, 255}},
      {"normal map", SkinKind::Normal, {128, 128, 255, 60}, writers::DdsFormat::Dxt5, 0,
       {128, 128, 255, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkinOptions options;
    options.kind = c.kind;
    std::string why;
    const SkinResult result = Make(PlainPng(64, 32, c.colour), options, &why);
    EXPECT_EQ(result.format, c.format);
    EXPECT_EQ(result.warnings.size(), c.warnings);
    EXPECT_EQ(result.levels, 7);  // 64 x 32 down to 1 x 1
    int levels = 0;
    const writers::RgbaImage top = TopLevel(result, &levels);
    EXPECT_EQ(levels, 7);
    const Rgba pixel = PixelOf(top, 5, 7);
    // Block endpoints hold red and blue in 5 bits, steps of about 8: 200 becomes 24 of 31 and
    // reads back as about 197. Exact equality would fail on correct output.
    for (int channel = 0; channel < 4; ++channel) EXPECT_NEAR(pixel[channel], c.decoded[channel], 8);
  }
}

TEST(SkinFile, ASeeThroughColourIsWarnedAboutWithHowManyPixels) {
  std::string why;
  const SkinResult result = Make(PngOfQuadrants(6), SkinOptions{}, &why);
  // An ASSERT, since the next line indexes the list.
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_NE(result.warnings[0].find("1 of its 4 pixels have alpha below 1"), std::string::npos)
      << result.warnings[0];
}

TEST(SkinFile, SidesThatAreNotPowersOfTwoAreRefusedOrScaled) {
  struct Case {
    int width, height;
    const char* refusal;
    int scaledWidth, scaledHeight;
  };
  // Each side is scaled by itself, so the proportions may change: 300 goes down to 256 while 200
  // goes up to 256. The last case has sides that are powers of two already and is refused for its
  // size alone.
  const Case cases[] = {
      {300, 200, "the picture is 300 x 200: a skin's sides must be powers of two (--resize scales "
                 "it to 256 x 256)",
       256, 256},
      {100, 64, "(--resize scales it to 128 x 64)", 128, 64},
      {8192, 4, "a skin's sides must be at most 4096", 4096, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    const std::vector<uint8_t> png = PlainPng(c.width, c.height, {10, 200, 30, 255});
    SkinOptions options;
    SkinResult result;
    std::string why;
    // The same picture is tried first without and then with resizing, so the option alone makes
    // the difference.
    EXPECT_FALSE(skin::MakeSkin(png.data(), png.size(), options, &result, &why));
    EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
    EXPECT_TRUE(result.dds.empty());
    options.resize = true;
    result = Make(png, options, &why);
    EXPECT_EQ(result.width, c.scaledWidth);
    EXPECT_EQ(result.height, c.scaledHeight);
    // The colour is opaque, so the one warning can only be about the scaling.
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_NE(result.warnings[0].find("scaled from"), std::string::npos);
    int levels = 0;
    const writers::RgbaImage top = TopLevel(result, &levels);
    for (int channel = 0; channel < 3; ++channel) {
      EXPECT_NEAR(PixelOf(top, 0, 0)[channel], (Rgba{10, 200, 30, 255})[channel], 8);
    }
  }
}

TEST(SkinFile, ScalingKeepsTheMeanAndTheRows) {
  // A picture whose top half is black and bottom half white keeps them where they were.
  writers::RgbaImage image{3, 6, {}};
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 3; ++x) {
      const uint8_t v = y < 3 ? 0 : 255;
      image.pixels.insert(image.pixels.end(), {v, v, v, 255});
    }
  }
  // Both sides grow by 4/3, so output row 0 lies over source rows 0 to 0.75, all black, and row 7
  // over 5.25 to 6, all white. The rows near the middle, where the halves may blend, are left
  // unchecked.
  const writers::RgbaImage scaled = skin::Resample(image, 4, 8);
  EXPECT_EQ(PixelOf(scaled, 1, 0), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(PixelOf(scaled, 2, 7), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(skin::NearestPowerOfTwo(1), 1);
  // Nearest goes by ratio, not by difference: the switch from 128 to 256 comes at the square root
  // of 128 * 256, about 181.02. By difference it would come at 192. Results are also capped at
  // 4096, as the last line shows.
  EXPECT_EQ(skin::NearestPowerOfTwo(181), 128);
  EXPECT_EQ(skin::NearestPowerOfTwo(182), 256);
  EXPECT_EQ(skin::NearestPowerOfTwo(100000), 4096);
}

TEST(SkinFile, ANormalMapFromAHeightLeansAwayFromTheRiseAndKeepsTheHeightInAlpha) {
  // Height rising to the right (u) and constant along v.
  writers::PngPicture png;
  png.width = png.height = 16;
  png.colourType = 0;
  for (int y = 0; y < 16; ++y) {
    // The steepest column is 15 * 16 = 240, so the ramp fits a byte without wrapping and its slope
    // stays constant.
    for (int x = 0; x < 16; ++x) png.rows.push_back(static_cast<uint8_t>(x * 16));
  }
  const std::vector<uint8_t> bytes = writers::EncodePng(png);
  SkinOptions options;
  options.kind = SkinKind::Normal;
  options.fromHeight = true;
  std::string why;
  const SkinResult result = Make(bytes, options, &why);
  int levels = 0;
  const writers::RgbaImage top = TopLevel(result, &levels);
  // A pixel in the middle, away from the left and right edges where the ramp ends and the slope
  // may differ.
  const Rgba normal = PixelOf(top, 8, 8);
  // A component of 0 is stored as about 128, so a value clearly below that is a negative x.
  EXPECT_LT(normal[0], 110);            // x leans toward -u
  EXPECT_NEAR(normal[1], 128, 8);       // no lean along v
  EXPECT_GT(normal[2], 128);            // z outward
  EXPECT_NEAR(normal[3], 8 * 16, 12);   // the height
  // A height makes only a normal map.
  options.kind = SkinKind::Colour;
  SkinResult refused;
  EXPECT_FALSE(skin::MakeSkin(bytes.data(), bytes.size(), options, &refused, &why));
}

TEST(SkinCommand, WritesTheSkinOrLeavesTheOldOneAndNamesThePicture) {
  testsupport::TempDir dir;
  const std::vector<uint8_t> good = PlainPng(32, 32, {1, 2, 3, 255});
  const std::string picture = dir.Write("fish.png", std::string(good.begin(), good.end()));
  const std::string out = (dir.path() / "fish.dds").string();
  std::ostringstream said, err;
  ASSERT_EQ(skin::Run({picture, out}, said, err), 0) << err.str();
  // Six levels are 32, 16, 8, 4, 2 and 1.
  EXPECT_EQ(said.str(), out + ": DXT1, 32 x 32, 6 levels\n");
  EXPECT_TRUE(ReadDdsFile(out, 4096).refusal.empty());

  const std::vector<uint8_t> odd = PlainPng(30, 32, {1, 2, 3, 255});
  const std::string oddPicture = dir.Write("odd.png", std::string(odd.begin(), odd.end()));
  // The text of the good skin is kept so that the failed run over the same output path can be
  // shown to leave it byte for byte as it was.
  const std::string before = testsupport::ReadFileText(out);
  // Exit status 1 means the picture was refused; a wrong command line gives 2, as checked further
  // down.
  EXPECT_EQ(skin::Run({oddPicture, out}, said, err), 1);
  EXPECT_NE(err.str().find("guppex-skin: " + oddPicture + ": the picture is 30 x 32"),
            std::string::npos)
      << err.str();
  EXPECT_EQ(testsupport::ReadFileText(out), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            3);  // the two pictures and the skin: no temporary file left

  // In turn: no output path, a kind that does not exist, and a height source without asking for a
  // normal map. The last is caught as misuse of the command, before the good picture matters.
  for (const std::vector<std::string>& wrong :
       {std::vector<std::string>{picture}, {picture, out, "--kind", "bump"},
        {picture, out, "--from-height"}}) {
    // Fresh streams for each run, because err still holds the refusal from above.
    std::ostringstream unused, wrongErr;
    EXPECT_EQ(skin::Run(wrong, unused, wrongErr), 2);
    EXPECT_NE(wrongErr.str().find("usage: guppex-skin"), std::string::npos);
  }
  std::ostringstream help, helpErr;
  EXPECT_EQ(skin::Run({"--help"}, help, helpErr), 0);
  // Searching backwards from position 0 can match only at the very start, so this tests a prefix.
  // Help that was asked for goes to the normal output with status 0, while the usage after a
  // mistake goes to the error stream.
  EXPECT_EQ(help.str().rfind("usage: guppex-skin", 0), 0u) << help.str();
  EXPECT_EQ(helpErr.str(), "");
}

}  // namespace
