// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "platform/KeptFile.h"

#include "platform/CalendarTime.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// A kept file larger than this is not the game's: it is not read into memory.
constexpr off_t kMaxKeptFileBytes = 1 << 20;
// How long a change waits for another game to let go of the lock, and how often it looks.
constexpr int kLockWaitMs = 5000;
constexpr int kLockPollMs = 2;

WriteStepHook& Hook() {
  static WriteStepHook hook;
  return hook;
}

int Reached(WriteStep step) {
  const WriteStepHook& hook = Hook();
  return hook ? hook(step) : 0;
}

std::string Reason(int error) { return std::strerror(error); }

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

// The home folder: $HOME when absolute, else the password database's; empty when neither.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (IsAbsolute(home)) return home;
  std::vector<char> buffer(16384);
  passwd entry;
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      IsAbsolute(found->pw_dir))
    return found->pw_dir;
  return "";
}

// Makes path and the folders above it that are missing, each private to the player (the XDG
// rules ask 0700 for the base folders). 0 or the errno of the first that could not be made.
int MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    if (slash == std::string::npos) break;
  }
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return errno;
  return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}

// Closes a descriptor when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now; 0 or the errno of close.
  int Close() {
    const int result = fd_ >= 0 && close(fd_) != 0 ? errno : 0;
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// Reads the whole file at path. Done with the bytes, none for a file that does not exist, or
// none with error set for one that cannot be read.
std::optional<std::string> ReadBytes(const std::string& path, std::string& error) {
  error.clear();
  Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) {
    // A path through a file instead of a folder holds no file either.
    if (errno != ENOENT && errno != ENOTDIR) error = Reason(errno);
    return std::nullopt;
  }
  struct stat status;
  if (fstat(file.get(), &status) != 0) {
    error = Reason(errno);
    return std::nullopt;
  }
  if (!S_ISREG(status.st_mode)) {
    error = "not a regular file";
    return std::nullopt;
  }
  if (status.st_size > kMaxKeptFileBytes) {
    error = "larger than " + std::to_string(kMaxKeptFileBytes >> 20) + " MB";
    return std::nullopt;
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = Reason(errno);
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
    if (bytes.size() > static_cast<size_t>(kMaxKeptFileBytes)) {
      error = "larger than " + std::to_string(kMaxKeptFileBytes >> 20) + " MB";
      return std::nullopt;
    }
  }
  return bytes;
}

// Writes all of bytes to fd; 0 or the errno.
int WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t put = write(fd, bytes, size);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    bytes += put;
    size -= static_cast<size_t>(put);
  }
  return 0;
}

bool Exists(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

// path.bad-<local date and time>, with -2, -3, ... when that name is taken already.
std::string AsideName(const std::string& path) {
  const std::time_t now = static_cast<std::time_t>(CalendarSeconds());
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path + ".bad-" + stamp;
  std::string name = base;
  for (int n = 2; Exists(name); ++n) name = base + "-" + std::to_string(n);
  return name;
}

// Removes the temporary files of name in folder that a writer killed before its rename left.
void RemoveLeftTemporaries(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  const std::string prefix = name + ".tmp-";
  while (const dirent* entry = readdir(dir)) {
    if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0)
      unlink((folder + "/" + entry->d_name).c_str());
  }
  closedir(dir);
}

// Takes the lock on lockPath, waiting up to kLockWaitMs; the open descriptor, or -1 with error.
int TakeLock(const std::string& lockPath, std::string& error) {
  const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = Reason(errno);
    return -1;
  }
  for (int waited = 0;; waited += kLockPollMs) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    if (errno != EWOULDBLOCK && errno != EINTR) {
      error = Reason(errno);
      break;
    }
    if (waited >= kLockWaitMs) {
      error = "another program holds its lock";
      break;
    }
    usleep(kLockPollMs * 1000);
  }
  close(fd);
  return -1;
}

// Writes content to a new temporary file beside path, flushes it and renames it over path,
// then flushes the folder. An empty text when done; else why, with the temporary file gone.
std::string Replace(const std::string& folder, const std::string& path,
                    const std::string& content) {
  const std::string temporary = path + ".tmp-" + std::to_string(getpid());
  Descriptor file(open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (file.get() < 0) return Reason(errno);
  const auto failed = [&](int error) {
    file.Close();
    unlink(temporary.c_str());
    return Reason(error);
  };
  int error = Reached(WriteStep::TempCreated);
  const size_t half = content.size() / 2;
  if (!error) error = WriteAll(file.get(), content.data(), half);
  if (!error) error = Reached(WriteStep::HalfWritten);
  if (!error) error = WriteAll(file.get(), content.data() + half, content.size() - half);
  if (!error) error = Reached(WriteStep::Written);
  if (!error && fsync(file.get()) != 0) error = errno;
  if (!error) error = Reached(WriteStep::Synced);
  if (!error) error = file.Close();
  if (error) return failed(error);
  if (rename(temporary.c_str(), path.c_str()) != 0) return failed(errno);
  Reached(WriteStep::Renamed);
  // The rename is in place; a folder that cannot be flushed leaves it to the system's own time.
  Descriptor dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) fsync(dir.get());
  Reached(WriteStep::FolderSynced);
  return "";
}

}  // namespace

std::string XdgBaseFolder(XdgFolder which) {
  const char* variable = std::getenv(which == XdgFolder::Data ? "XDG_DATA_HOME" : "XDG_CONFIG_HOME");
  if (IsAbsolute(variable)) return variable;
  const std::string home = HomeFolder();
  if (home.empty()) return "";
  return home + (which == XdgFolder::Data ? "/.local/share" : "/.config");
}

std::string NameFromAccount(const std::string& gecos, const std::string& login) {
  std::string name = gecos.substr(0, gecos.find(','));
  const size_t first = name.find_first_not_of(" \t");
  name = first == std::string::npos ? "" : name.substr(first, name.find_last_not_of(" \t") + 1 - first);
  if (!name.empty()) return name;
  if (!login.empty()) return login;
  return "Player";
}

std::string AccountName() {
  std::vector<char> buffer(16384);
  passwd entry;
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
    return NameFromAccount(found->pw_gecos ? found->pw_gecos : "",
                           found->pw_name ? found->pw_name : "");
  const char* login = std::getenv("LOGNAME");
  return NameFromAccount("", login ? login : "");
}

void SetWriteStepHook(WriteStepHook hook) { Hook() = std::move(hook); }

KeptFile::KeptFile(const std::string& baseFolder, const std::string& name) : name_(name) {
  if (baseFolder.empty()) return;
  folder_ = baseFolder + "/guppex";
  path_ = folder_ + "/" + name;
}

std::optional<std::string> KeptFile::Read(std::string* problem) const {
  if (problem) problem->clear();
  if (!Usable()) return std::nullopt;
  std::string error;
  std::optional<std::string> bytes = ReadBytes(path_, error);
  if (!error.empty() && problem) *problem = path_ + " cannot be read: " + error;
  return bytes;
}

KeptFileResult KeptFile::Change(
    const std::function<KeptFileChange(const std::optional<std::string>& current)>& change) const {
  KeptFileResult result;
  if (!Usable()) {
    result.problem = name_ + ": no home folder is known (neither HOME nor an XDG folder is set)";
    return result;
  }
  if (const int error = MakeFolders(folder_)) {
    result.problem = "cannot make " + folder_ + ": " + Reason(error);
    return result;
  }
  std::string error;
  const Descriptor lock(TakeLock(path_ + ".lock", error));
  if (lock.get() < 0) {
    result.problem = "cannot lock " + path_ + ".lock: " + error;
    return result;
  }
  if (const int failure = Reached(WriteStep::LockTaken)) {
    result.problem = "cannot lock " + path_ + ".lock: " + Reason(failure);
    return result;
  }
  RemoveLeftTemporaries(folder_, name_);

  const std::optional<std::string> current = ReadBytes(path_, error);
  const std::string unreadable = error;
  const KeptFileChange next = change(current);
  if (!unreadable.empty() || next.moveAsideFirst) {
    const std::string aside = AsideName(path_);
    if (rename(path_.c_str(), aside.c_str()) != 0) {
      result.problem = "cannot move " + path_ + " aside: " + Reason(errno);
      return result;
    }
    const std::string why = unreadable.empty() ? next.why : "cannot be read: " + unreadable;
    std::fprintf(stderr, "guppex: %s %s; the old file is kept as %s\n", path_.c_str(),
                 why.c_str(), aside.c_str());
  }
  const std::string failure = Replace(folder_, path_, next.content);
  if (!failure.empty()) {
    result.problem = "cannot write " + path_ + ": " + failure;
    return result;
  }
  result.written = true;
  return result;
}

}  // namespace platform
