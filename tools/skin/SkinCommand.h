// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// guppex-skin's command line, run in-process by main and by the tests.

#include <ostream>
#include <string>
#include <vector>

namespace skin {

// guppex-skin PICTURE OUT.dds [options]: 0 when the skin was written, 1 when the picture was
// refused or the file could not be written (the reason on err), 2 for a wrong command line.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace skin
