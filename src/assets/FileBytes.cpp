// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "assets/FileBytes.h"

#include <cstdio>

#include "platform/FileSystem.h"

// Loads a file whole, bounds-checks arrays within the loaded bytes, and renders raw bytes as plain
// ASCII for messages.
std::string PrintableText(const uint8_t* bytes, size_t size, size_t count) {
  std::string text;
  for (size_t i = 0; i < size && i < count; ++i) {
    if (bytes[i] >= 0x20 && bytes[i] < 0x7F) {
      text += static_cast<char>(bytes[i]);
    } else {
      // Four characters and the terminator fit: byte 0x0A becomes \x0a. A backslash in the input
      // stays single, so the text cannot be decoded back unambiguously.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", bytes[i]);
      text += escape;
    }
  }
  return text;
}

std::optional<platform::ByteBuffer> ReadFileBytes(const std::string& path, std::string* reason,
                                                  const platform::FileLimit& limit) {
  platform::ByteBuffer bytes;
  int error = 0;
  // The error number is dropped here; only reason can tell the caller why.
  if (platform::ReadWholeFile(path, bytes, error, limit, reason) != platform::FileRead::Done)
    return std::nullopt;
  return bytes;
}

bool ByteView::HoldsArray(uint64_t offset, uint64_t count, uint64_t elementBytes) const {
  // Keeps the subtraction below from wrapping. With 100 bytes, offset 90 and 4-byte elements, 10 /
  // 4 gives 2, so a count of 3 is refused.
  if (!Holds(offset, 0)) return false;
  // Divided rather than multiplied, so that no count can overflow the product.
  return elementBytes == 0 || count <= (bytes_.size() - offset) / elementBytes;
}
