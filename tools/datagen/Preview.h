// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// A contact sheet of every picture the generator makes, each with its label, for reviewing
// the artwork at a glance.

#include "DdsWriter.h"

#include <string>
#include <vector>

namespace datagen {

class Preview {
 public:
  // Adds a picture, rows top first as it appears on screen.
  void Add(const std::string& label, const writers::RgbaImage& image);
  // Lays the pictures out in a labelled grid and writes it as a PNG; false when that fails.
  bool WritePng(const std::string& path) const;

 private:
  struct Entry {
    std::string label;
    writers::RgbaImage image;
  };
  std::vector<Entry> entries_;
};

}  // namespace datagen
