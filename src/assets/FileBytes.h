// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// A model file read whole into memory, and little-endian reads from it that never leave it.
// Model files are small; reading them at once lets a loader check every block against the real
// file size before it trusts a count or an offset.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

// Up to the first count bytes for a message: printable characters as they are, others as \xNN.
std::string PrintableText(const uint8_t* bytes, size_t size, size_t count);

// Every byte of the file at path (read by platform::ReadWholeFile within limit, a model's by
// default); nullopt when it cannot be opened or read, with the reason in `reason` when given.
std::optional<platform::ByteBuffer> ReadFileBytes(
    const std::string& path, std::string* reason = nullptr,
    const platform::FileLimit& limit = platform::kModelFileLimit);

class ByteView {
 public:
  explicit ByteView(const platform::ByteBuffer& bytes) : bytes_(bytes) {}

  size_t size() const { return bytes_.size(); }

  // True when the size bytes starting at offset all lie inside the file.
  bool Holds(uint64_t offset, uint64_t size) const {
    return offset <= bytes_.size() && size <= bytes_.size() - offset;
  }

  // True when count elements of elementBytes each, starting at offset, all lie inside the file.
  bool HoldsArray(uint64_t offset, uint64_t count, uint64_t elementBytes) const;

  // The size bytes starting at offset, for decoding a block at a time; null when they do not
  // all lie inside the file.
  const uint8_t* Block(uint64_t offset, uint64_t size) const {
    return Holds(offset, size) ? bytes_.data() + offset : nullptr;
  }

  // The value stored at offset; 0 when it does not lie inside the file. Inline, as the loaders
  // call them for every vertex of every frame.
  uint8_t U8(uint64_t offset) const { return Holds(offset, 1) ? bytes_[offset] : 0; }
  uint16_t U16(uint64_t offset) const {
    if (!Holds(offset, 2)) return 0;
    return static_cast<uint16_t>(bytes_[offset] | bytes_[offset + 1] << 8);
  }
  int16_t I16(uint64_t offset) const { return static_cast<int16_t>(U16(offset)); }
  uint32_t U32(uint64_t offset) const {
    if (!Holds(offset, 4)) return 0;
    return static_cast<uint32_t>(bytes_[offset]) |
           static_cast<uint32_t>(bytes_[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes_[offset + 2]) << 16 |
           static_cast<uint32_t>(bytes_[offset + 3]) << 24;
  }
  int32_t I32(uint64_t offset) const { return static_cast<int32_t>(U32(offset)); }
  float F32(uint64_t offset) const {
    const uint32_t bits = U32(offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

 private:
  const platform::ByteBuffer& bytes_;
};
