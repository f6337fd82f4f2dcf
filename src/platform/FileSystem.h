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

// How reading a whole file went.
enum class FileRead { Done, NotOpened, NotRead };

// A file read whole into memory, or why it could not be.
struct WholeFile {
  FileRead result = FileRead::NotOpened;
  int error = 0;      // errno of the failure; 0 when done
  std::string bytes;  // every byte of the file when done; empty otherwise
};

// The one reader of whole files: opens path through OpenFile, reads it to its end and closes it.
WholeFile ReadWholeFile(const std::string& path);

// The folder that holds the running program; empty when the system does not say.
std::string ProgramFolder();

}  // namespace platform
