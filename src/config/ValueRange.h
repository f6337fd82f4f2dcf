// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The ranges that numbers read from the game's files must lie in, and the line that names a
// number outside its range. A range is chosen so that no real level reaches its ends: what lies
// beyond can only be a mistake (a typo, a lost decimal point, text that is no number), and
// taking it would leave a level that cannot be played, seen or finished.

#include <initializer_list>
#include <string>

// From lowest to highest, both included; a value that is not a number lies in no range.
struct ValueRange {
  double lowest;
  double highest;

  bool Holds(double value) const { return value >= lowest && value <= highest; }
};

// A number as a message shows it: a whole number in full ("100000", "-0"), any other as
// printf's %g writes it ("0.001", "1e+30", "nan", "inf").
std::string NumberText(double value);

// Empty when range holds value, else "<element> is <value>, but it must be from <lowest> to
// <highest>".
std::string OutOfRange(const std::string& element, double value, const ValueRange& range);

// One number read from a file, under the name of its element, with the range it must lie in.
struct RangedValue {
  const char* element;
  double value;
  ValueRange range;
};

// The OutOfRange line of the first of values that lies outside its range; empty when none does.
std::string FirstOutOfRange(std::initializer_list<RangedValue> values);
