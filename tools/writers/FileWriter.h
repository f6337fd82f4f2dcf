// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace writers {

// Writes the bytes to path, making missing parent folders; false when that fails.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Replaces path whole: the bytes go to a temporary file beside it, are flushed to the disk and
// renamed over it, so an interrupted run leaves the old file or none, never half a file. check,
// when given, reads the temporary file before the rename and may refuse it with a reason. False
// with the reason in why (the temporary file removed) when any step fails.
using WrittenFileCheck = std::function<bool(const std::string& tempPath, std::string* why)>;
bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* why,
                 const WrittenFileCheck& check = nullptr);

}  // namespace writers
