// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// A strict JSON reader for tests that check what a program prints as JSON.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct Json {
  enum class Type { Null, Flag, Number, String, Array, Object };

  Type type = Type::Null;
  bool flag = false;
  double number = 0.0;
  std::string string;
  std::vector<Json> items;                             // of an array
  std::vector<std::pair<std::string, Json>> members;  // of an object, in document order

  // The member named key; a null value when there is none.
  const Json& operator[](const std::string& key) const;
  // Item i of an array; a null value past the end.
  const Json& operator[](size_t i) const;
  bool Has(const std::string& key) const;
};

// The one JSON value that makes up the text (white space around it allowed); nullopt when the
// text is not exactly one valid JSON value.
std::optional<Json> ParseJson(const std::string& text);

}  // namespace testsupport
