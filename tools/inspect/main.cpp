/*
 * Passes the arguments after the program name to Run and exits with its result.
 */
#include "Inspector.h"

#include <iostream>

int main(int argc, char** argv) {
  return inspect::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
