// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "FileWriter.h"

#include <filesystem>
#include <fstream>

namespace writers {

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::error_code error;
  const std::filesystem::path target(path);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace writers
