// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// A corpus of small PNG and TIFF files covering every channel layout, bit depth, row order,
// compression and storage the two formats offer a picture in: the picture decoder's tests
// compare what it makes of each with the answers recorded for them, and the picture fuzzer
// starts from them.

#include <cstdint>
#include <string>
#include <vector>

namespace writers {

struct CorpusPicture {
  std::string name;  // unique, with the extension of its format (".png" or ".tif")
  std::vector<uint8_t> bytes;
};

// Every picture of the corpus, the same on every call.
std::vector<CorpusPicture> PictureCorpus();

}  // namespace writers
