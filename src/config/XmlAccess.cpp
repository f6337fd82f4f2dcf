// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "config/XmlAccess.h"

#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <new>

namespace {

constexpr const char* kXmlWhiteSpace = " \t\r\n";

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(kXmlWhiteSpace);
  // Text that is empty or all white space ends here; otherwise substr would get npos as its start
  // and throw std::out_of_range.
  if (first == std::string::npos)
    return {};
  const std::size_t last = text.find_last_not_of(kXmlWhiteSpace);
  return text.substr(first, last - first + 1);
}

// Gathers the text of every text and CDATA node below an element, in document order. The walk
// is pugixml's own, which does not recurse, so deeply nested files cannot exhaust the stack.
class TextCollector : public pugi::xml_tree_walker {
 public:
  bool for_each(pugi::xml_node& node) override {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
      text += node.value();
    // Returning false would end the whole walk and lose the text that follows.
    return true;
  }

  std::string text;
};

// The pieces are joined with nothing between them: <a>x<b>y</b></a> gives "xy".
std::string DescendantText(pugi::xml_node element) {
  TextCollector collector;
  element.traverse(collector);
  return collector.text;
}

// A "C" locale object for strtod_l, made once: the process locale may use a decimal comma.
class CLocale {
 public:
  CLocale() : locale_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))) {}
  ~CLocale() {
    // The handle is null when newlocale failed, and freelocale must not be given null.
    if (locale_)
      freelocale(locale_);
  }
  CLocale(const CLocale&) = delete;
  CLocale& operator=(const CLocale&) = delete;

  locale_t get() const {
    if (!locale_)
      throw XmlError(E_OUTOFMEMORY, "no memory for the \"C\" locale");
    return locale_;
  }

 private:
  locale_t locale_;
};

const CLocale& TheCLocale() {
  // Made on the first call. If that fails it is not tried again: the null handle stays and each
  // get() throws.
  static const CLocale locale;
  return locale;
}

// The white space of isspace in the "C" locale, whatever the process locale is. It includes \v and
// \f, which Trimmed leaves in place.
bool IsCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string OpenFailureReason(int error, const std::string& reason) {
  if (error == ENOENT)
    return "file not found";
  return reason;
}

}  // namespace

XmlError::XmlError(std::int32_t code, const std::string& text)
    : std::runtime_error(text), code_(code) {}

XmlNode::XmlNode(pugi::xpath_node node, const std::string* file, std::string path)
    : node_(node), file_(file), path_(std::move(path)) {}

// The message reads the file name through file_, which for nodes from Root() points at the
// document's path_, so the document must still exist here.
void XmlNode::RequireNode() const {
  if (!node_)
    throw XmlError(E_POINTER, *file_ + ": missing " + path_);
}

// Paths below the root are written as one path from the root, so an error text points at the
// place in the file: "./levels/level" entry 2 becomes "(./levels/level)[2]".
std::string XmlNode::PathBelow(const std::string& relative) const {
  if (path_ == ".")
    return relative;
  // Drops the leading "." of relative, which therefore has to start with one:
  // "(./levels/level)[2]" and "./name" give "(./levels/level)[2]/name".
  return path_ + relative.substr(1);
}

XmlNode XmlNode::selectSingleNode(const std::string& path) const {
  RequireNode();
  const pugi::xpath_query query(path.c_str());
  return XmlNode(query.evaluate_node(node_), file_, PathBelow(path));
}

std::vector<XmlNode> XmlNode::selectNodes(const std::string& path) const {
  RequireNode();
  const pugi::xpath_query query(path.c_str());
  pugi::xpath_node_set found = query.evaluate_node_set(node_);
  // An XPath node set may come back unsorted; sorting first makes the index in each node's path
  // match its place in the file.
  found.sort();
  std::vector<XmlNode> nodes;
  nodes.reserve(found.size());
  const std::string listPath = "(" + PathBelow(path) + ")";
  // XPath positions count from 1, so found[0] is labelled "[1]".
  for (std::size_t i = 0; i < found.size(); ++i)
    nodes.emplace_back(found[i], file_, listPath + "[" + std::to_string(i + 1) + "]");
  return nodes;
}

std::string XmlNode::text() const {
  RequireNode();
  try {
    // An attribute's value is returned as it stands; only element text is trimmed.
    if (node_.attribute())
      return node_.attribute().value();
    return Trimmed(DescendantText(node_.node()));
  } catch (const std::bad_alloc&) {
    throw XmlError(E_OUTOFMEMORY, *file_ + ": out of memory reading " + path_);
  }
}

bool XmlDocument::Load(const std::string& path) {
  // Set before anything can fail, because Parse builds its messages from path_. Loading again also
  // drops the old tree, so nodes taken from it must no longer be used.
  path_ = path;
  failure_.clear();
  document_.reset();
  const platform::WholeFile file = platform::ReadWholeFile(path, platform::kXmlFileLimit);
  if (file.result == platform::FileRead::NotOpened) {
    failure_ = path + " could not be opened: " + OpenFailureReason(file.error, file.reason);
    return false;
  }
  if (file.result != platform::FileRead::Done) {
    failure_ = path + " could not be read: " + file.reason;
    return false;
  }
  return Parse(file.bytes);
}

bool XmlDocument::Parse(const std::string& contents) {
  // load_buffer parses its own copy of the bytes, so the caller's buffer may go once this returns.
  const pugi::xml_parse_result result =
      document_.load_buffer(contents.data(), contents.size(), pugi::parse_default,
                            pugi::encoding_auto);
  if (!result) {
    failure_ = path_ + " is not well-formed XML: " + result.description() + " at offset " +
               std::to_string(result.offset);
    return false;
  }
  // pugixml accepts a second top-level element; XML does not.
  for (pugi::xml_node after = document_.document_element().next_sibling(); after;
       after = after.next_sibling()) {
    if (after.type() != pugi::node_element)
      continue;
    // The offset is read before the reset below, which destroys the node that after refers to.
    failure_ = path_ + " is not well-formed XML: a second root element at offset " +
               std::to_string(after.offset_debug());
    // Leaves no tree behind, so Root() of a refused file is an empty node.
    document_.reset();
    return false;
  }
  return true;
}

// The path "." is the form PathBelow recognises as the root. The node borrows both the tree and
// path_ from this document.
XmlNode XmlDocument::Root() const {
  return XmlNode(pugi::xpath_node(document_.document_element()), &path_, ".");
}

std::int32_t readInt(const std::string& text) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  std::size_t at = 0;
  while (at < text.size() && IsCSpace(text[at]))
    ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-'))
    negative = text[at++] == '-';
  // Saturates one past the largest value so that the most negative one stays reachable.
  std::int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // value is at most 2147483648 before this step, so the product fits in 64 bits however many
    // digits follow.
    value = value * 10 + (text[at] - '0');
    if (value > kMax + 1)
      value = kMax + 1;
  }
  // "-9999999999" is held at 2147483648 and gives -2147483648, which just fits; without the sign
  // the same digits give 2147483647.
  if (negative)
    return static_cast<std::int32_t>(-value);
  return static_cast<std::int32_t>(value > kMax ? kMax : value);
}

float readFloat(const std::string& text) {
  // With no end pointer, whatever follows the number is ignored: "1.5abc" gives 1.5, and "1,5"
  // gives 1.
  return static_cast<float>(strtod_l(text.c_str(), nullptr, TheCLocale().get()));
}

// "0", "-1" and "true" all give false, the last because text without digits reads as 0.
bool readFlag(const std::string& text) { return readInt(text) > 0; }

std::int32_t readInt(const XmlNode& node) { return readInt(node.text()); }

float readFloat(const XmlNode& node) { return readFloat(node.text()); }

bool readFlag(const XmlNode& node) { return readFlag(node.text()); }

std::string readString(const XmlNode& node) { return node.text(); }
