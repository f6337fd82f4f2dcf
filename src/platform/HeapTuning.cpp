// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "platform/HeapTuning.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void TuneHeapForFrames() {
#if defined(__GLIBC__)
  // Either setting stops glibc from moving the thresholds by itself, so both are given.
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(HeapKeptFreeBytes));
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(HeapMappedBlockBytes));
#endif
}

}  // namespace platform
