#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>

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

template <class Bytes>
FileRead ReadInto(const std::string& path, Bytes& bytes, int& error) {
  bytes.clear();
  errno = 0;
  const std::unique_ptr<std::FILE, FileCloser> file(OpenFile(path, "rb"));
  if (!file) {
    error = errno;
    return FileRead::NotOpened;
  }
  char chunk[64 * 1024];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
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

FileRead ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, int& error) {
  return ReadInto(path, bytes, error);
}

std::string ProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.parent_path().string();
}

}  // namespace platform
