#include "assets/FileBytes.h"


#include "platform/FileSystem.h"

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
  const platform::WholeFile file = platform::ReadWholeFile(path);
  if (file.result != platform::FileRead::Done) return std::nullopt;
  return std::vector<uint8_t>(file.bytes.begin(), file.bytes.end());
}

bool ByteView::HoldsArray(uint64_t offset, uint64_t count, uint64_t elementBytes) const {
  if (!Holds(offset, 0)) return false;
  // Divided rather than multiplied, so that no count can overflow the product.
  return elementBytes == 0 || count <= (bytes_.size() - offset) / elementBytes;
}
