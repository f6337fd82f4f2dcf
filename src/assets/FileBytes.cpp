#include "assets/FileBytes.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/FileSystem.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
  const std::unique_ptr<std::FILE, FileCloser> file(platform::OpenFile(path, "rb"));
  if (!file) return std::nullopt;
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  if (std::ferror(file.get())) return std::nullopt;
  return bytes;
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
