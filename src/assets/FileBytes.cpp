#include "assets/FileBytes.h"

#include <cstring>

#include "platform/FileSystem.h"

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
  const platform::WholeFile file = platform::ReadWholeFile(path);
  if (file.result != platform::FileRead::Done) return std::nullopt;
  return std::vector<uint8_t>(file.bytes.begin(), file.bytes.end());
}

bool ByteView::Holds(uint64_t offset, uint64_t size) const {
  return offset <= bytes_.size() && size <= bytes_.size() - offset;
}

bool ByteView::HoldsArray(uint64_t offset, uint64_t count, uint64_t elementBytes) const {
  if (!Holds(offset, 0)) return false;
  // Divided rather than multiplied, so that no count can overflow the product.
  return elementBytes == 0 || count <= (bytes_.size() - offset) / elementBytes;
}

uint8_t ByteView::U8(uint64_t offset) const { return Holds(offset, 1) ? bytes_[offset] : 0; }

uint16_t ByteView::U16(uint64_t offset) const {
  if (!Holds(offset, 2)) return 0;
  return static_cast<uint16_t>(bytes_[offset] | bytes_[offset + 1] << 8);
}

int16_t ByteView::I16(uint64_t offset) const { return static_cast<int16_t>(U16(offset)); }

uint32_t ByteView::U32(uint64_t offset) const {
  if (!Holds(offset, 4)) return 0;
  return static_cast<uint32_t>(bytes_[offset]) | static_cast<uint32_t>(bytes_[offset + 1]) << 8 |
         static_cast<uint32_t>(bytes_[offset + 2]) << 16 |
         static_cast<uint32_t>(bytes_[offset + 3]) << 24;
}

int32_t ByteView::I32(uint64_t offset) const { return static_cast<int32_t>(U32(offset)); }

float ByteView::F32(uint64_t offset) const {
  const uint32_t bits = U32(offset);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
