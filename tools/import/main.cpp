// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include <iostream>

#include "ImportCommand.h"

int main(int argc, char** argv) {
  return modelimport::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
