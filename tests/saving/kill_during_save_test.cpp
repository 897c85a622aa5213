// A save killed with SIGKILL, in each way a save can go: before each of its
// calls to the file system in turn (so that every window of the save is
// reached on purpose, those that need the journal above all), and at
// moments spread over its whole run. After the next opening of the file it
// holds exactly the old bytes or exactly the new ones, with the mode that
// goes with them, and the next save leaves no temporary file or journal.
//
// CLUBED_KILL_RUNS sets the number of timed kills for each set-up (default 30).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>
#include <thread>

#include "io/faulty_file_system.h"
#include "saving/safe_overwrite.h"
#include "saving/save_journal.h"
#include "tests/dos/child_process.h"
#include "tests/dos/temp_dir.h"
#include "tests/saving/overwrite_file.h"

namespace {

enum class TSetUp { Plain, SymbolicLink, SecondHardLink, FolderNotWritable, ReadOnlyInPlace };

// Bytes that differ almost everywhere from those of another seed.
std::string RandomBytes(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; i += 4) {
    const auto word = static_cast<uint32_t>(random());
    std::memcpy(bytes.data() + i, &word, std::min<size_t>(4, size - i));
  }
  return bytes;
}

// The whole file, read in large blocks: the files are megabytes, read after
// every kill.
std::string Contents(const std::string& path) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char block[1 << 16];
  for (ssize_t got; (got = ::read(fd, block, sizeof block)) > 0;)
    bytes.append(block, static_cast<size_t>(got));
  ::close(fd);
  return bytes;
}

int Runs() {
  const char* runs = std::getenv("CLUBED_KILL_RUNS");
  return runs != nullptr && std::atoi(runs) > 0 ? std::atoi(runs) : 30;
}

int CountEndingIn(const std::vector<std::string>& names, const std::string& suffix) {
  return static_cast<int>(std::count_if(names.begin(), names.end(), [&](const std::string& name) {
    return name.size() > suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
  }));
}

class KillDuringSaveTest : public ::testing::TestWithParam<TSetUp> {
 protected:
  void SetUp() override {
    ::setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
    folder = dir / "data";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    target = folder + "/CLUB.DTA";
    saved = target;
    WriteFileBytes(target, oldBytes);
    switch (GetParam()) {
      case TSetUp::Plain:
        break;
      case TSetUp::SymbolicLink:
        // The link in one folder, the file in another.
        saved = dir / "CLUB.DTA";
        ASSERT_EQ(::symlink("data/CLUB.DTA", saved.c_str()), 0);
        break;
      case TSetUp::SecondHardLink:
        otherLink = dir / "other.dta";
        ASSERT_EQ(::link(target.c_str(), otherLink.c_str()), 0);
        break;
      case TSetUp::ReadOnlyInPlace:
        // A read-only file of the user's own (as every save leaves it),
        // beside another link: the mode changes only once the journal is
        // complete.
        oldMode = 0444;
        otherLink = dir / "other.dta";
        ASSERT_EQ(::link(target.c_str(), otherLink.c_str()), 0);
        [[fallthrough]];
      case TSetUp::FolderNotWritable:
        asNobody = CanRunAsNobody();
        if (asNobody) {
          ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
          ASSERT_EQ(::chown(state.Path().c_str(), kNobody, kNoGroup), 0);
          ASSERT_EQ(::chown(target.c_str(), kNobody, kNoGroup), 0);
        } else {
          ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
        }
        break;
    }
  }
  void TearDown() override {
    ::chmod(folder.c_str(), 0755);
    RestoreTestStateHome();
  }

  // The old file again, written where it stands so that links and owner stay.
  void Reset() {
    ::chmod(target.c_str(), 0600);
    WriteFileBytes(target, oldBytes);
    ::chmod(target.c_str(), oldMode);
  }

  // A save in a child; with `killAt` set, the child kills itself just before
  // that call to the file system (counted from 0). `calls`, when given, gets
  // the number of calls a whole save made.
  pid_t StartSave(int64_t killAt = -1, int callsOut = -1) {
    return StartChild(asNobody, [&] {
      TFaultyFileSystem files;
      files.BeforeCall = [&](TFileCall) {
        if (files.Calls - 1 == killAt) ::raise(SIGKILL);
      };
      const bool ok = OverwriteFileSafely(saved, content, files).Ok();
      if (callsOut >= 0 && ::write(callsOut, &files.Calls, sizeof files.Calls) < 0) return 2;
      return ok ? 0 : 1;
    });
  }

  int64_t CallsOfASave() {
    int channel[2];
    if (::pipe(channel) != 0) return -1;
    const pid_t pid = StartSave(-1, channel[1]);
    ::close(channel[1]);
    int64_t calls = -1;
    if (::read(channel[0], &calls, sizeof calls) != sizeof calls) calls = -1;
    ::close(channel[0]);
    return WaitForChild(pid) == 0 ? calls : -1;
  }

  // What the editor or clubtool does first when it opens the file.
  int Open() {
    return RunInChild(asNobody,
                      [&] { return CompleteInterruptedSaveOf(saved).Status.Ok() ? 0 : 1; });
  }

  // After a kill and the next opening: the old or the new file, each with
  // its mode, the same through every link, and no journal left.
  struct TTally {
    int oldFiles = 0, newFiles = 0, mixed = 0, mixedUntilOpened = 0, wrongMode = 0,
        journalsLeft = 0, temporaries = 0;
  };
  void Judge(TTally& tally, const std::string& where) {
    const std::string left = Contents(target);
    if (left != oldBytes && left != newBytes) ++tally.mixedUntilOpened;
    ASSERT_EQ(Open(), 0) << where;
    const std::string bytes = Contents(target);
    const unsigned mode = ModeOf(target);
    if (bytes == oldBytes) {
      ++tally.oldFiles;
      if (mode != oldMode) ++tally.wrongMode;
    } else if (bytes == newBytes) {
      ++tally.newFiles;
      if (mode != 0444) ++tally.wrongMode;
    } else {
      ++tally.mixed;
    }
    if (!otherLink.empty()) {
      EXPECT_EQ(Contents(otherLink), bytes) << where;
    }
    if (GetParam() == TSetUp::SymbolicLink) {
      EXPECT_TRUE(std::filesystem::is_symlink(saved));
    }
    const std::vector<std::string> entries = EntriesOf(folder);
    tally.journalsLeft +=
        CountEndingIn(entries, ".journal") + static_cast<int>(EntriesOf(state / "clubed").size());
    tally.temporaries += CountEndingIn(entries, ".tmp");
  }

  bool SavesInPlace() const {
    return GetParam() != TSetUp::Plain && GetParam() != TSetUp::SymbolicLink;
  }

  TTempDir dir, state;
  std::string folder, target, saved, otherLink;
  bool asNobody = false;
  unsigned oldMode = 0644;
  // A few megabytes, the new content a little shorter so the old tail stays.
  const std::string oldBytes = RandomBytes(3 << 20, 1);
  const std::string content = RandomBytes((3 << 20) - 4096, 2);
  const std::string newBytes = content + oldBytes.substr(content.size());
};

TEST_P(KillDuringSaveTest, LeavesTheOldOrTheNewFileAndNothingBehind) {
  // How long a save takes here, now: the kills are spread over it.
  Reset();
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(WaitForChild(StartSave()), 0);
  const auto duration = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(Contents(target), newBytes);

  const int runs = Runs();
  TTally tally;
  std::mt19937 random(7);
  for (int run = 0; run < runs; ++run) {
    Reset();
    // Evenly spread from the start to a little past the end, with jitter.
    const double at = (run + std::uniform_real_distribution<double>(0, 1)(random)) / runs * 1.2;
    const pid_t pid = StartSave();
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(
        std::chrono::duration_cast<std::chrono::nanoseconds>(duration * at));
    ::kill(pid, SIGKILL);
    WaitForChild(pid);
    Judge(tally, "run " + std::to_string(run));
  }
  const auto& [oldFiles, newFiles, mixed, mixedUntilOpened, wrongMode, journalsLeft, temporaries] =
      tally;
  std::cout << runs << " kills: " << oldFiles << " old, " << newFiles << " new, " << mixed
            << " mixed (" << mixedUntilOpened << " until the opening completed the save); "
            << temporaries << " temporary files left until the next save\n";
  EXPECT_EQ(mixed, 0);
  EXPECT_EQ(wrongMode, 0);
  EXPECT_EQ(journalsLeft, 0) << "the opening completes or removes every journal";

  // The next save cleans up whatever the killed ones left.
  Reset();
  ASSERT_EQ(WaitForChild(StartSave()), 0);
  EXPECT_EQ(Contents(target), newBytes);
  EXPECT_EQ(EntriesOf(folder), std::vector<std::string>{"CLUB.DTA"});
  EXPECT_EQ(EntriesOf(state / "clubed"), std::vector<std::string>{});
}

TEST_P(KillDuringSaveTest, AKillBeforeEachCallOfTheSaveLeavesTheOldOrTheNewFile) {
  Reset();
  const int64_t calls = CallsOfASave();
  ASSERT_GT(calls, 0);
  ASSERT_EQ(Contents(target), newBytes);
  TTally tally;
  for (int64_t at = 0; at <= calls; ++at) {
    Reset();
    const pid_t pid = StartSave(at);
    ASSERT_GT(pid, 0);
    WaitForChild(pid);
    Judge(tally, "a kill before call " + std::to_string(at) + " of " + std::to_string(calls));
  }
  std::cout << calls + 1 << " kills, one before each call: " << tally.oldFiles << " old, "
            << tally.newFiles << " new (" << tally.mixedUntilOpened
            << " completed by the opening)\n";
  EXPECT_EQ(tally.mixed, 0);
  EXPECT_EQ(tally.wrongMode, 0);
  EXPECT_EQ(tally.journalsLeft, 0);
  EXPECT_GT(tally.oldFiles, 0);
  EXPECT_GT(tally.newFiles, 0);
  // In place, the kills inside the rewrite leave a mixed file that only
  // the journal completes: those windows were reached.
  if (SavesInPlace()) {
    EXPECT_GT(tally.mixedUntilOpened, 0);
  }
}

std::string SetUpName(const ::testing::TestParamInfo<TSetUp>& info) {
  static const char* const kNames[] = {"Plain", "SymbolicLink", "SecondHardLink",
                                       "FolderNotWritable", "ReadOnlyInPlace"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(SetUps, KillDuringSaveTest,
                         ::testing::Values(TSetUp::Plain, TSetUp::SymbolicLink,
                                           TSetUp::SecondHardLink, TSetUp::FolderNotWritable,
                                           TSetUp::ReadOnlyInPlace),
                         SetUpName);

}  // namespace
