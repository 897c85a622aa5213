// clubtool import killed with SIGKILL at moments spread over its whole run,
// saving by rename and in place behind a journal: after the next opening
// the file holds exactly the old lists or exactly the imported ones, with
// the mode that goes with them, and nothing is left behind.
//
// CLUBED_KILL_RUNS sets the number of kills for each set-up (default 30).
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <thread>

#include "saving/save_versions.h"
#include "tests/data/club_bytes.h"
#include "tests/dos/temp_dir.h"

namespace {

using namespace club_bytes;

constexpr int kIons = 4000;

std::string Numbered(const char* prefix, int number) {
  char name[16];
  std::snprintf(name, sizeof name, "%s%05d", prefix, number);
  return name;
}

int Runs() {
  const char* runs = std::getenv("CLUBED_KILL_RUNS");
  return runs != nullptr && std::atoi(runs) > 0 ? std::atoi(runs) : 30;
}

class ImportKillTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ::setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
    std::vector<Ion> oldIons, newIons;
    std::string csv = "list,name,symbol,valence,flag\n";
    for (int i = 0; i < kIons; ++i) {
      oldIons.push_back({Numbered("OldIonName", i), "Ox", 1 + i % 4, i % 2});
      newIons.push_back({Numbered("New", i), "Nw", 4 - i % 4, 1 - i % 2});
      csv += "ions," + newIons.back().name + ",Nw," + std::to_string(newIons.back().valence) + "," +
             std::to_string(newIons.back().flag) + "\n";
    }
    const std::string comments = StringList({}, 20, 5) + StringList({}, 20, 5);
    oldBytes = IonList(oldIons, 16380, 10) + comments;
    const std::string lists = IonList(newIons, 16380, 10) + comments;
    ASSERT_LT(lists.size(), oldBytes.size()) << "the old file's tail stays";
    newBytes = lists + oldBytes.substr(lists.size());
    WriteFileBytes(dir / "lists.csv", csv);
    target = dir / "CLUB.DTA";
    Reset();
    // A second name for the file: no rename can keep both, so the save
    // rewrites it in place behind a journal.
    if (GetParam()) {
      ASSERT_EQ(::link(target.c_str(), (dir / "other.dta").c_str()), 0);
    }
  }
  void TearDown() override { RestoreTestStateHome(); }

  void Reset() {
    ::chmod(target.c_str(), 0600);
    WriteFileBytes(target, oldBytes);
    ::chmod(target.c_str(), 0644);
  }

  // The file as an import left it, and only the version of the old lists
  // kept: what a restore starts from.
  void ResetToImported() {
    ::chmod(target.c_str(), 0600);
    WriteFileBytes(target, newBytes);
    ::chmod(target.c_str(), 0644);
    const std::string real = std::filesystem::canonical(target);
    std::vector<TSavedVersion> versions;
    ASSERT_TRUE(ListVersions(RealFileSystem(), real, versions).Ok());
    for (const TSavedVersion& version : versions) {
      std::string bytes;
      if (ReadVersion(RealFileSystem(), real, version, bytes).Ok() && bytes == oldBytes) continue;
      for (const std::string& folder : EntriesOf(state / "clubed/versions"))
        ::unlink((state / ("clubed/versions/" + folder + "/" + version.Name)).c_str());
    }
  }

  pid_t StartRestore() {
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::execl(kTool, kTool, "restore", "--yes", target.c_str(), "1", nullptr);
      ::_exit(127);
    }
    return pid;
  }

  pid_t StartImport() {
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      const std::string list = dir / "lists.csv";
      ::execl(kTool, kTool, "import", "--yes", list.c_str(), target.c_str(), nullptr);
      ::_exit(127);
    }
    return pid;
  }

  static int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // What the editor or clubtool does first when it opens the file.
  // Every version kept holds what an import replaced: the old lists.
  void ExpectVersionsHoldTheOldLists() {
    const std::string real = std::filesystem::canonical(target);
    std::vector<TSavedVersion> versions;
    ASSERT_TRUE(ListVersions(RealFileSystem(), real, versions).Ok());
    for (const TSavedVersion& version : versions) {
      std::string bytes;
      ASSERT_TRUE(ReadVersion(RealFileSystem(), real, version, bytes).Ok()) << version.Name;
      EXPECT_EQ(bytes, oldBytes) << version.Name;
    }
  }

  int Recover() {
    const std::string command = std::string(kTool) + " recover " + target + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static constexpr const char* kTool = CLUBED_BUILD_DIR "/clubtool";
  TTempDir dir, state;
  std::string target, oldBytes, newBytes;
};

TEST_P(ImportKillTest, LeavesTheOldOrTheImportedListsAndNothingBehind) {
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Wait(StartImport()), 0);
  const auto duration = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(ReadFileBytes(target), newBytes);

  const int runs = Runs();
  int oldFiles = 0, newFiles = 0;
  std::mt19937 random(11);
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    Reset();
    const double at = (run + std::uniform_real_distribution<double>(0, 1)(random)) / runs * 1.2;
    const pid_t pid = StartImport();
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(
        std::chrono::duration_cast<std::chrono::nanoseconds>(duration * at));
    ::kill(pid, SIGKILL);
    Wait(pid);
    ASSERT_EQ(Recover(), 0);
    const std::string bytes = ReadFileBytes(target);
    ASSERT_TRUE(bytes == oldBytes || bytes == newBytes) << "neither the old lists nor the new";
    EXPECT_EQ(ModeOf(target), bytes == oldBytes ? 0644u : 0444u);
    (bytes == oldBytes ? oldFiles : newFiles)++;
    // No journal stays; the version an import made holds the old lists.
    EXPECT_THAT(EntriesOf(state / "clubed"), ::testing::IsSubsetOf({"versions"}));
    ExpectVersionsHoldTheOldLists();
  }
  std::cout << runs << " kills: " << oldFiles << " old, " << newFiles << " imported\n";
  // The next import cleans up whatever the killed ones left.
  Reset();
  ASSERT_EQ(Wait(StartImport()), 0);
  EXPECT_EQ(ReadFileBytes(target), newBytes);
  EXPECT_EQ(EntriesOf(dir.Path()).size(), GetParam() ? 3u : 2u)
      << "CLUB.DTA, lists.csv and the second link: no temporary file";
}

// clubtool restore killed at moments over its whole run: the file holds
// the imported lists or the restored old ones, and no journal stays.
TEST_P(ImportKillTest, ARestoreLeavesTheImportedOrTheRestoredLists) {
  ASSERT_EQ(Wait(StartImport()), 0);
  ResetToImported();
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Wait(StartRestore()), 0);
  const auto duration = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(ReadFileBytes(target), oldBytes);

  const int runs = Runs();
  int imported = 0, restored = 0;
  std::mt19937 random(12);
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    ResetToImported();
    const double at = (run + std::uniform_real_distribution<double>(0, 1)(random)) / runs * 1.2;
    const pid_t pid = StartRestore();
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(
        std::chrono::duration_cast<std::chrono::nanoseconds>(duration * at));
    ::kill(pid, SIGKILL);
    Wait(pid);
    ASSERT_EQ(Recover(), 0);
    const std::string bytes = ReadFileBytes(target);
    ASSERT_TRUE(bytes == oldBytes || bytes == newBytes) << "neither the imported nor the restored";
    EXPECT_EQ(ModeOf(target), bytes == newBytes ? 0644u : 0444u);
    (bytes == newBytes ? imported : restored)++;
    EXPECT_THAT(EntriesOf(state / "clubed"), ::testing::IsSubsetOf({"versions"}));
  }
  std::cout << runs << " kills: " << imported << " imported, " << restored << " restored\n";
}

INSTANTIATE_TEST_SUITE_P(ByRenameAndInPlace, ImportKillTest, ::testing::Bool());

}  // namespace
