// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace writers {

// Writes the bytes to path, making missing parent folders; false when that fails.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace writers
