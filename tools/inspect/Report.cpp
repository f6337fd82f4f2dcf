// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "Report.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace inspect {
namespace {

// digits counts significant digits, not decimals. The text report asks for 6 and JSON for 9, so
// the float nearest 0.1 shows as 0.1 in text and 0.100000001 in JSON.
std::string FormatReal(double number, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*g", digits, number);
  return text;
}

// The length of the UTF-8 sequence starting at text[at], or 0 when it is not one.
size_t Utf8SequenceLength(const std::string& text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  size_t length = 0;
  // The lead byte alone gives the length. 0xC0 and 0xC1 could only start overlong forms, and bytes
  // above 0xF4 would lie beyond the last Unicode code point, so they keep length 0, as do stray
  // continuation bytes.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  // Tested before the loop so that a sequence cut off by the end of the text is not read past it.
  if (length == 0 || at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
  return length;
}

}  // namespace

Value Value::Flag(bool flag) {
  Value value;
  value.kind_ = Kind::Flag;
  value.flag_ = flag;
  return value;
}

Value Value::Integer(int64_t number) {
  Value value;
  value.kind_ = Kind::Integer;
  value.integer_ = number;
  return value;
}

Value Value::Real(double number) {
  Value value;
  value.kind_ = Kind::Real;
  value.real_ = number;
  return value;
}

Value Value::Text(std::string text) {
  Value value;
  value.kind_ = Kind::Text;
  value.text_ = std::move(text);
  return value;
}

// printInline matters only where the object is a labelled member or item of a text report; JSON
// ignores it.
Value Value::Object(bool printInline) {
  Value value;
  value.kind_ = Kind::Object;
  value.inline_ = printInline;
  return value;
}

Value Value::List(std::string itemLabel) {
  Value value;
  value.kind_ = Kind::List;
  // A list has no text of its own, so text_ holds the label that WriteTextMembers numbers its
  // items with.
  value.text_ = std::move(itemLabel);
  return value;
}

Value Value::Reals(const float* numbers, int count) {
  Value list = List();
  for (int i = 0; i < count; ++i) list.Push(Real(numbers[i]));
  return list;
}

Value& Value::Add(const std::string& key, Value member) {
  // Members are written in the order they were added. There is no search for an equal key, so
  // adding a key twice writes it twice.
  members_.emplace_back(key, std::move(member));
  return *this;
}

Value& Value::Push(Value member) {
  // List items share the member storage of objects and leave the key empty; the writers go by
  // kind_ and never print it.
  members_.emplace_back(std::string(), std::move(member));
  return *this;
}

Value& Value::Merge(Value other) {
  // The other value's members go after the ones already here, keys included, while this value's
  // own kind and label stay as they are.
  for (auto& member : other.members_) members_.push_back(std::move(member));
  return *this;
}

bool Value::IsScalarList() const {
  // An empty list does not count as one, so WriteTextMember tests for it separately.
  if (kind_ != Kind::List || members_.empty()) return false;
  for (const auto& member : members_)
    if (!member.second.IsScalar()) return false;
  return true;
}

std::string Value::ScalarText() const {
  switch (kind_) {
    case Kind::Null: return "none";
    case Kind::Flag: return flag_ ? "yes" : "no";
    case Kind::Integer: return std::to_string(integer_);
    case Kind::Real: return FormatReal(real_, 6);
    case Kind::Text: return text_;
    case Kind::Object:
    case Kind::List: break;
  }
  return "";
}

// A scalar, "(a, b, c)" for a list of scalars, "key value, key value" for an inline object.
std::string Value::InlineText() const {
  // Nested values go through this same function, which is how a box becomes "min (0, 0, 0), max
  // (1, 2, 3)".
  if (IsScalar()) return ScalarText();
  std::string text = kind_ == Kind::List ? "(" : "";
  for (size_t i = 0; i < members_.size(); ++i) {
    if (i > 0) text += ", ";
    if (kind_ == Kind::Object) text += KeyWords(members_[i].first) + " ";
    text += members_[i].second.InlineText();
  }
  return kind_ == Kind::List ? text + ")" : text;
}

void Value::WriteText(std::ostream& out) const {
  // The outermost object has no label, so its members start at the left margin.
  if (kind_ == Kind::Object) WriteTextMembers(out, 0);
  else out << InlineText() << "\n";
}

void Value::WriteTextMembers(std::ostream& out, int depth) const {
  for (size_t i = 0; i < members_.size(); ++i) {
    const std::string label = kind_ == Kind::List ? text_ + " " + std::to_string(i)
                                                  : KeyWords(members_[i].first);
    members_[i].second.WriteTextMember(out, depth, label);
  }
}

void Value::WriteTextMember(std::ostream& out, int depth, const std::string& label) const {
  const std::string indent(2 * static_cast<size_t>(depth), ' ');
  // A list of objects is never put on one line, even if its items are inline: the label gets a
  // line of its own and each item follows, one level deeper.
  const bool oneLine = IsScalar() || IsScalarList() || (kind_ == Kind::Object && inline_) ||
                       (kind_ == Kind::List && members_.empty());
  if (oneLine) {
    // Scalars have no members either, so the second test keeps them from being shown as "none".
    out << indent << label << ": " << (members_.empty() && !IsScalar() ? "none" : InlineText())
        << "\n";
    return;
  }
  out << indent << label << ":\n";
  WriteTextMembers(out, depth + 1);
}

void Value::WriteJson(std::ostream& out) const {
  switch (kind_) {
    case Kind::Null: out << "null"; return;
    case Kind::Flag: out << (flag_ ? "true" : "false"); return;
    case Kind::Integer: out << integer_; return;
    case Kind::Real:
      // JSON has no NaN or infinity; a file may hold them all the same.
      if (std::isfinite(real_)) out << FormatReal(real_, 9);
      else out << "null";
      return;
    case Kind::Text: out << JsonString(text_); return;
    case Kind::Object:
    case Kind::List: break;
  }
  // JSON keeps keys as they were added, such as "baseVertices"; only the text report turns them
  // into words.
  const bool object = kind_ == Kind::Object;
  out << (object ? "{" : "[");
  for (size_t i = 0; i < members_.size(); ++i) {
    if (i > 0) out << ",";
    if (object) out << JsonString(members_[i].first) << ":";
    members_[i].second.WriteJson(out);
  }
  out << (object ? "}" : "]");
}

std::string KeyWords(const std::string& key) {
  std::string words;
  for (char c : key) {
    // Each capital becomes a space and its small letter, so "baseVertices" reads "base vertices".
    // The casts are needed because the character functions are undefined for negative char values.
    if (std::isupper(static_cast<unsigned char>(c))) {
      words += ' ';
      words += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
      words += c;
    }
  }
  return words;
}

std::string JsonString(const std::string& text) {
  std::string json = "\"";
  // The loop has no step of its own because a UTF-8 sequence moves on by its whole length and
  // other characters by one.
  for (size_t at = 0; at < text.size();) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c >= 0x80) {
      const size_t length = Utf8SequenceLength(text, at);
      json += length ? text.substr(at, length) : "\\ufffd";
      at += length ? length : 1;
      continue;
    }
    if (c == '"' || c == '\\') {
      json += '\\';
      json += static_cast<char>(c);
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      json += escape;
    } else {
      json += static_cast<char>(c);
    }
    ++at;
  }
  return json + "\"";
}

}  // namespace inspect
