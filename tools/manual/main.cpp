// guppex-manual TEMPLATE OUT: writes the manual page TEMPLATE with its render-option line
// filled in from the game's own table of render-option keys, so the manual lists exactly the
// keys the game answers to.
#include "app/RenderOptionKeys.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// The line of the template that stands for the render-option keys' entry.
const char* const Placeholder =
    ".\\\" The render-option keys: filled in from the game's table by guppex-manual.";

// The controls entry of every render-option key: their names, then what each changes, in order.
std::string RenderOptionEntry() {
  std::string names = RenderOptionKeyNames(", ");
  std::string actions;
  for (size_t i = 0; i < RenderOptionKeyCount; ++i)
    actions += std::string(i > 0 ? ", " : "") + RenderOptionKeys[i].name;
  return ".TP\n.B " + names + "\nRender options: " + actions + ".\n";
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
  bool filled = false;
  for (std::string line; std::getline(in, line);) {
    if (line == Placeholder) {
      page << RenderOptionEntry();
      filled = true;
    } else {
      page << line << "\n";
    }
  }
  if (!filled) {
    std::cerr << "guppex-manual: " << argv[1] << " has no line " << Placeholder << "\n";
    return 1;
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
