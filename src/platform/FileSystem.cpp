// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::string NativePath(const std::string& path) {
  std::string native = path;
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

namespace {

// The kind of a file that is not a regular one, from the type bits of its mode.
const char* TypeName(int typeBits) {
  switch (typeBits) {
    case S_IFIFO: return "a FIFO";
    case S_IFDIR: return "a folder";
    case S_IFCHR: return "a character device";
    case S_IFBLK: return "a block device";
    case S_IFSOCK: return "a socket";
    default: return "something else";
  }
}

std::string MiBText(std::uint64_t bytes) {
  if (bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

OpenedFile Refused(FileRead result, int error, const FileLimit& limit) {
  OpenedFile refused;
  refused.result = result;
  refused.error = error;
  refused.reason = FileReadReason(result, error, limit);
  return refused;
}

}  // namespace

std::string FileReadReason(FileRead result, int error, const FileLimit& limit) {
  switch (result) {
    case FileRead::Done: return "";
    case FileRead::NotOpened:
    case FileRead::NotRead: return std::strerror(error);
    case FileRead::NotRegular:
      return std::string("it is ") + TypeName(error) + ", not a regular file";
    case FileRead::TooLarge:
      return "it is larger than " + MiBText(limit.bytes) + ", the most " + limit.kind +
             " may be";
  }
  return "";
}

OpenedFile OpenRegularFile(const std::string& path, const FileLimit& limit) {
  // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer; the
  // flag is cleared again once the file is known to be a regular one.
  const int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return Refused(FileRead::NotOpened, errno, limit);
  struct stat status;
  if (fstat(fd, &status) != 0) {
    const int error = errno;
    ::close(fd);
    return Refused(FileRead::NotRead, error, limit);
  }
  if (!S_ISREG(status.st_mode)) {
    ::close(fd);
    return Refused(FileRead::NotRegular, static_cast<int>(status.st_mode & S_IFMT), limit);
  }
  const auto size = static_cast<std::uint64_t>(std::max<off_t>(status.st_size, 0));
  if (size > limit.bytes) {
    ::close(fd);
    return Refused(FileRead::TooLarge, 0, limit);
  }
  const int flags = fcntl(fd, F_GETFL);
  std::FILE* file = flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0
                        ? nullptr
                        : fdopen(fd, "rb");
  if (!file) {
    const int error = errno;
    ::close(fd);
    return Refused(FileRead::NotOpened, error, limit);
  }
  OpenedFile opened;
  opened.file.reset(file);
  opened.result = FileRead::Done;
  opened.size = size;
  return opened;
}

namespace {

// Reads the rest of file onto the end of bytes, but no more than limit + 1 bytes in all: as many
// bytes as the system said the file holds straight into place, then on in chunks to the end, for
// a file that grew meanwhile. False when the file turned out larger than limit.
template <class Bytes>
bool ReadToEnd(std::FILE* file, std::uint64_t reported, std::uint64_t limit, Bytes& bytes) {
  if (reported > 0) {
    bytes.resize(static_cast<std::size_t>(reported));
    const std::size_t got = std::fread(&bytes[0], 1, bytes.size(), file);
    bytes.resize(got);
    if (got < reported) return true;
  }
  typename Bytes::value_type chunk[64 * 1024];
  while (bytes.size() <= limit) {
    const std::uint64_t room = limit + 1 - bytes.size();
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(room, sizeof chunk));
    const std::size_t got = std::fread(chunk, 1, want, file);
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  return bytes.size() <= limit;
}

template <class Bytes>
FileRead ReadInto(const std::string& path, const FileLimit& limit, Bytes& bytes, int& error,
                  std::string& reason) {
  bytes.clear();
  OpenedFile opened = OpenRegularFile(path, limit);
  FileRead result = opened.result;
  error = opened.error;
  if (result == FileRead::Done) {
    errno = 0;
    if (!ReadToEnd(opened.file.get(), opened.size, limit.bytes, bytes)) {
      result = FileRead::TooLarge;
    } else if (std::ferror(opened.file.get())) {
      result = FileRead::NotRead;
      error = errno;
    }
  }
  if (result != FileRead::Done) bytes.clear();
  reason = FileReadReason(result, error, limit);
  return result;
}

}  // namespace

WholeFile ReadWholeFile(const std::string& path, const FileLimit& limit) {
  WholeFile whole;
  whole.result = ReadInto(path, limit, whole.bytes, whole.error, whole.reason);
  return whole;
}

FileRead ReadWholeFile(const std::string& path, ByteBuffer& bytes, int& error,
                       const FileLimit& limit, std::string* reason) {
  std::string words;
  const FileRead result = ReadInto(path, limit, bytes, error, words);
  if (reason) *reason = std::move(words);
  return result;
}

std::string ProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.parent_path().string();
}

}  // namespace platform
