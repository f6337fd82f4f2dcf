// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The shape the files the game keeps share: an XML document whose root element carries the
// format version, read strictly and written with an XML declaration and two-space indents.

#include <pugixml.hpp>

#include <string>

// Parses bytes into document and returns its root element when it is <rootName> of the given
// version; else an empty node, and problem says why in words that follow the file's name
// ("is not a score table: ...", "has format version '2'; ..."). what names the kind of file.
pugi::xml_node KeptXmlRoot(pugi::xml_document& document, const std::string& bytes,
                           const char* rootName, const char* what, int version,
                           std::string& problem);

// A new document's root element <rootName version="...">, after the XML declaration.
pugi::xml_node NewKeptXml(pugi::xml_document& document, const char* rootName, int version);

// The document as the file's bytes, UTF-8.
std::string KeptXmlText(const pugi::xml_document& document);
