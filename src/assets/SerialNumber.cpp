// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "assets/SerialNumber.h"

uint64_t NextSerialNumber() {
  static uint64_t last = 0;
  return ++last;
}
