// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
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

// The most bytes the game takes from one file of each kind, checked before a byte is read. A
// file above its limit is refused: no real one comes near it (each is many times the largest of
// its kind the data generator makes), and a link to /dev/zero or an ever-growing file can never
// make the game swallow the machine's memory.
struct FileLimit {
  const char* kind;     // what the file is, for the refusal: "an XML file"
  std::uint64_t bytes;  // the largest size taken
};

inline constexpr std::uint64_t kMiB = 1024 * 1024;
// game.config and fish files (ours are below 3 KiB).
inline constexpr FileLimit kXmlFileLimit{"an XML file", 4 * kMiB};
// GPXF and MD2 models (ours are below 256 KiB).
inline constexpr FileLimit kModelFileLimit{"a model", 64 * kMiB};
// DDS skins (ours are below 88 KiB; a 4096 x 4096 DXT5 skin with its mip chain is 21 MiB).
inline constexpr FileLimit kSkinFileLimit{"a DDS skin", 64 * kMiB};
// Intro, screen, HUD, sand and caustic pictures (ours are below 410 KiB; an uncompressed
// 8192 x 8192 RGBA picture is 256 MiB).
inline constexpr FileLimit kPictureFileLimit{"a picture", 256 * kMiB};
// The two GLSL programs (ours are below 3 KiB).
inline constexpr FileLimit kShaderFileLimit{"a shader", 1 * kMiB};
// The bite and scream effects, decoded whole (ours are below 60 KiB; six minutes of 16-bit
// stereo at 44.1 kHz is 60 MiB).
inline constexpr FileLimit kSoundFileLimit{"a sound", 64 * kMiB};
// A level's music, streamed as it plays (ours are below 1.1 MiB of Ogg Vorbis).
inline constexpr FileLimit kMusicFileLimit{"a music file", 256 * kMiB};
// Any other file the game reads whole: the largest of the limits above.
inline constexpr FileLimit kAnyFileLimit{"a file", 256 * kMiB};

// How opening or reading a file went.
enum class FileRead {
  Done,
  NotOpened,   // the system refused to open it (error holds errno)
  NotRegular,  // a FIFO, a folder, a device or a socket: never read, so nothing can block
  TooLarge,    // above the kind's limit, or grew beyond it while read
  NotRead,     // a read failed (error holds errno)
};

// Why a file was not opened or read, in words that follow the file's name: "it is a FIFO, not
// a regular file", "No such file or directory"; empty for Done.
std::string FileReadReason(FileRead result, int error, const FileLimit& limit);

// A file opened for reading, checked to be a regular file within its limit.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
struct OpenedFile {
  std::unique_ptr<std::FILE, FileCloser> file;  // null unless result is Done
  FileRead result = FileRead::NotOpened;
  int error = 0;            // errno of a system failure; for NotRegular, the file's type bits
  std::string reason;       // FileReadReason of the above
  std::uint64_t size = 0;   // the size the system reported at opening
};

// Opens NativePath(path) for reading without blocking (a FIFO's open would wait for a writer),
// and keeps it only when it is a regular file of at most limit.bytes.
OpenedFile OpenRegularFile(const std::string& path, const FileLimit& limit);

// A file read whole into memory, or why it could not be.
struct WholeFile {
  FileRead result = FileRead::NotOpened;
  int error = 0;       // errno of the failure; 0 when done
  std::string reason;  // FileReadReason of the failure; empty when done
  std::string bytes;   // every byte of the file when done; empty otherwise
};

// The one reader of whole files: opens path through OpenRegularFile, reads it to its end but
// never more than limit.bytes (a file that grows past it while read is refused), and closes it.
WholeFile ReadWholeFile(const std::string& path, const FileLimit& limit = kAnyFileLimit);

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
// whole file when done and is empty otherwise; error receives errno of a failure, else 0, and
// reason (when given) the failure's words.
FileRead ReadWholeFile(const std::string& path, ByteBuffer& bytes, int& error,
                       const FileLimit& limit = kAnyFileLimit, std::string* reason = nullptr);

// The folder that holds the running program; empty when the system does not say.
std::string ProgramFolder();

}  // namespace platform
