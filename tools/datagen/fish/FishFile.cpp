// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "fish/FishFile.h"

#include <cstdio>

namespace datagen {
std::string XmlNumber(float value) {
  char text[32];
  // %g drops trailing zeros and turns to an exponent for very large or small values, so 2.0f gives
  // "2", 0.25f gives "0.25", and the longest result fits well within 32 characters.
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// Name and text go in exactly as given, so neither may hold a character that XML needs escaped,
// such as & or <.
std::string XmlElement(const std::string& indent, const std::string& name,
                       const std::string& text) {
  return indent + "<" + name + ">" + text + "</" + name + ">\n";
}

std::string ModelFileOf(const FishDesign& design) {
  return design.name + (design.md2 ? ".md2" : ".gpx");
}

// The name carries no kind prefix, so two skins with the same name, even of different kinds, would
// share one file.
std::string SkinFileOf(const SkinDesign& skin) { return "Skins\\" + skin.name + ".dds"; }

std::string DetailFileOf(const FishDesign& design) {
  return "Skins\\" + design.name + "_detail.dds";
}

std::string NormalMapFileOf(const FishDesign& design) {
  return "Skins\\" + design.name + "_normal.dds";
}

std::string FishFileXml(const FishDesign& design) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<fish>\n";
  xml += XmlElement("  ", "file", ModelFileOf(design));
  xml += XmlElement("  ", "size", XmlNumber(design.size));
  // Every kind is modelled at the same length per unit of size, so one drawing scale fits all.
  xml += XmlElement("  ", "standardScaleFactor", "1");
  xml += XmlElement("  ", "playerScaleFactor", "1");
  xml += XmlElement("  ", "randomScaleRange", XmlNumber(design.randomScaleRange));
  xml += XmlElement("  ", "fps", XmlNumber(design.fps));
  xml += XmlElement("  ", "speed", XmlNumber(design.speed));
  xml += "  <skins>\n";
  for (const SkinDesign& skin : design.skins) {
    xml += "    <skin>\n";
    xml += XmlElement("      ", "standardtexture", SkinFileOf(skin));
    // These two names depend on the kind alone, so a kind with three skins repeats the same pair
    // in three skin elements.
    xml += XmlElement("      ", "detailtexture", DetailFileOf(design));
    xml += XmlElement("      ", "normalmap", NormalMapFileOf(design));
    xml += "    </skin>\n";
  }
  xml += "  </skins>\n</fish>\n";
  return xml;
}

}  // namespace datagen
