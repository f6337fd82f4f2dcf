// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "platform/HeapTuning.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Under AddressSanitizer the sanitizer's allocator serves malloc and glibc's heap is not used.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
TEST(HeapTuning, AFreedFrameBufferStaysInTheHeapForTheNextFrame) {
  platform::TuneHeapForFrames();
  // 10 MB, as a frame's buffers might be: from the heap, not from a mapping of its own, and
  // still the heap's (as free space) once freed, rather than handed back to the system. The
  // heap may already hold free space from earlier in the process (another test, or this one
  // run before), which serves the block without the heap growing: what counts is the heap's
  // bytes in use, not its size.
  constexpr size_t bytes = 10u << 20;
  const struct mallinfo2 before = mallinfo2();
  // Kept where the compiler cannot see it unused, so the allocation is not optimised away.
  static void* volatile block;
  block = std::malloc(bytes);
  ASSERT_NE(block, nullptr);
  std::memset(block, 1, bytes);
  const struct mallinfo2 held = mallinfo2();
  EXPECT_GE(held.uordblks, before.uordblks + bytes) << "served from the heap";
  EXPECT_EQ(held.hblkhd, before.hblkhd) << "not from a mapping of its own";
  std::free(block);
  block = nullptr;
  const struct mallinfo2 after = mallinfo2();
  EXPECT_GE(after.arena, held.arena) << "the heap kept its size";
  EXPECT_GE(after.fordblks, bytes) << "and the block as free space";
}
#endif

}  // namespace
