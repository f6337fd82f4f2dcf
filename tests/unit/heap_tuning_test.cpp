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
  // still the heap's (as free space) once freed, rather than handed back to the system.
  constexpr size_t bytes = 10u << 20;
  const size_t heapBefore = mallinfo2().arena;
  void* block = std::malloc(bytes);
  ASSERT_NE(block, nullptr);
  std::memset(block, 1, bytes);
  const struct mallinfo2 held = mallinfo2();
  EXPECT_GE(held.arena, heapBefore + bytes) << "served from the heap";
  std::free(block);
  const struct mallinfo2 after = mallinfo2();
  EXPECT_GE(after.arena, held.arena) << "the heap kept its size";
  EXPECT_GE(after.fordblks, bytes) << "and the block as free space";
}
#endif

}  // namespace
