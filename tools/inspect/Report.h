// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// What the inspector found out about a file, as a small tree of named values that prints either
// as indented text for people or as one JSON object for scripts. Keys are camelCase JSON names;
// the text form spells them as words ("baseVertices" becomes "base vertices").

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace inspect {

class Value {
 public:
  // JSON null, text "none".
  Value() = default;
  static Value Flag(bool flag);
  static Value Integer(int64_t number);
  static Value Real(double number);
  static Value Text(std::string text);
  // Named members in the order they are added; an inline object prints on one line of text.
  static Value Object(bool printInline = false);
  // A list whose members the text form labels "<itemLabel> <index>"; lists of scalars print on
  // one line as "(a, b, c)".
  static Value List(std::string itemLabel = "");
  // Three or two floats as a list of reals.
  static Value Reals(const float* numbers, int count);

  // Adds a member to an object and returns the object, for chaining.
  Value& Add(const std::string& key, Value member);
  // Appends to a list and returns the list.
  Value& Push(Value member);
  // Appends the members of another object to this one and returns this object.
  Value& Merge(Value other);

  // Writes the tree as indented text, one line per scalar member.
  void WriteText(std::ostream& out) const;
  // Writes the tree as JSON on one line.
  void WriteJson(std::ostream& out) const;

 private:
  enum class Kind { Null, Flag, Integer, Real, Text, Object, List };

  bool IsScalar() const { return kind_ != Kind::Object && kind_ != Kind::List; }
  bool IsScalarList() const;
  std::string ScalarText() const;
  std::string InlineText() const;
  void WriteTextMembers(std::ostream& out, int depth) const;
  void WriteTextMember(std::ostream& out, int depth, const std::string& label) const;

  Kind kind_ = Kind::Null;
  bool flag_ = false;
  bool inline_ = false;
  int64_t integer_ = 0;
  double real_ = 0.0;
  std::string text_;  // the text, or a list's item label
  std::vector<std::pair<std::string, Value>> members_;  // keys are empty in a list
};

// The outcome of inspecting one file: what was found, and when the game refuses the file, one
// line saying why.
struct Inspection {
  Value report = Value::Object();
  std::string refusal;
};

// The text form of a camelCase key: "baseVertices" gives "base vertices".
std::string KeyWords(const std::string& key);

// A JSON string literal for text, with quotes and escapes; bytes that are not UTF-8 become U+FFFD.
std::string JsonString(const std::string& text);

}  // namespace inspect
