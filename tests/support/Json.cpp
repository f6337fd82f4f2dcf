// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "support/Json.h"

#include <cstdlib>

namespace testsupport {
namespace {

// Parses JSON by recursive descent and looks values up in the resulting tree. ParseJson runs one
// Parser over the text; its methods share the cursor at_, each consuming what it recognises, and
// the first nullopt passes up through every caller without backtracking. Lookups that find nothing
// return this one shared null value, so a chain such as doc["a"]["b"] needs no check at each step.
const Json& NullJson() {
  static const Json null;
  return null;
}

// Good for one parse, since the cursor is never rewound. It keeps a reference to the text, which
// must outlive it.
class Parser {
 public:
  explicit Parser(const std::string& text) : text_(text) {}

  std::optional<Json> Document() {
    std::optional<Json> value = ParseValue();
    SkipSpace();
    // Anything but white space after the value fails the parse: "1 2" stops at offset 2 of 3.
    if (!value || at_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  void SkipSpace() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' ||
                                  text_[at_] == '\r'))
      ++at_;
  }

  bool Take(char c) {
    SkipSpace();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  // Skips no white space and matches a prefix only: "nullx" yields null here, and the x left over
  // makes the caller fail.
  bool TakeWord(const char* word) {
    const std::string w(word);
    if (text_.compare(at_, w.size(), w) != 0) return false;
    at_ += w.size();
    return true;
  }

  std::optional<Json> ParseValue() {
    // Limits the recursion, and so the stack: 256 nested arrays parse, 257 do not. The early
    // return leaves depth_ raised, which has no effect because the whole parse ends with it.
    if (++depth_ > 256) return std::nullopt;
    SkipSpace();
    std::optional<Json> value;
    if (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '{') value = ParseObject();
      else if (c == '[') value = ParseArray();
      else if (c == '"') value = ParseStringValue();
      else value = ParseLiteral();
    }
    --depth_;
    return value;
  }

  std::optional<Json> ParseLiteral() {
    Json value;
    if (TakeWord("null")) return value;
    // Set before the words are tried, so "false" can return the value with its default flag.
    // ParseNumber builds a value of its own.
    value.type = Json::Type::Flag;
    if (TakeWord("true")) {
      value.flag = true;
      return value;
    }
    if (TakeWord("false")) return value;
    return ParseNumber();
  }

  bool Digits() {
    const size_t start = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    return at_ > start;
  }

  std::optional<Json> ParseNumber() {
    const size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    // A leading zero stands alone: "012" ends after the 0, and the remaining "12" makes the caller
    // fail.
    if (at_ < text_.size() && text_[at_] == '0') ++at_;
    else if (!Digits()) return std::nullopt;
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      if (!Digits()) return std::nullopt;
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!Digits()) return std::nullopt;
    }
    Json value;
    value.type = Json::Type::Number;
    // Only the span checked above reaches strtod, which would otherwise also accept forms such as
    // "inf" or hexadecimal.
    value.number = std::strtod(text_.substr(start, at_ - start).c_str(), nullptr);
    return value;
  }

  // Writes a code point as one to four bytes: 0xE9 becomes 0xC3 0xA9. The largest code a surrogate
  // pair can give is 0x10FFFF, which fits the four-byte form.
  void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | code >> 6);
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | code >> 12);
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | code >> 18);
      out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  std::optional<unsigned> Hex4() {
    // Checked once for all four digits, so the loop can read without further bounds tests.
    if (at_ + 4 > text_.size()) return std::nullopt;
    unsigned code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      code <<= 4;
      if (c >= '0' && c <= '9') code |= unsigned(c - '0');
      else if (c >= 'a' && c <= 'f') code |= unsigned(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') code |= unsigned(c - 'A' + 10);
      else return std::nullopt;
    }
    return code;
  }

  std::optional<std::string> ParseString() {
    if (!Take('"')) return std::nullopt;
    std::string out;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return out;
      // Raw control characters are not allowed in a string. Where char is signed, UTF-8 bytes from
      // 0x80 up would be negative and fail this test without the cast.
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ == text_.size()) return std::nullopt;
      const char escape = text_[at_++];
      switch (escape) {
        case '"': case '\\': case '/': out += escape; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::optional<unsigned> code = Hex4();
          if (!code) return std::nullopt;
          // A high surrogate must be followed at once by an escaped low one. For D83D and DE00 the
          // sum is 0x10000 + 0xF400 + 0x200 = 0x1F600.
          if (*code >= 0xD800 && *code < 0xDC00) {
            if (!TakeWord("\\u")) return std::nullopt;
            const std::optional<unsigned> low = Hex4();
            if (!low || *low < 0xDC00 || *low >= 0xE000) return std::nullopt;
            code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
          }
          AppendUtf8(out, *code);
          break;
        }
        default: return std::nullopt;
      }
    }
    // The text ended before the closing quote.
    return std::nullopt;
  }

  std::optional<Json> ParseStringValue() {
    std::optional<std::string> string = ParseString();
    if (!string) return std::nullopt;
    Json value;
    value.type = Json::Type::String;
    value.string = std::move(*string);
    return value;
  }

  std::optional<Json> ParseArray() {
    Take('[');
    Json value;
    value.type = Json::Type::Array;
    // The empty array is settled here because the loop demands a value after the bracket and after
    // each comma, which is also why "[1,]" fails.
    if (Take(']')) return value;
    do {
      std::optional<Json> item = ParseValue();
      if (!item) return std::nullopt;
      value.items.push_back(std::move(*item));
    } while (Take(','));
    if (!Take(']')) return std::nullopt;
    return value;
  }

  std::optional<Json> ParseObject() {
    Take('{');
    Json value;
    value.type = Json::Type::Object;
    if (Take('}')) return value;
    do {
      SkipSpace();
      std::optional<std::string> key = ParseString();
      if (!key || !Take(':')) return std::nullopt;
      std::optional<Json> member = ParseValue();
      if (!member) return std::nullopt;
      // Repeated keys are all kept, in order.
      value.members.emplace_back(std::move(*key), std::move(*member));
    } while (Take(','));
    if (!Take('}')) return std::nullopt;
    return value;
  }

  // The cursor never passes the end of the text; TakeWord relies on this, since compare throws for
  // a start beyond it.
  const std::string& text_;
  size_t at_ = 0;
  int depth_ = 0;
};

}  // namespace

// Returns the first match, so {"a":1,"a":2} gives 1 for "a". A value that is not an object has no
// members and gives null.
const Json& Json::operator[](const std::string& key) const {
  for (const auto& [name, member] : members)
    if (name == key) return member;
  return NullJson();
}

const Json& Json::operator[](size_t i) const { return i < items.size() ? items[i] : NullJson(); }

// Tells a member that is present but null from one that is absent, which operator[] cannot.
bool Json::Has(const std::string& key) const {
  for (const auto& member : members)
    if (member.first == key) return true;
  return false;
}

std::optional<Json> ParseJson(const std::string& text) { return Parser(text).Document(); }

}  // namespace testsupport
