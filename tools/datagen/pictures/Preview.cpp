// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "Preview.h"

#include "pictures/Fonts.h"
#include "pictures/ImageFile.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace datagen {

namespace {

constexpr int kColumns = 7;
constexpr int kThumbWidth = 256;
constexpr int kThumbHeight = 192;
constexpr int kLabelHeight = 22;
constexpr int kGap = 14;
constexpr int kHeaderHeight = 48;
constexpr int kCellWidth = kThumbWidth + kGap;
constexpr int kCellHeight = kThumbHeight + kLabelHeight + kGap;
constexpr float kMaxEnlargement = 2;

struct Rgb {
  float r, g, b;
};

constexpr Rgb kBackground{0.11f, 0.13f, 0.15f};
constexpr Rgb kCheckLight{0.30f, 0.32f, 0.35f};
constexpr Rgb kCheckDark{0.22f, 0.24f, 0.27f};

// The sheet being laid out: opaque 8-bit RGB(A) rows top first.
class Sheet {
 public:
  Sheet(int width, int height) {
    image_.width = width;
    image_.height = height;
    image_.pixels.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) Set(x, y, kBackground);
    }
  }

  void Set(int x, int y, const Rgb& c) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
    uint8_t* p = &image_.pixels[(static_cast<size_t>(y) * image_.width + x) * 4];
    p[0] = Byte(c.r);
    p[1] = Byte(c.g);
    p[2] = Byte(c.b);
    p[3] = 255;
  }

  Rgb Get(int x, int y) const {
    const uint8_t* p = &image_.pixels[(static_cast<size_t>(y) * image_.width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }

  // Paints the text mask in the colour.
  void Print(const Mask& mask, const Rgb& colour) {
    for (int y = 0; y < mask.height; ++y) {
      for (int x = 0; x < mask.width; ++x) {
        const int sx = mask.x0 + x;
        const int sy = mask.y0 + y;
        const float a = mask.Local(x, y);
        if (a <= 0 || sx < 0 || sy < 0 || sx >= image_.width || sy >= image_.height) continue;
        const Rgb under = Get(sx, sy);
        Set(sx, sy,
            {under.r + (colour.r - under.r) * a, under.g + (colour.g - under.g) * a,
             under.b + (colour.b - under.b) * a});
      }
    }
  }

  const writers::RgbaImage& Image() const { return image_; }

 private:
  static uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  }
  writers::RgbaImage image_;
};

// The source pixel area [x0, x1) x [y0, y1) averaged, colours weighted by their alpha.
void AverageArea(const writers::RgbaImage& image, int x0, int y0, int x1, int y1, float out[4]) {
  float sum[4] = {0, 0, 0, 0};
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
      const float a = p[3] / 255.0f;
      sum[0] += p[0] / 255.0f * a;
      sum[1] += p[1] / 255.0f * a;
      sum[2] += p[2] / 255.0f * a;
      sum[3] += a;
      ++count;
    }
  }
  for (int c = 0; c < 4; ++c) out[c] = count > 0 ? sum[c] / static_cast<float>(count) : 0;
}

// Draws the picture scaled to fit the thumbnail box at (left, top), centred, over a
// checkerboard where it is transparent.
void DrawThumbnail(Sheet& sheet, const writers::RgbaImage& image, int left, int top) {
  if (image.width <= 0 || image.height <= 0) return;
  const float scale = std::min({static_cast<float>(kThumbWidth) / static_cast<float>(image.width),
                                static_cast<float>(kThumbHeight) / static_cast<float>(image.height),
                                kMaxEnlargement});
  const int width = std::max(1, static_cast<int>(static_cast<float>(image.width) * scale));
  const int height = std::max(1, static_cast<int>(static_cast<float>(image.height) * scale));
  const int x0 = left + (kThumbWidth - width) / 2;
  const int y0 = top + (kThumbHeight - height) / 2;
  for (int y = 0; y < height; ++y) {
    const int sy0 = y * image.height / height;
    const int sy1 = std::max(sy0 + 1, (y + 1) * image.height / height);
    for (int x = 0; x < width; ++x) {
      const int sx0 = x * image.width / width;
      const int sx1 = std::max(sx0 + 1, (x + 1) * image.width / width);
      float c[4];
      AverageArea(image, sx0, sy0, sx1, sy1, c);
      const Rgb check = ((x / 8 + y / 8) % 2 == 0) ? kCheckLight : kCheckDark;
      sheet.Set(
          x0 + x, y0 + y,
          {c[0] + check.r * (1 - c[3]), c[1] + check.g * (1 - c[3]), c[2] + check.b * (1 - c[3])});
    }
  }
}

// The label, shortened with an ellipsis until it fits the width.
std::string Fitted(const Fonts& fonts, const TextSpec& style, const std::string& label,
                   float width) {
  if (fonts.Measure(style, label) <= width) return label;
  std::string text = label;
  while (!text.empty() && fonts.Measure(style, text + "\u2026") > width) text.pop_back();
  return text + "\u2026";
}

}  // namespace

void Preview::Add(const std::string& label, const writers::RgbaImage& image) {
  entries_.push_back({label, image});
}

bool Preview::WritePng(const std::string& path) const {
  const std::unique_ptr<Fonts> fonts = Fonts::Open();
  if (!fonts) return false;
  const int count = static_cast<int>(entries_.size());
  const int rows = std::max(1, (count + kColumns - 1) / kColumns);
  Sheet sheet(kGap + kColumns * kCellWidth, kHeaderHeight + rows * kCellHeight);

  const TextSpec title{Typeface::SansBold, 20};
  sheet.Print(fonts->Render(title, "Guppex artwork: " + std::to_string(count) + " pictures",
                            static_cast<float>(kGap), 32),
              {0.95f, 0.85f, 0.45f});
  const TextSpec caption{Typeface::Sans, 12};
  for (int i = 0; i < count; ++i) {
    const Entry& entry = entries_[static_cast<size_t>(i)];
    const int left = kGap + (i % kColumns) * kCellWidth;
    const int top = kHeaderHeight + (i / kColumns) * kCellHeight;
    DrawThumbnail(sheet, entry.image, left, top);
    const std::string size = " (" + std::to_string(entry.image.width) + "\u00d7" +
                             std::to_string(entry.image.height) + ")";
    const std::string text = Fitted(*fonts, caption, entry.label + size, kThumbWidth);
    sheet.Print(fonts->Render(caption, text, static_cast<float>(left),
                              static_cast<float>(top + kThumbHeight + 15)),
                {0.86f, 0.9f, 0.94f});
  }
  return WriteViewablePng(path, sheet.Image());
}

}  // namespace datagen
