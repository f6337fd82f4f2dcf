// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// guppex-manual TEMPLATE OUT: writes the manual page TEMPLATE with its list of options and its
// render-option keys filled in from the game's own tables (the command line's and the
// render-option keys'), so the manual documents exactly the options and keys the game takes.
#include "app/CommandLine.h"
#include "app/RenderOptionKeys.h"

#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// The lines of the template that stand for the generated entries.
const char* const OptionsPlaceholder =
    ".\\\" The options: filled in from the game's table by guppex-manual.";
const char* const KeysPlaceholder =
    ".\\\" The render-option keys: filled in from the game's table by guppex-manual.";

// Text set as roff: backslashes printed as such, every hyphen of an option's dashes a minus
// sign (so that the option can be copied from the page), and no line taken for a request.
std::string Roff(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool dash = c == '-' && ((i + 1 < text.size() && text[i + 1] == '-') ||
                                   (i > 0 && text[i - 1] == '-'));
    if (c == '\\') out += "\\e";
    else if (dash) out += "\\-";
    else out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

// The help line as a sentence: a capital first and a full stop last.
std::string Sentence(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (!text.empty() && text.back() != '.') text += '.';
  return text;
}

// One tagged paragraph per option: its name in bold, its value in italics (in brackets where it
// may be left out), then the manual's account of it or else its help line.
std::string OptionEntries() {
  std::string entries;
  for (const OptionDescription& option : CommandLineOptions()) {
    std::string tag = "\\fB" + Roff(option.name) + "\\fR";
    if (!option.valueName.empty()) {
      const std::string value = "\\fI" + Roff(option.valueName) + "\\fR";
      tag += option.valueOptional ? " [" + value + "]" : " " + value;
    }
    entries += ".TP\n" + tag + "\n" +
               Roff(option.details.empty() ? Sentence(option.help) : option.details) + "\n";
  }
  return entries;
}

// The controls entry of every render-option key: their names, then what each changes, in order.
std::string RenderOptionEntry() {
  std::string names = RenderOptionKeyNames(", ");
  std::string actions;
  for (size_t i = 0; i < RenderOptionKeyCount; ++i)
    actions += std::string(i > 0 ? ", " : "") + RenderOptionKeys[i].name;
  return ".TP\n.B " + names + "\nRender options: " + Roff(actions) + ".\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: guppex-manual TEMPLATE OUT\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "guppex-manual: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ostringstream page;
  bool optionsFilled = false;
  bool keysFilled = false;
  for (std::string line; std::getline(in, line);) {
    if (line == OptionsPlaceholder) {
      page << OptionEntries();
      optionsFilled = true;
    } else if (line == KeysPlaceholder) {
      page << RenderOptionEntry();
      keysFilled = true;
    } else {
      page << line << "\n";
    }
  }
  for (const auto& [filled, placeholder] :
       {std::pair{optionsFilled, OptionsPlaceholder}, std::pair{keysFilled, KeysPlaceholder}}) {
    if (!filled) {
      std::cerr << "guppex-manual: " << argv[1] << " has no line " << placeholder << "\n";
      return 1;
    }
  }
  std::ofstream out(argv[2]);
  out << page.str();
  out.close();
  if (!out) {
    std::cerr << "guppex-manual: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
