// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "config/ValueRange.h"

#include <cmath>
#include <cstdio>

std::string NumberText(double value) {
  char text[32];
  // The 1e15 bound keeps "%.0f" to a sign and at most 15 digits, well inside text; 1e20 goes to
  // "%g" instead and gives "1e+20". Infinities and NaN take "%g" too.
  const bool whole = std::isfinite(value) && std::fabs(value) < 1e15 && value == std::trunc(value);
  std::snprintf(text, sizeof text, whole ? "%.0f" : "%g", value);
  return text;
}

std::string OutOfRange(const std::string& element, double value, const ValueRange& range) {
  // A NaN fails both comparisons in Holds, so it gets a line as well.
  if (range.Holds(value)) return "";
  return element + " is " + NumberText(value) + ", but it must be from " +
         NumberText(range.lowest) + " to " + NumberText(range.highest);
}

std::string FirstOutOfRange(std::initializer_list<RangedValue> values) {
  for (const RangedValue& checked : values) {
    std::string line = OutOfRange(checked.element, checked.value, checked.range);
    if (!line.empty()) return line;
  }
  return "";
}
