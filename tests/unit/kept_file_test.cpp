// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The files the game keeps: where they are, and that the score table in its file survives a
// broken file, a folder that cannot be written, a full disk, a kill at every step of a write and
// two games writing at once.
#include "config/ScoreTable.h"
#include "platform/CalendarTime.h"
#include "platform/KeptFile.h"

#include "support/PrivateHome.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::KeptFile;
using platform::WriteStep;

constexpr int64_t kMay2024 = 1714586649;

// Sets or clears an environment variable for the scope, then puts the old value back.
class Variable {
 public:
  Variable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~Variable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(XdgFolders, AnAbsoluteVariableWinsAndARelativeOneIsIgnored) {
  const Variable home("HOME", "/home/ann");
  struct Case {
    const char* data;    // XDG_DATA_HOME; null: unset
    const char* config;  // XDG_CONFIG_HOME
    const char* dataFolder;
    const char* configFolder;
  } cases[] = {
      {"/var/games/ann", "/etc/ann", "/var/games/ann", "/etc/ann"},
      {nullptr, nullptr, "/home/ann/.local/share", "/home/ann/.config"},
      {"", "", "/home/ann/.local/share", "/home/ann/.config"},
      {"relative/share", "./conf", "/home/ann/.local/share", "/home/ann/.config"},
  };
  for (const Case& test : cases) {
    const Variable data("XDG_DATA_HOME", test.data);
    const Variable config("XDG_CONFIG_HOME", test.config);
    EXPECT_EQ(platform::XdgBaseFolder(platform::XdgFolder::Data), test.dataFolder);
    EXPECT_EQ(platform::XdgBaseFolder(platform::XdgFolder::Config), test.configFolder);
  }
  const KeptFile scores(platform::XdgBaseFolder(platform::XdgFolder::Data), "scores.xml");
  EXPECT_EQ(scores.path(), testsupport::PrivateDataHome() + "/guppex/scores.xml")
      << "every test has private XDG folders";
}

TEST(XdgFolders, ThePlayersNameIsTheFullNameElseTheLogin) {
  EXPECT_EQ(platform::NameFromAccount("Ann Lee,Room 4,555-1234,,", "ann"), "Ann Lee");
  EXPECT_EQ(platform::NameFromAccount("  Zo\xC3\xAB  ", "zoe"), "Zo\xC3\xAB");
  EXPECT_EQ(platform::NameFromAccount(",Room 4", "ann"), "ann");
  EXPECT_EQ(platform::NameFromAccount("", "ann"), "ann");
  EXPECT_EQ(platform::NameFromAccount("", ""), "Player");
  EXPECT_FALSE(platform::AccountName().empty());
}

ScoreEntry Entry(int64_t score, const std::string& name = "Ann") {
  return {score, 3, false, kMay2024, name};
}

std::string Read(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<int64_t> Scores(const ScoreTable& table) {
  std::vector<int64_t> scores;
  for (const ScoreEntry& entry : table.entries) scores.push_back(entry.score);
  return scores;
}

// A store in a folder of its own; the hook is cleared whatever a test set.
class ScoreStoreTest : public ::testing::Test {
 protected:
  ~ScoreStoreTest() override {
    platform::SetWriteStepHook(nullptr);
    platform::FixCalendarSeconds(std::nullopt);
  }

  fs::path Folder() const { return base_.path() / "guppex"; }
  fs::path File() const { return Folder() / "scores.xml"; }
  // The files in the store's folder other than the table and its lock.
  std::vector<std::string> Others() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder())) {
      const std::string name = entry.path().filename().string();
      if (name != "scores.xml" && name != "scores.xml.lock") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // The scores in the file, which must read without a problem.
  std::vector<int64_t> FileScores() const {
    const ScoreFileRead read = ParseScoreTable(Read(File()));
    EXPECT_EQ(read.problem, "");
    return Scores(read.table);
  }
  // A table of the scores in the file.
  void Keep(const std::vector<int64_t>& scores) const {
    ScoreTable table;
    for (const int64_t score : scores) AddScore(table, Entry(score));
    base_.Write("guppex/scores.xml", ScoreTableXml(table));
  }

  testsupport::TempDir base_;
  const ScoreStore store_{KeptFile(base_.path().string(), "scores.xml")};
};

TEST_F(ScoreStoreTest, TheFirstGameMakesTheFolderAndTheTable) {
  const ScoreStore::Added added = store_.Add(Entry(500));
  EXPECT_TRUE(added.kept) << added.problem;
  EXPECT_EQ(added.rank, 1);
  EXPECT_EQ(FileScores(), std::vector<int64_t>{500});
  EXPECT_EQ(Others(), std::vector<std::string>{}) << "no temporary file is left";
  EXPECT_EQ(store_.Add(Entry(700)).rank, 1);
  EXPECT_EQ(store_.Add(Entry(600)).rank, 2);
  EXPECT_EQ(FileScores(), (std::vector<int64_t>{700, 600, 500}));
  std::string problem;
  EXPECT_EQ(Scores(store_.Read(&problem)), (std::vector<int64_t>{700, 600, 500}));
  EXPECT_EQ(problem, "");
}

TEST_F(ScoreStoreTest, ABrokenFileIsKeptAsideByteForByteAndWhatCouldBeReadGoesOn) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<int64_t> after;  // the table once 450 is added
  } cases[] = {
      {"empty", "", {450}},
      {"not XML", "not a table", {450}},
      {"wrong version", "<scores version=\"7\"><game/></scores>", {450}},
      {"a score that is not a number",
       "<scores version=\"1\"><game score=\"5x\" level=\"1\" cleared=\"no\" "
       "date=\"2024-05-01T18:04:09Z\" name=\"a\"/><game score=\"300\" level=\"1\" cleared=\"no\" "
       "date=\"2024-05-01T18:04:09Z\" name=\"b\"/></scores>",
       {450, 300}},
  };
  platform::FixCalendarSeconds(kMay2024);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    fs::remove_all(Folder());
    base_.Write("guppex/scores.xml", test.bytes);
    std::string problem;
    store_.Read(&problem);
    EXPECT_NE(problem.find(File().string()), std::string::npos) << problem;
    EXPECT_EQ(Read(File()), test.bytes) << "reading changes nothing";

    const ScoreStore::Added added = store_.Add(Entry(450));
    EXPECT_TRUE(added.kept) << added.problem;
    EXPECT_EQ(FileScores(), test.after);
    const std::vector<std::string> aside = Others();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].rfind("scores.xml.bad-2024050", 0), 0u) << aside[0];
    EXPECT_EQ(Read(Folder() / aside[0]), test.bytes);
  }
  // The same second again: the name taken gets a number instead of being overwritten.
  base_.Write("guppex/scores.xml", "again");
  EXPECT_TRUE(store_.Add(Entry(1)).kept);
  EXPECT_EQ(Others().size(), 2u);
}

TEST_F(ScoreStoreTest, AFileThatCannotBeReadIsMovedAsideNotOverwritten) {
  fs::create_directories(File() / "inside");
  const ScoreStore::Added added = store_.Add(Entry(450));
  EXPECT_TRUE(added.kept) << added.problem;
  EXPECT_EQ(FileScores(), std::vector<int64_t>{450});
  const std::vector<std::string> aside = Others();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(fs::is_directory(Folder() / aside[0] / "inside"));
}

TEST_F(ScoreStoreTest, AFolderThatCannotBeMadeKeepsNothingAndSaysWhy) {
  // (The tests may run as root, whom no file mode stops: a file in the folder's place does.)
  base_.Write("guppex", "a file where the folder should be");
  const ScoreStore::Added added = store_.Add(Entry(450));
  EXPECT_FALSE(added.kept);
  EXPECT_EQ(added.rank, 1) << "the game still learns its place";
  EXPECT_NE(added.problem.find(Folder().string()), std::string::npos) << added.problem;
  EXPECT_EQ(Read(base_.path() / "guppex"), "a file where the folder should be");

  const ScoreStore nowhere{KeptFile("", "scores.xml")};
  EXPECT_FALSE(nowhere.file().Usable());
  EXPECT_FALSE(nowhere.Add(Entry(1)).kept);
}

TEST_F(ScoreStoreTest, AFullDiskAtAnyStepBeforeTheRenameLeavesTheOldTable) {
  for (const WriteStep step : {WriteStep::LockTaken, WriteStep::TempCreated,
                               WriteStep::HalfWritten, WriteStep::Written, WriteStep::Synced}) {
    SCOPED_TRACE(static_cast<int>(step));
    Keep({800, 200});
    platform::SetWriteStepHook([step](WriteStep now) { return now == step ? ENOSPC : 0; });
    const ScoreStore::Added added = store_.Add(Entry(450));
    EXPECT_FALSE(added.kept);
    EXPECT_NE(added.problem.find(strerror(ENOSPC)), std::string::npos) << added.problem;
    EXPECT_EQ(FileScores(), (std::vector<int64_t>{800, 200}));
    EXPECT_EQ(Others(), std::vector<std::string>{});
  }
  platform::SetWriteStepHook(nullptr);
  EXPECT_TRUE(store_.Add(Entry(450)).kept);
  EXPECT_EQ(FileScores(), (std::vector<int64_t>{800, 450, 200}));
}

// Runs body in a child process and returns its wait status.
template <class Body>
int InChild(Body body) {
  const pid_t child = fork();
  if (child == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST_F(ScoreStoreTest, AGameKilledAtEveryStepOfAWriteLeavesTheOldTableOrTheNew) {
  const std::vector<int64_t> before = {800, 200};
  const std::vector<int64_t> after = {800, 450, 200};
  for (const WriteStep step :
       {WriteStep::LockTaken, WriteStep::TempCreated, WriteStep::HalfWritten, WriteStep::Written,
        WriteStep::Synced, WriteStep::Renamed, WriteStep::FolderSynced}) {
    SCOPED_TRACE(static_cast<int>(step));
    Keep(before);
    const int status = InChild([&] {
      platform::SetWriteStepHook([step](WriteStep now) {
        if (now == step) raise(SIGKILL);
        return 0;
      });
      store_.Add(Entry(450));
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(FileScores(), step < WriteStep::Renamed ? before : after);
    // The next game takes the lock the killed one held, clears its temporary file and writes.
    const ScoreStore::Added next = store_.Add(Entry(300));
    EXPECT_TRUE(next.kept) << next.problem;
    EXPECT_EQ(Others(), std::vector<std::string>{});
  }
}

TEST_F(ScoreStoreTest, TwoGamesAddingAtOnceBothKeepTheirScores) {
  // Each process adds 50 scores of its own; the table ends with the best ten of the hundred.
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  std::vector<pid_t> children;
  for (int process = 0; process < 2; ++process) {
    const pid_t child = fork();
    if (child == 0) {
      close(start[1]);
      char go;
      if (read(start[0], &go, 1) != 0) _exit(3);
      int failures = 0;
      for (int i = 0; i < 50; ++i)
        failures += !store_.Add(Entry(2 * (i * 13 % 50) + process, std::to_string(process))).kept;
      _exit(failures == 0 ? 0 : 1);
    }
    children.push_back(child);
  }
  close(start[0]);
  close(start[1]);  // both start now
  for (const pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  EXPECT_EQ(FileScores(), (std::vector<int64_t>{99, 98, 97, 96, 95, 94, 93, 92, 91, 90}));
}

}  // namespace
