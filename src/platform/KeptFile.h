// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The files the game keeps between runs (the score table, later the settings), in the player's
// XDG folders: where they live, and the file mechanics that never lose one. A file is replaced
// whole: the new bytes go to a temporary file in the same folder, are flushed to the disk, and
// the temporary file is renamed over the old one, then the folder is flushed, so that a crash or
// a kill at any moment leaves either the old file or the new one. Read-change-write runs under
// an advisory lock on a lock file beside it, so two games running at once both keep their
// changes. A file that cannot be used is moved aside, never overwritten.

#include <functional>
#include <optional>
#include <string>

namespace platform {

// The XDG base folders the game keeps files in.
enum class XdgFolder { Data, Config };

// The folder: $XDG_DATA_HOME or $XDG_CONFIG_HOME when the variable holds an absolute path (a
// relative one is ignored, as the XDG base directory rules say), else ~/.local/share or
// ~/.config under $HOME (or the password database's home). Empty when no home is known.
std::string XdgBaseFolder(XdgFolder which);

// The player's name as the system knows it: the account's full name from the password
// database (the gecos field up to its first comma), else the login name; "Player" when the
// account has neither.
std::string AccountName();
// The same from the two fields, for tests: gecos up to its first comma, trimmed, else login.
std::string NameFromAccount(const std::string& gecos, const std::string& login);

// The steps of replacing a kept file, in order. A test hook is called as each one is reached.
enum class WriteStep {
  LockTaken,      // the lock is held, nothing read yet
  TempCreated,    // the temporary file exists, empty
  HalfWritten,    // half of the new bytes are in the temporary file
  Written,        // all of them
  Synced,         // the temporary file is on the disk
  Renamed,        // the new file has taken the old one's name
  FolderSynced,   // the folder's entry is on the disk; the lock is still held
};

// Called at each step with the step. Before Renamed, a nonzero return is taken as that errno
// failing the step (a full disk, say); from Renamed on it is ignored, the new file being in
// place. Tests only; none by default.
using WriteStepHook = std::function<int(WriteStep)>;
void SetWriteStepHook(WriteStepHook hook);

// How a change to a kept file went.
struct KeptFileResult {
  bool written = false;  // the new content is in place
  std::string problem;   // why not, in one line naming the file; empty when written
};

// What a change makes of the current content.
struct KeptFileChange {
  std::string content;         // the new content of the file
  bool moveAsideFirst = false;  // the old file holds something the new one drops: keep it aside
  std::string why;              // for moveAsideFirst, said on stderr with the file's new name
};

class KeptFile {
 public:
  // name inside folder/guppex, for instance XdgBaseFolder(XdgFolder::Data) and "scores.xml".
  // An empty base folder gives a file that can be neither read nor written.
  KeptFile(const std::string& baseFolder, const std::string& name);

  const std::string& path() const { return path_; }
  const std::string& folder() const { return folder_; }
  bool Usable() const { return !folder_.empty(); }

  // The file's bytes, none when it does not exist; problem names the file and the reason when
  // it exists but cannot be read (then none too). Takes no lock: the file is only ever
  // replaced whole, so a reader sees the old or the new content.
  std::optional<std::string> Read(std::string* problem) const;

  // Under the lock (waited for up to a few seconds): reads the file, hands its content (none
  // when there is none, or when it could not be read) to change, and writes what change
  // returns in its place. A file that exists but cannot be read, or that change asks to be
  // kept, is first renamed to NAME.bad-<date and time> and stderr says so. Temporary files left
  // by a writer that was killed are removed.
  KeptFileResult Change(
      const std::function<KeptFileChange(const std::optional<std::string>& current)>& change) const;

 private:
  std::string folder_;  // .../guppex; empty when no base folder is known
  std::string name_;
  std::string path_;
};

}  // namespace platform
