// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// A play folder made of links to the generated data folder's files, so that a test can replace
// any of them without touching the original.

#include <filesystem>

namespace testsupport {

// Makes every folder of `data` below `to` and links every file there to its original.
void LinkEveryDataFile(const std::filesystem::path& data, const std::filesystem::path& to);

}  // namespace testsupport
