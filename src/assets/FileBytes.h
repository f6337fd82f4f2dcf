#pragma once
// A model file read whole into memory, and little-endian reads from it that never leave it.
// Model files are small; reading them at once lets a loader check every block against the real
// file size before it trusts a count or an offset.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Every byte of the file at path (read by platform::ReadWholeFile); nullopt when it cannot be
// opened or read.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path);

class ByteView {
 public:
  explicit ByteView(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

  // True when the size bytes starting at offset all lie inside the file.
  bool Holds(uint64_t offset, uint64_t size) const;

  // True when count elements of elementBytes each, starting at offset, all lie inside the file.
  bool HoldsArray(uint64_t offset, uint64_t count, uint64_t elementBytes) const;

  // The value stored at offset; 0 when it does not lie inside the file.
  uint8_t U8(uint64_t offset) const;
  uint16_t U16(uint64_t offset) const;
  int16_t I16(uint64_t offset) const;
  uint32_t U32(uint64_t offset) const;
  int32_t I32(uint64_t offset) const;
  float F32(uint64_t offset) const;

 private:
  const std::vector<uint8_t>& bytes_;
};
