#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>

#include <sys/stat.h>

namespace platform {

std::string NativePath(const std::string& path) {
  std::string native = path;
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
  return std::fopen(NativePath(path).c_str(), mode);
}

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The size of a regular file as the system reports it; 0 for anything else (a pipe, a device).
std::size_t ReportedSize(std::FILE* file) {
  struct stat status;
  if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0)
    return 0;
  return static_cast<std::size_t>(status.st_size);
}

// Reads the rest of file onto the end of bytes: as many bytes as the system says the file holds
// straight into place, then on in chunks to the end, for a file that grew meanwhile or whose
// size is not known.
template <class Bytes>
void ReadToEnd(std::FILE* file, Bytes& bytes) {
  if (const std::size_t reported = ReportedSize(file)) {
    bytes.resize(reported);
    const std::size_t got = std::fread(&bytes[0], 1, reported, file);
    bytes.resize(got);
    if (got < reported) return;
  }
  typename Bytes::value_type chunk[64 * 1024];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
}

template <class Bytes>
FileRead ReadInto(const std::string& path, Bytes& bytes, int& error) {
  bytes.clear();
  errno = 0;
  const std::unique_ptr<std::FILE, FileCloser> file(OpenFile(path, "rb"));
  if (!file) {
    error = errno;
    return FileRead::NotOpened;
  }
  ReadToEnd(file.get(), bytes);
  if (std::ferror(file.get())) {
    error = errno;
    bytes.clear();
    return FileRead::NotRead;
  }
  error = 0;
  return FileRead::Done;
}

}  // namespace

WholeFile ReadWholeFile(const std::string& path) {
  WholeFile whole;
  whole.result = ReadInto(path, whole.bytes, whole.error);
  return whole;
}

FileRead ReadWholeFile(const std::string& path, ByteBuffer& bytes, int& error) {
  return ReadInto(path, bytes, error);
}

std::string ProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.parent_path().string();
}

}  // namespace platform
