#include "assets/FileBytes.h"

#include "platform/FileSystem.h"

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  int error = 0;
  if (platform::ReadWholeFile(path, bytes, error) != platform::FileRead::Done) return std::nullopt;
  return bytes;
}

bool ByteView::HoldsArray(uint64_t offset, uint64_t count, uint64_t elementBytes) const {
  if (!Holds(offset, 0)) return false;
  // Divided rather than multiplied, so that no count can overflow the product.
  return elementBytes == 0 || count <= (bytes_.size() - offset) / elementBytes;
}
