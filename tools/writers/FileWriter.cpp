// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "FileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace writers {

// Puts bytes on disk in two ways: WriteBytes writes straight over the target, while ReplaceFile
// fills a neighbouring file and renames it into place. WriteBytes does not report a failed folder
// creation itself; it shows when the stream cannot open. In ReplaceFile a failed system call ends
// in Fail, which removes the temporary file and words the reason from errno.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::error_code error;
  const std::filesystem::path target(path);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

namespace {

bool Fail(const std::string& what, const std::string& temp, int fd, std::string* why) {
  // Saved first, since close and unlink may change errno.
  const int error = errno;
  if (fd >= 0) close(fd);
  if (!temp.empty()) unlink(temp.c_str());
  *why = what + ": " + std::strerror(error);
  return false;
}

}  // namespace

bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* why,
                 const WrittenFileCheck& check) {
  // Being in the same folder keeps the rename within one file system.
  const std::string temp = path + ".tmp-" + std::to_string(getpid());
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail("cannot create " + temp, "", -1, why);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    // Interrupted before a byte was written: done is unchanged and the same range is tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return Fail("cannot write " + temp, temp, fd, why);
    done += static_cast<size_t>(written);
  }
  if (fsync(fd) != 0) return Fail("cannot flush " + temp, temp, fd, why);
  // Fail gets -1 here, as a descriptor must not be closed twice.
  if (close(fd) != 0) return Fail("cannot close " + temp, temp, -1, why);
  if (check && !check(temp, why)) {
    unlink(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    return Fail("cannot rename " + temp + " to " + path, temp, -1, why);
  }
  return true;
}

}  // namespace writers
