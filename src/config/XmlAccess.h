// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Read access to the game's XML files (game.config and the fish files). A document lives only
// while one file is read; the nodes handed to a reader point into it and must not outlive the
// reader's call. Paths are the small XPath subset the readers use: "." for the context node,
// "/name" for child elements of that exact name, and a last step "@name" for an attribute.
//
// A missing element or attribute is not a default value: selecting it gives an empty node, and
// the first use of that node raises XmlError with E_POINTER, naming the file and the path.

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Result codes carried by XmlError, in the 32-bit HRESULT form (negative means failure).
constexpr std::int32_t E_POINTER = static_cast<std::int32_t>(0x80004003u);
constexpr std::int32_t E_OUTOFMEMORY = static_cast<std::int32_t>(0x8007000Eu);

// The error raised by the XML layer; nothing in the game catches it but the shell.
class XmlError : public std::runtime_error {
 public:
  // An error with the given result code and a text naming the file and what failed.
  XmlError(std::int32_t code, const std::string& text);

  // The result code (E_POINTER for a missing node, E_OUTOFMEMORY when a copy failed).
  std::int32_t code() const { return code_; }

 private:
  std::int32_t code_;
};

// An element or attribute of a loaded document, or an empty node that remembers the path that
// selected nothing. Borrows the document it came from.
class XmlNode {
 public:
  // The node `node` of the file `file`, reached from the root by `path`.
  XmlNode(pugi::xpath_node node, const std::string* file, std::string path);

  // True when the selection that made this node found nothing.
  bool IsEmpty() const { return !node_; }

  // The first node, in document order, that `path` selects from this node; empty when none.
  // Raises E_POINTER when this node is empty.
  XmlNode selectSingleNode(const std::string& path) const;

  // Every node that `path` selects from this node, in document order; possibly none.
  // Raises E_POINTER when this node is empty.
  std::vector<XmlNode> selectNodes(const std::string& path) const;

  // An attribute's value, or an element's descendant text concatenated and trimmed of white
  // space at both ends. Raises E_POINTER when this node is empty.
  std::string text() const;

 private:
  void RequireNode() const;
  std::string PathBelow(const std::string& relative) const;

  pugi::xpath_node node_;
  const std::string* file_;
  std::string path_;
};

// A parsed XML file. Load it, hand Root() to a reader, then let it go.
class XmlDocument {
 public:
  XmlDocument() = default;
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // Parses the file at `path` (opened through platform::NativePath). False when the file
  // cannot be read or is not well-formed XML; Failure() then says why.
  bool Load(const std::string& path);

  // The root element of a loaded document.
  XmlNode Root() const;

  // Why the last Load failed, naming the file; empty after a successful load.
  const std::string& Failure() const { return failure_; }

 private:
  bool Parse(const std::string& contents);

  pugi::xml_document document_;
  std::string path_;
  std::string failure_;
};

// The conversions from node text to record values. All of them follow the "C" locale
// whatever the process locale is.

// atoi: leading white space, an optional sign, decimal digits up to the first other character;
// no digits give 0. Values beyond 32 bits saturate.
std::int32_t readInt(const std::string& text);
// atof narrowed to float: "." as decimal point, optional exponent; no number gives 0.
float readFloat(const std::string& text);
// readInt of the text, true when it is above 0.
bool readFlag(const std::string& text);

// The same conversions applied to a node's text; an empty node raises E_POINTER.
std::int32_t readInt(const XmlNode& node);
float readFloat(const XmlNode& node);
bool readFlag(const XmlNode& node);
// The node's whole text, however long.
std::string readString(const XmlNode& node);

// Loads `path` and hands its root element to `reader` (a function of the root node returning a
// record, such as a std::unique_ptr, or none). A missing or malformed file yields none without
// raising, and `failure` (when given) receives the reason; errors of the reader pass through.
template <typename Reader>
auto readXmlFile(const std::string& path, Reader&& reader, std::string* failure = nullptr)
    -> decltype(reader(std::declval<const XmlNode&>())) {
  XmlDocument document;
  const bool loaded = document.Load(path);
  if (failure)
    *failure = document.Failure();
  if (!loaded)
    return {};
  return reader(document.Root());
}
