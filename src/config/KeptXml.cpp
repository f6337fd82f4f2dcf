// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "config/KeptXml.h"

#include <sstream>

// Three checks run in order: well-formed XML, root name, version. The first to fail fills problem
// and returns an empty node; on success problem is left as it was. The returned node points into
// document, so the caller must keep document alive while using it.
pugi::xml_node KeptXmlRoot(pugi::xml_document& document, const std::string& bytes,
                           const char* rootName, const char* what, int version,
                           std::string& problem) {
  const pugi::xml_parse_result parsed =
      document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    problem = std::string("is not ") + what + ": " + parsed.description() + " at byte " +
              std::to_string(parsed.offset);
    return pugi::xml_node();
  }
  const pugi::xml_node root = document.document_element();
  if (std::string(root.name()) != rootName) {
    problem = std::string("is not ") + what + ": its root element is <" + root.name() +
              ">, not <" + rootName + ">";
    return pugi::xml_node();
  }
  const pugi::xml_attribute found = root.attribute("version");
  // Compared as text, so "01" does not match version 1, and a root without the attribute is
  // refused as version ''.
  if (std::string(found.value()) != std::to_string(version)) {
    problem = std::string("has format version '") + found.value() + "'; this game reads version " +
              std::to_string(version);
    return pugi::xml_node();
  }
  return root;
}

pugi::xml_node NewKeptXml(pugi::xml_document& document, const char* rootName, int version) {
  // Appended before the root because an XML declaration must come first in the file.
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = document.append_child(rootName);
  root.append_attribute("version") = version;
  return root;
}

std::string KeptXmlText(const pugi::xml_document& document) {
  std::ostringstream out;
  // save adds a declaration of its own only when the document has none, so the one from NewKeptXml
  // is not doubled.
  document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}
