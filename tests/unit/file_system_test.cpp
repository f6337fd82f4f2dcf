// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The one reader of the game's files: only regular files are read, never more than the kind's
// limit, and a refusal says why. Each row names a file and the limit it is read with.
#include "platform/FileSystem.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Feeds the file reader ordinary files, pipes, folders, devices and links, and checks the result,
// the reason and the byte count of each read. The table test passes each path through both forms
// of ReadWholeFile, which must agree. The last test covers OpenRegularFile, which hands over an
// open file instead of its contents. The limit of 16 bytes keeps the files at the boundary small.
constexpr platform::FileLimit kTiny{"a tiny file", 16};

struct ReadCase {
  const char* name;
  // A function rather than a path, because the folder it writes into is made anew for each row.
  std::function<std::string(const testsupport::TempDir&)> file;  // the path to read
  platform::FileLimit limit;
  platform::FileRead result;
  std::string reason;  // the whole reason, or (ending in "...") its start
  size_t bytes;        // how many bytes a Done read holds
};

// Opening a FIFO for reading normally waits until somebody writes to it. Nobody does here, so a
// reader that simply opened it would hang the test instead of failing it.
std::string Fifo(const testsupport::TempDir& dir) {
  const std::string path = (dir.path() / "pipe").string();
  EXPECT_EQ(mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
  return path;
}

// The target need not exist: the link is made all the same, which gives the dangling case.
std::string LinkTo(const testsupport::TempDir& dir, const char* target) {
  const fs::path link = dir.path() / "link";
  fs::create_symlink(target, link);
  return link.string();
}

TEST(FileSystem, ReadsOnlyRegularFilesWithinTheirLimit) {
  using platform::FileRead;
  // The limit is inclusive: 16 bytes are read, 17 are refused, and a refused read leaves no bytes.
  // The two devices would deliver bytes without end, so they have to be refused by their kind and
  // not by reading up to the limit.
  const std::vector<ReadCase> cases = {
      {"regular", [](const auto& d) { return d.Write("a.xml", "<fish/>"); },
       platform::kXmlFileLimit, FileRead::Done, "", 7},
      {"empty", [](const auto& d) { return d.Write("a.xml", ""); }, platform::kXmlFileLimit,
       FileRead::Done, "", 0},
      {"exactly the limit", [](const auto& d) { return d.Write("a", std::string(16, 'x')); },
       kTiny, FileRead::Done, "", 16},
      {"a byte above the limit", [](const auto& d) { return d.Write("a", std::string(17, 'x')); },
       kTiny, FileRead::TooLarge, "it is larger than 16 bytes, the most a tiny file may be", 0},
      {"far above the limit", [](const auto& d) { return d.Write("a", std::string(9000, 'x')); },
       kTiny, FileRead::TooLarge, "it is larger than 16 bytes, the most a tiny file may be", 0},
      // /proc files say they hold nothing and then deliver bytes: like a file that grows while
      // it is read, only what is read counts.
      {"growing past the limit", [](const auto&) { return std::string("/proc/self/maps"); },
       kTiny, FileRead::TooLarge, "it is larger than 16 bytes...", 0},
      {"a FIFO", Fifo, platform::kXmlFileLimit, FileRead::NotRegular,
       "it is a FIFO, not a regular file", 0},
      {"a folder", [](const auto& d) { return d.path().string(); }, platform::kXmlFileLimit,
       FileRead::NotRegular, "it is a folder, not a regular file", 0},
      {"a link to /dev/zero", [](const auto& d) { return LinkTo(d, "/dev/zero"); },
       platform::kModelFileLimit, FileRead::NotRegular,
       "it is a character device, not a regular file", 0},
      {"/dev/urandom", [](const auto&) { return std::string("/dev/urandom"); },
       platform::kSkinFileLimit, FileRead::NotRegular,
       "it is a character device, not a regular file", 0},
      {"missing", [](const auto& d) { return (d.path() / "nothing.xml").string(); },
       platform::kXmlFileLimit, FileRead::NotOpened, "No such file or directory", 0},
      {"a dangling link", [](const auto& d) { return LinkTo(d, "/nowhere/at/all"); },
       platform::kXmlFileLimit, FileRead::NotOpened, "No such file or directory", 0},
      {"written with backslashes",
       [](const auto& d) {
         // Written with a slash and asked for with a backslash. On Linux a backslash is an
         // ordinary character in a name, so the read can only succeed if the reader turns it into
         // a separator.
         d.Write("Models/a.xml", "<fish/>");
         return (d.path() / "Models\\a.xml").string();
       },
       platform::kXmlFileLimit, FileRead::Done, "", 7},
  };
  for (const ReadCase& row : cases) {
    SCOPED_TRACE(row.name);
    // A folder for each row, since rows reuse the names "a", "a.xml" and "link", and making a link
    // where one exists would throw.
    const testsupport::TempDir dir;
    const std::string path = row.file(dir);
    const platform::WholeFile text = platform::ReadWholeFile(path, row.limit);
    platform::ByteBuffer bytes;
    // Starts at a value other than 0, so that the check for 0 after a good read shows that the
    // call has set it.
    int error = -1;
    std::string reason;
    const FileRead binary = platform::ReadWholeFile(path, bytes, error, row.limit, &reason);
    EXPECT_EQ(text.result, row.result);
    EXPECT_EQ(binary, row.result);
    // Without "..." find returns npos and substr keeps the whole reason, so the exact comparison
    // below applies. With it, only the part before the dots has to open the message.
    const std::string start = row.reason.substr(0, row.reason.find("..."));
    EXPECT_EQ(text.reason.rfind(start, 0), 0u) << text.reason;
    // Rows that succeed have an empty reason, and an empty start fits any text; it is this
    // comparison that makes them demand an empty message.
    if (start == row.reason) {
      EXPECT_EQ(text.reason, row.reason);
    }
    EXPECT_EQ(reason, text.reason);
    EXPECT_EQ(text.bytes.size(), row.bytes);
    EXPECT_EQ(bytes.size(), row.bytes);
    if (row.result == FileRead::Done) {
      EXPECT_EQ(error, 0);
    }
  }
}

TEST(FileSystem, OpensARegularFileForStreamingAndRefusesTheRest) {
  const testsupport::TempDir dir;
  const std::string music = dir.Write("music.ogg", "OggS and more");
  platform::OpenedFile opened = platform::OpenRegularFile(music, platform::kMusicFileLimit);
  ASSERT_EQ(opened.result, platform::FileRead::Done) << opened.reason;
  ASSERT_TRUE(opened.file);
  // "OggS and more" is 13 bytes long.
  EXPECT_EQ(opened.size, 13u);
  char head[4];
  // Getting the first four bytes also shows that the file is handed over at its beginning, even if
  // the opening looked into it.
  ASSERT_EQ(std::fread(head, 1, 4, opened.file.get()), 4u);
  EXPECT_EQ(std::string(head, 4), "OggS");

  const platform::OpenedFile pipe = platform::OpenRegularFile(Fifo(dir), platform::kMusicFileLimit);
  EXPECT_EQ(pipe.result, platform::FileRead::NotRegular);
  EXPECT_FALSE(pipe.file);
  EXPECT_EQ(pipe.reason, "it is a FIFO, not a regular file");

  // The same 13-byte file with a limit one byte lower: the size alone decides, and no open file
  // comes back.
  const platform::OpenedFile large = platform::OpenRegularFile(music, {"a short tune", 12});
  EXPECT_EQ(large.result, platform::FileRead::TooLarge);
  EXPECT_FALSE(large.file);
  EXPECT_EQ(large.reason, "it is larger than 12 bytes, the most a short tune may be");
}

}  // namespace
