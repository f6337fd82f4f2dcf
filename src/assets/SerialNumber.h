// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Serial numbers for loaded and placed things that are told apart by identity: counted from 1
// and never given twice in a run, so a later object made at a freed one's address is still
// told apart from it.

#include <cstdint>

uint64_t NextSerialNumber();
