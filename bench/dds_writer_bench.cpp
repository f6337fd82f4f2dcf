// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "DdsWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A smooth, fully varying picture like the generator's skins: gradients in every channel.
writers::RgbaImage SkinLikeImage(int side) {
  writers::RgbaImage image;
  image.width = side;
  image.height = side;
  image.pixels.resize(static_cast<size_t>(side) * side * 4);
  for (int y = 0; y < side; ++y) {
    // The row offset is widened to size_t before it is multiplied; four bytes per pixel, rows
    // stored without padding.
    for (int x = 0; x < side; ++x) {
      uint8_t* pixel = &image.pixels[(static_cast<size_t>(y) * side + x) * 4];
      pixel[0] = static_cast<uint8_t>(128 + 100 * std::sin(x * 0.1));
      pixel[1] = static_cast<uint8_t>(128 + 100 * std::cos(y * 0.07 + x * 0.03));
      // Only the low eight bits are kept, so this channel wraps: x = 16, y = 16 gives 256, stored
      // as 0.
      pixel[2] = static_cast<uint8_t>((x * y) & 255);
      // Alpha falls toward the far corner without wrapping at the sides used below: for 512 the
      // last pixel gives 255 - 1022 / 4 = 0, for 256 it gives 128.
      pixel[3] = static_cast<uint8_t>(255 - (x + y) / 4);
    }
  }
  return image;
}

void BM_EncodeDdsWithMips(benchmark::State& state) {
  const writers::RgbaImage image = SkinLikeImage(static_cast<int>(state.range(0)));
  const auto format = static_cast<writers::DdsFormat>(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(writers::EncodeDdsWithMips(image, format));
}
// range(0) is the side and range(1) the format's enum value, so four combinations run.
BENCHMARK(BM_EncodeDdsWithMips)
    ->ArgsProduct({{256, 512}, {static_cast<int>(writers::DdsFormat::Dxt1),
                                static_cast<int>(writers::DdsFormat::Dxt5)}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
