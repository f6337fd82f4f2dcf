#pragma once
// The one place that turns the game's paths into paths the system opens. Data files name
// folders with "\" as well as "/"; caches key on the path as written, and only opening a file
// maps "\" to "/".

#include <cstdio>
#include <string>

namespace platform {

// The path with every "\" replaced by "/".
std::string NativePath(const std::string& path);

// fopen of NativePath(path); null when the file cannot be opened.
std::FILE* OpenFile(const std::string& path, const char* mode);

}  // namespace platform
