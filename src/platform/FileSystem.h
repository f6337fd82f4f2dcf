#pragma once
// The one place that turns the game's paths into paths the system opens. Data files name
// folders with "\" as well as "/"; caches key on the path as written, and only opening a file
// maps "\" to "/".

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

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

// An allocator that leaves the elements a container grows by as they are, unless it is given
// a value for them: a buffer that a read fills whole is not cleared first.
template <class T>
struct UnclearedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnclearedAllocator<U>;
  };
  UnclearedAllocator() = default;
  template <class U>
  UnclearedAllocator(const UnclearedAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* at) noexcept(std::is_nothrow_default_constructible<U>::value) {
    ::new (static_cast<void*>(at)) U;
  }
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};

// The bytes of a binary file as they were read.
using ByteBuffer = std::vector<uint8_t, UnclearedAllocator<uint8_t>>;

// The same into bytes, for binary formats that keep the bytes as they are read: bytes holds the
// whole file when done and is empty otherwise; error receives errno of a failure, else 0.
FileRead ReadWholeFile(const std::string& path, ByteBuffer& bytes, int& error);

// The folder that holds the running program; empty when the system does not say.
std::string ProgramFolder();

}  // namespace platform
