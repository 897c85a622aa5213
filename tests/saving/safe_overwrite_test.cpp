// The safe overwrite: the bytes it leaves, the owner, mode and attributes it
// keeps, and the old bytes surviving every injected fault, by rename and in
// place; what temporary files and journals it leaves (none).
#include "saving/safe_overwrite.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "io/faulty_file_system.h"
#include "saving/block_hash.h"
#include "saving/save_journal.h"
#include "saving/state_folder.h"
#include "tests/dos/child_process.h"
#include "tests/dos/temp_dir.h"
#include "tests/saving/overwrite_file.h"

namespace {

const std::string kOld = "0123456789";

// The bytes a save in place writes to the journal before it touches the
// file: its header with the file's full path, the content, the old bytes
// it covers, the length again and the two hashes.
int64_t JournalBytes(int64_t content, const std::string& path, int64_t old) {
  char* real = ::realpath(path.c_str(), nullptr);
  const auto pathSize = static_cast<int64_t>(real != nullptr ? std::strlen(real) : 0);
  std::free(real);
  return 80 + pathSize + content + std::min(content, old) + 8 + 16;
}

// The stem of the temporary names of a name too long to take the suffix.
std::string LongNameStem(const std::string& name) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx",
                static_cast<unsigned long long>(HashOfBytes(name.data(), name.size())));
  return std::string(".clubed-") + hex;
}
const std::string kNoJournal =
    "The safety copy that a save in place makes first could not be written (";

struct stat StatOf(const std::string& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info;
}

// The ways a save can go: a new file renamed over the old one, or a rewrite
// in place with its journal beside the file or in the state folder.
enum class TRoute { Rename, HardLink, FolderRefusesNewFiles };

class SafeOverwriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
    file = dir / "CLUB.DTA";
    Reset(0640);
  }
  void TearDown() override { RestoreTestStateHome(); }

  void Reset(unsigned mode, const std::string& bytes = kOld) {
    ::chmod(file.c_str(), 0600);
    WriteFileBytes(file, bytes);
    ::chmod(file.c_str(), mode);
  }

  // Sets the route up; the faults it needs are armed by the caller.
  TFileFaults RouteFaults(TRoute route) {
    ::unlink(other.c_str());
    if (route == TRoute::HardLink) {
      EXPECT_EQ(::link(file.c_str(), other.c_str()), 0);
    }
    TFileFaults faults;
    if (route == TRoute::FolderRefusesNewFiles) {
      faults.FailCreate = EACCES;
      faults.FailCreateIn = dir.Path();
    }
    return faults;
  }

  // Everything in the folder and the state folder: no temporary file and no
  // journal may be left behind.
  std::vector<std::string> Entries() const { return EntriesOf(dir.Path()); }
  std::vector<std::string> Journals() const { return EntriesOf(state / "clubed"); }
  std::vector<std::string> Expected(TRoute route) const {
    if (route == TRoute::HardLink) return {"CLUB.DTA", "other.dta"};
    return {"CLUB.DTA"};
  }

  TTempDir dir, state;
  std::string file;
  std::string other = dir / "other.dta";
};

const TRoute kRoutes[] = {TRoute::Rename, TRoute::HardLink, TRoute::FolderRefusesNewFiles};

std::string Name(TRoute route) {
  switch (route) {
    case TRoute::Rename:
      return "by rename";
    case TRoute::HardLink:
      return "in place, beside another link";
    case TRoute::FolderRefusesNewFiles:
      return "in place, journal in the state folder";
  }
  return {};
}

TEST_F(SafeOverwriteTest, KeepsTheOldTailAndLeavesTheFileReadOnly) {
  struct Case {
    std::string content, expected;
  };
  const Case cases[] = {
      {"AB", "AB23456789"},
      {"ABCDEFGHIJ", "ABCDEFGHIJ"},
      {"ABCDEFGHIJKLM", "ABCDEFGHIJKLM"},
      {"", kOld},
  };
  for (TRoute route : kRoutes) {
    for (unsigned mode : {0640u, 0444u}) {
      for (const Case& c : cases) {
        Reset(mode);
        const ino_t inode = StatOf(file).st_ino;
        TOverwriteResult result = [&] {
          TFaultyFileSystem faults(RouteFaults(route));
          return OverwriteFileSafely(file, c.content, faults);
        }();
        const std::string where = Name(route) + ", " + c.content;
        ASSERT_TRUE(result.Ok()) << where << ": " << result.Status.Reason();
        EXPECT_EQ(result.Warning, "") << where;
        EXPECT_EQ(ReadFileBytes(file), c.expected) << where;
        EXPECT_EQ(ModeOf(file), mode & 0555) << where << ": the mode is kept, without write bits";
        EXPECT_EQ(StatOf(file).st_ino == inode, route != TRoute::Rename) << where;
        EXPECT_EQ(Entries(), Expected(route)) << where;
        EXPECT_EQ(Journals(), std::vector<std::string>{}) << where;
        if (route == TRoute::HardLink) {
          EXPECT_EQ(ReadFileBytes(other), c.expected) << where;
        }
      }
    }
  }
}

// Content of many MiB goes to the disk while it is written, on every route,
// and still lands byte for byte, the old tail beyond it kept.
TEST_F(SafeOverwriteTest, ALargeContentIsHandedToTheDiskWhileItIsWritten) {
  std::string content(7 << 20, '\0'), old(9 << 20, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + i % 23);
  for (size_t i = 0; i < old.size(); ++i) old[i] = static_cast<char>('A' + i % 19);
  const std::string expected = content + old.substr(content.size());
  for (TRoute route : kRoutes) {
    Reset(0640, old);
    int handedOver = 0;
    TOverwriteResult result = [&] {
      TFaultyFileSystem faults(RouteFaults(route));
      faults.BeforeCall = [&](TFileCall call) { handedOver += call == TFileCall::Writeback; };
      THeldFile held;
      EXPECT_TRUE(THeldFile::Open(faults, file, held).Ok());
      return OverwriteHeldFile(faults, held, [&](TContentSink& sink) {
        constexpr size_t kPiece = 256 * 1024;
        for (size_t at = 0; at < content.size(); at += kPiece) {
          if (TIoStatus put = sink.Put(content.data() + at, std::min(kPiece, content.size() - at));
              !put.Ok())
            return put;
        }
        return TIoStatus::Done();
      });
    }();
    ASSERT_TRUE(result.Ok()) << Name(route) << ": " << result.Status.Reason();
    EXPECT_TRUE(ReadFileBytes(file) == expected) << Name(route);
    EXPECT_GE(handedOver, 3) << Name(route) << ": every 2 MiB of the 7";
    EXPECT_EQ(Entries(), Expected(route)) << Name(route);
    EXPECT_EQ(Journals(), std::vector<std::string>{}) << Name(route);
  }
}

TEST_F(SafeOverwriteTest, FollowsASymbolicLinkToTheRealFile) {
  const std::string link = dir / "link.dta";
  ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
  TOverwriteResult result = OverwriteFileSafely(link, "AB");
  ASSERT_TRUE(result.Ok()) << result.Status.Reason();
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFileBytes(file), "AB23456789");
}

// An access list that lets the user nobody read and write the file, in the
// form the kernel keeps it: a version, then (tag, rights, id) entries.
std::string AccessListForNobody() {
  std::string bytes = {2, 0, 0, 0};
  const struct {
    uint16_t tag, rights;
    uint32_t id;
  } entries[] = {
      {0x01, 6, ~0u}, {0x02, 6, kNobody}, {0x04, 4, ~0u}, {0x10, 6, ~0u}, {0x20, 4, ~0u}};
  for (const auto& entry : entries) {
    for (uint32_t value : {uint32_t{entry.tag}, uint32_t{entry.rights}})
      bytes += {char(value), char(value >> 8)};
    for (int shift = 0; shift < 32; shift += 8) bytes += char(entry.id >> shift);
  }
  return bytes;
}

TEST_F(SafeOverwriteTest, KeepsOwnerGroupAndExtendedAttributes) {
  if (!CanRunAsNobody()) GTEST_SKIP() << "giving the file another owner needs root";
  const bool attributes = ::setxattr(file.c_str(), "user.clubed", "kept", 4, 0) == 0;
  const std::string acl = AccessListForNobody();
  const bool acls =
      ::setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
  const std::string nobodyMayWrite = acl.substr(12, 8);
  for (TRoute route : kRoutes) {
    ASSERT_EQ(::chown(file.c_str(), kNobody, kNoGroup), 0);
    Reset(0664);
    TOverwriteResult result = [&] {
      TFaultyFileSystem faults(RouteFaults(route));
      return OverwriteFileSafely(file, "AB", faults);
    }();
    ASSERT_TRUE(result.Ok()) << Name(route) << ": " << result.Status.Reason();
    const struct stat info = StatOf(file);
    EXPECT_EQ(info.st_uid, kNobody) << Name(route);
    EXPECT_EQ(info.st_gid, kNoGroup) << Name(route);
    EXPECT_EQ(info.st_mode & 07777, 0444u) << Name(route);
    if (attributes) {
      char value[8] = {};
      EXPECT_EQ(::getxattr(file.c_str(), "user.clubed", value, sizeof value), 4) << Name(route);
      EXPECT_STREQ(value, "kept") << Name(route);
    }
    if (acls) {
      std::string value(64, '\0');
      const ssize_t size =
          ::getxattr(file.c_str(), "system.posix_acl_access", value.data(), value.size());
      value.resize(size > 0 ? static_cast<size_t>(size) : 0);
      EXPECT_NE(value.find(nobodyMayWrite), std::string::npos)
          << Name(route) << ": the access list is kept";
    }
  }
  if (!attributes) GTEST_SKIP() << "this file system takes no user attributes";
}

// A member of the file's group may write the file but not give a new one
// its owner, nor, in a shared folder (sticky bit), replace it: the save goes
// in place and the owner keeps the file.
TEST_F(SafeOverwriteTest, AGroupMemberSavesInPlaceAndTheOwnerKeepsTheFile) {
  if (!CanRunAsNobody()) GTEST_SKIP() << "needs root to act as another user";
  ASSERT_EQ(::chown(state.Path().c_str(), kNobody, kNoGroup), 0);  // nobody's own state folder
  for (unsigned folderMode : {0777u, 01777u}) {
    ASSERT_EQ(::chmod(dir.Path().c_str(), folderMode), 0);
    Reset(0664);
    ASSERT_EQ(::chown(file.c_str(), 0, kNoGroup), 0);
    const ino_t inode = StatOf(file).st_ino;
    const int code = RunInChild(true, [&] {
      TOverwriteResult result = OverwriteFileSafely(file, "AB");
      if (!result.Ok()) return 1;
      return result.Warning == "it could not be made read-only (Operation not permitted)" ? 0 : 2;
    });
    EXPECT_EQ(code, 0) << std::oct << folderMode;
    const struct stat info = StatOf(file);
    EXPECT_EQ(info.st_ino, inode);
    EXPECT_EQ(info.st_uid, 0u);
    EXPECT_EQ(info.st_gid, kNoGroup);
    EXPECT_EQ(ReadFileBytes(file), "AB23456789");
    EXPECT_EQ(Entries(), std::vector<std::string>{"CLUB.DTA"});
  }
}

TEST_F(SafeOverwriteTest, ARefusedRenameFallsBackToARewriteInPlace) {
  for (int refusal : {EPERM, EACCES}) {
    Reset(0640);
    const ino_t inode = StatOf(file).st_ino;
    TOverwriteResult result = [&] {
      TFaultyFileSystem faults({.FailRename = refusal});
      return OverwriteFileSafely(file, "AB", faults);
    }();
    ASSERT_TRUE(result.Ok()) << result.Status.Reason();
    EXPECT_EQ(ReadFileBytes(file), "AB23456789");
    EXPECT_EQ(StatOf(file).st_ino, inode);
    EXPECT_EQ(ModeOf(file), 0440u);
    EXPECT_EQ(Entries(), std::vector<std::string>{"CLUB.DTA"});
  }
}

TEST_F(SafeOverwriteTest, AFolderThatCannotBeFlushedIsAWarningNotAFailure) {
  const std::string expected =
      "its folder could not be flushed to disk (Permission denied); only a power failure in the "
      "next "
      "moments could bring back the old file";
  {
    // The new file's fsync, then the folder's.
    TFaultyFileSystem faults({.FailFsync = EACCES, .FailFsyncSkip = 1});
    TOverwriteResult result = OverwriteFileSafely(file, "AB", faults);
    ASSERT_TRUE(result.Ok()) << result.Status.Reason();
    EXPECT_EQ(result.Warning, expected);
  }
  EXPECT_EQ(ReadFileBytes(file), "AB23456789");
  if (!CanRunAsNobody()) return;
  // For real: a folder that nobody may write and enter, but not read.
  ASSERT_EQ(::chown(file.c_str(), kNobody, kNoGroup), 0);
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0733), 0);
  const int code = RunInChild(true, [&] {
    TOverwriteResult result = OverwriteFileSafely(file, "CD");
    return result.Ok() && result.Warning == expected ? 0 : 1;
  });
  ::chmod(dir.Path().c_str(), 0700);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadFileBytes(file), "CD23456789");
}

// Each fsync of a save in turn fails: either the save fails and leaves the
// old file, or the new content is in place and what was not flushed is said.
TEST_F(SafeOverwriteTest, EachFsyncOfASaveFailingInTurn) {
  for (TRoute route : kRoutes) {
    int failures = 0, warnings = 0;
    for (int skip = 0;; ++skip) {
      Reset(0640);
      TFileFaults armed = RouteFaults(route);
      armed.FailFsync = EIO;
      armed.FailFsyncSkip = skip;
      bool fired = false;
      TOverwriteResult result = [&] {
        TFaultyFileSystem faults(armed);
        TOverwriteResult saved = OverwriteFileSafely(file, "AB", faults);
        fired = faults.Faults.FailFsync == 0;
        return saved;
      }();
      if (!fired) break;
      const std::string where = Name(route) + ", fsync " + std::to_string(skip);
      if (result.Ok()) {
        EXPECT_EQ(ReadFileBytes(file), "AB23456789") << where;
        EXPECT_EQ(ModeOf(file), 0440u) << where;
        if (!result.Warning.empty()) ++warnings;
      } else {
        ++failures;
        EXPECT_NE(result.Status.Reason().find("Input/output error"), std::string::npos)
            << where << ": " << result.Status.Reason();
        EXPECT_EQ(ReadFileBytes(file), kOld) << where;
        EXPECT_EQ(ModeOf(file), 0640u) << where;
      }
      EXPECT_EQ(Entries(), Expected(route)) << where;
      EXPECT_EQ(Journals(), std::vector<std::string>{}) << where;
    }
    EXPECT_GE(failures, 1) << Name(route) << ": the file's own fsync counts";
    // After the rename only the folder's fsync is left: it must be done and
    // its failure said.
    if (route == TRoute::Rename) {
      EXPECT_EQ(warnings, 1) << Name(route);
    }
  }
}

// Every fault, by rename and in place, leaves the old bytes and mode.
TEST_F(SafeOverwriteTest, EveryInjectedFaultLeavesTheOldFile) {
  const std::string content = "ABCDEFGHIJKLMNOP";  // longer than the old file
  struct Case {
    std::string name;
    TFileFaults faults;
    std::string reason;
  };
  std::vector<Case> cases;
  for (bool inPlace : {false, true}) {
    const int create = inPlace ? EACCES : 0;
    const std::string where = inPlace ? " in place" : "";
    // In place the journal is written first (its header, the image, its
    // checksum), and then the image over the file.
    const auto size = static_cast<int64_t>(content.size());
    const int64_t journal = inPlace ? JournalBytes(size, file, 10) : 0;
    for (int64_t k = 0; k < journal + size; ++k) {
      cases.push_back({"write fails after " + std::to_string(k) + where,
                       {.FailWriteAfter = k,
                        .WriteErrno = EIO,
                        .FailCreate = create,
                        .FailCreateIn = dir.Path()},
                       k < journal ? kNoJournal + "Input/output error)" : "Input/output error"});
    }
    cases.push_back(
        {"disk full" + where,
         {.DiskFull = true, .FailCreate = create, .FailCreateIn = dir.Path()},
         inPlace ? kNoJournal + "No space left on device)" : "No space left on device"});
    cases.push_back({"close fails" + where,
                     {.FailClose = EIO, .FailCreate = create, .FailCreateIn = dir.Path()},
                     "Input/output error"});
  }
  cases.push_back({"rename fails", {.FailRename = EXDEV}, "Invalid cross-device link"});
  cases.push_back(
      {"no journal anywhere", {.FailCreate = EACCES}, kNoJournal + "Permission denied)"});
  for (unsigned mode : {0640u, 0444u}) {
    for (const Case& c : cases) {
      Reset(mode);
      TOverwriteResult result = [&] {
        TFaultyFileSystem faults(c.faults);
        return OverwriteFileSafely(file, content, faults);
      }();
      EXPECT_FALSE(result.Ok()) << c.name;
      EXPECT_EQ(result.Status.Reason(), c.reason) << c.name;
      EXPECT_EQ(result.State, TDiskState::Unchanged) << c.name;
      EXPECT_EQ(ReadFileBytes(file), kOld) << c.name;
      EXPECT_EQ(ModeOf(file), mode) << c.name;
      EXPECT_EQ(Entries(), std::vector<std::string>{"CLUB.DTA"}) << c.name;
      EXPECT_EQ(Journals(), std::vector<std::string>{}) << c.name;
    }
  }
}

// The rewrite in place fails and so does the putting back of the old bytes:
// the journal stays, and the next opening completes the save.
TEST_F(SafeOverwriteTest, AFailedRestoreLeavesTheJournalForTheNextOpening) {
  TFileFaults armed = RouteFaults(TRoute::FolderRefusesNewFiles);
  armed.FailWriteAfter = JournalBytes(8, file, 10) + 4;  // the journal, then 4 bytes in place
  armed.FailFsync = EIO;
  armed.FailFsyncSkip = 2;  // the journal's, its folder's, then the restore's
  TOverwriteResult result = [&] {
    TFaultyFileSystem faults(armed);
    return OverwriteFileSafely(file, "ABCDEFGH", faults);
  }();
  EXPECT_FALSE(result.Ok());
  EXPECT_EQ(result.State, TDiskState::MayBeDamaged);
  const struct stat info = StatOf(file);
  ASSERT_EQ(Journals().size(), 1u);
  EXPECT_EQ(Journals()[0].rfind(std::to_string(info.st_dev) + "-" + std::to_string(info.st_ino), 0),
            0u);

  const TRecoveryResult recovery = CompleteInterruptedSaveOf(file);
  EXPECT_TRUE(recovery.Completed);
  EXPECT_TRUE(recovery.Status.Ok()) << recovery.Status.Reason();
  EXPECT_EQ(ReadFileBytes(file), "ABCDEFGH89");
  EXPECT_EQ(ModeOf(file), 0440u);
  EXPECT_EQ(Journals(), std::vector<std::string>{});
  EXPECT_FALSE(CompleteInterruptedSaveOf(file).Completed) << "once only";
}

// A kill leaves a journal in one of these states; the next opening
// completes the complete ones of this file, removes the ones that were cut
// short and those of a file that is gone, and leaves a save in progress.
TEST_F(SafeOverwriteTest, TheNextOpeningCompletesOnlyACompleteJournalOfTheFile) {
  const std::string image = "ABCDEFGH";
  enum class TCut { None, Truncated, Damaged, OtherFile, InProgress };
  struct Case {
    std::string name;
    TCut cut;
    bool completed;
  };
  const Case cases[] = {
      {"complete", TCut::None, true},
      {"cut short", TCut::Truncated, false},
      {"damaged", TCut::Damaged, false},
      {"of a file that had this name before", TCut::OtherFile, false},
      {"of a save still in progress", TCut::InProgress, false},
  };
  TFileSystem& files = RealFileSystem();
  for (const Case& c : cases) {
    Reset(0640);
    THeldFile held;
    ASSERT_TRUE(THeldFile::Open(files, file, held).Ok());
    TFileHandle stateFolder;
    ASSERT_TRUE(OpenStateFolder(files, true, stateFolder).Ok()) << c.name;
    TSaveJournal journal;
    ASSERT_TRUE(journal.Begin(files, stateFolder.Fd(), held).Ok()) << c.name;
    ASSERT_TRUE(journal.Append(image.data(), image.size()).Ok()) << c.name;
    ASSERT_TRUE(journal.Finish().Ok()) << c.name;
    if (c.cut != TCut::InProgress) journal.Keep();
    ASSERT_EQ(Journals().size(), 1u);
    const std::string path = state / ("clubed/" + Journals()[0]);
    // The kill came in the middle of the rewrite.
    Reset(0640, "ABCD456789");
    const std::string bytes = ReadFileBytes(path);
    if (c.cut == TCut::Truncated) std::filesystem::resize_file(path, bytes.size() - 1);
    if (c.cut == TCut::Damaged) {
      std::string damaged = bytes;
      damaged[bytes.size() - 20] ^= 1;
      WriteFileBytes(path, damaged);
    }
    if (c.cut == TCut::OtherFile) {
      ASSERT_EQ(::rename(file.c_str(), (dir / "old").c_str()), 0);
      Reset(0640, "ABCD456789");
      ::unlink((dir / "old").c_str());
    }
    const TRecoveryResult recovery = CompleteInterruptedSaveOf(file);
    EXPECT_TRUE(recovery.Status.Ok()) << c.name << ": " << recovery.Status.Reason();
    EXPECT_EQ(recovery.Completed, c.completed) << c.name;
    EXPECT_EQ(ReadFileBytes(file), c.completed ? "ABCDEFGH89" : "ABCD456789") << c.name;
    EXPECT_EQ(ModeOf(file), c.completed ? 0440u : 0640u) << c.name;
    EXPECT_EQ(std::filesystem::exists(path), c.cut == TCut::InProgress) << c.name;
    (void)journal.Remove();
  }
}

// Recovery that cannot complete leaves the file byte for byte as it found
// it, and the journal for a later try: on a full disk (whether the file
// system reserves room or not), and on a file that something else changed
// since the save was cut short, which no journal completes.
TEST_F(SafeOverwriteTest, RecoveryNeverMakesTheFileWorse) {
  const std::string image = "ABCDEFGHIJKLMNOP";  // longer than the old file
  struct TCase {
    std::string name;
    std::string onDisk;  // what the file holds when recovery comes
    TFileFaults faults;
    TFileMatch match;
    int error;  // 0: the journal no longer fits
  };
  const TCase cases[] = {
      {"as before, disk full", kOld, {.DiskFull = true}, TFileMatch::AsBefore, ENOSPC},
      {"part written, disk full",
       "ABCD456789",
       {.DiskFull = true},
       TFileMatch::PartlyRewritten,
       ENOSPC},
      {"part written, disk full, no reservation",
       "ABCDEFGHIJ",
       {.DiskFull = true, .FailReserve = EOPNOTSUPP},
       TFileMatch::PartlyRewritten,
       ENOSPC},
      {"as before, disk full, no reservation",
       kOld,
       {.DiskFull = true, .FailReserve = EOPNOTSUPP},
       TFileMatch::AsBefore,
       ENOSPC},
      {"changed elsewhere", "0123X56789", {}, TFileMatch::ChangedElsewhere, 0},
      {"made shorter elsewhere", "012345678", {}, TFileMatch::ChangedElsewhere, 0},
      {"made longer elsewhere", kOld + "x", {}, TFileMatch::ChangedElsewhere, 0},
  };
  for (const TCase& c : cases) {
    Reset(0640);
    ASSERT_TRUE(LeaveJournal(file, image)) << c.name;
    Reset(0640, c.onDisk);
    const TRecoveryResult recovery = [&] {
      TFaultyFileSystem faults(c.faults);
      return CompleteInterruptedSaveOf(file, faults);
    }();
    EXPECT_FALSE(recovery.Status.Ok()) << c.name;
    EXPECT_FALSE(recovery.Completed) << c.name;
    EXPECT_EQ(recovery.Status.Errno(), c.error) << c.name << ": " << recovery.Status.Reason();
    EXPECT_EQ(recovery.OnDisk, c.match) << c.name;
    EXPECT_EQ(ReadFileBytes(file), c.onDisk) << c.name;
    EXPECT_EQ(ModeOf(file), 0640u) << c.name;
    EXPECT_EQ(Journals().size(), 1u) << c.name;
    if (c.error != 0) {
      // With room again, the same journal completes the save.
      EXPECT_TRUE(CompleteInterruptedSaveOf(file).Completed) << c.name;
      EXPECT_EQ(ReadFileBytes(file), image) << c.name;
    }
    for (const std::string& journal : Journals()) ::unlink((state / ("clubed/" + journal)).c_str());
  }
}

// A journal of the version before, which kept no old bytes, is still
// completed (a save cut short before an update is not lost), without the
// check of what the file holds.
TEST_F(SafeOverwriteTest, AJournalOfTheVersionBeforeIsStillCompleted) {
  const std::string image = "ABCDEFGH";
  THeldFile held;
  ASSERT_TRUE(THeldFile::Open(RealFileSystem(), file, held).Ok());
  const TFileIdentity& id = held.Identity();
  std::string journal = "CLUBJNL2";
  auto put = [&](uint64_t value) {
    for (int i = 0; i < 8; ++i) journal.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  for (const uint64_t value :
       {id.Device, id.Inode, uint64_t{id.HasBirth}, static_cast<uint64_t>(id.BirthSeconds),
        uint64_t{id.BirthNanoseconds}, uint64_t{held.RealPath().size()}, uint64_t{image.size()}})
    put(value);
  journal += held.RealPath();
  const uint64_t headerHash = HashOfBytes(journal.data(), journal.size());
  journal += image;
  put(headerHash);
  put(HashOfBytes(image.data(), image.size()));
  ASSERT_EQ(::mkdir((state / "clubed").c_str(), 0700), 0);
  const std::string name = std::to_string(id.Device) + "-" + std::to_string(id.Inode) +
                           (id.HasBirth ? "-" + std::to_string(id.BirthSeconds) + "." +
                                              std::to_string(id.BirthNanoseconds)
                                        : "") +
                           ".journal";
  WriteFileBytes(state / ("clubed/" + name), journal);
  ::chmod((state / ("clubed/" + name)).c_str(), 0600);
  Reset(0640, "ABCD456789");  // killed halfway
  const TRecoveryResult recovery = CompleteInterruptedSaveOf(file);
  EXPECT_TRUE(recovery.Status.Ok()) << recovery.Status.Reason();
  EXPECT_TRUE(recovery.Completed);
  EXPECT_EQ(ReadFileBytes(file), "ABCDEFGH89");
  EXPECT_EQ(Journals(), std::vector<std::string>{});
}

TEST_F(SafeOverwriteTest, RemovesTheTemporaryFilesThatKilledSavesLeft) {
  const std::string longName(250, 'n');  // with a suffix too long for a name
  for (const std::string& name : {std::string("CLUB.DTA"), longName}) {
    const std::string target = dir / name;
    WriteFileBytes(target, kOld);
    const std::string prefix = name.size() < 200 ? "." + name : LongNameStem(name);
    const std::string leftover = prefix + ".0badcafe.tmp";
    const std::string inUse = prefix + ".1badcafe.tmp";
    const std::string notOurs[] = {".OTHER.DTA.0badcafe.tmp", prefix + ".badcafe.tmp",
                                   prefix + ".0badcafe.tmpx", prefix + ".0badcafg.tmp"};
    for (const std::string& entry : notOurs) WriteFileBytes(dir / entry, "x");
    WriteFileBytes(dir / leftover, "x");
    WriteFileBytes(dir / inUse, "x");
    // Named as ours, but another user's: not made by a save of ours.
    const std::string anothers = prefix + ".2badcafe.tmp";
    WriteFileBytes(dir / anothers, "x");
    if (CanRunAsNobody()) {
      ASSERT_EQ(::chown((dir / anothers).c_str(), kNobody, kNoGroup), 0);
    }
    const int held = ::open((dir / inUse).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    TOverwriteResult result = OverwriteFileSafely(target, "AB");
    ASSERT_TRUE(result.Ok()) << name.size() << ": " << result.Status.Reason();
    EXPECT_EQ(ReadFileBytes(target), "AB23456789");
    EXPECT_FALSE(std::filesystem::exists(dir / leftover));
    EXPECT_TRUE(std::filesystem::exists(dir / inUse)) << "a save in progress holds it";
    EXPECT_EQ(std::filesystem::exists(dir / anothers), CanRunAsNobody()) << "another user's";
    ::unlink((dir / anothers).c_str());
    for (const std::string& entry : notOurs)
      EXPECT_TRUE(std::filesystem::exists(dir / entry)) << entry;
    ::close(held);
    for (const std::string& entry : notOurs) ::unlink((dir / entry).c_str());
    ::unlink((dir / inUse).c_str());
    ::unlink(target.c_str());
  }
  // A long name saves in place too, its journal named to fit.
  const std::string target = dir / longName;
  WriteFileBytes(target, kOld);
  ASSERT_EQ(::link(target.c_str(), other.c_str()), 0);
  TOverwriteResult result = OverwriteFileSafely(target, "AB");
  ASSERT_TRUE(result.Ok()) << result.Status.Reason();
  EXPECT_EQ(ReadFileBytes(other), "AB23456789");
}

TEST_F(SafeOverwriteTest, AFileThatNoLongerExistsIsNotCreated) {
  ASSERT_EQ(::unlink(file.c_str()), 0);
  TOverwriteResult result = OverwriteFileSafely(file, "AB");
  EXPECT_FALSE(result.Ok());
  EXPECT_EQ(result.Status.Errno(), ENOENT);
  EXPECT_TRUE(Entries().empty());

  ASSERT_EQ(::symlink((dir / "gone").c_str(), file.c_str()), 0);
  EXPECT_FALSE(OverwriteFileSafely(file, "AB").Ok()) << "a dangling link neither";
  EXPECT_FALSE(std::filesystem::exists(dir / "gone"));
}

// A folder the user may not write takes no temporary file and no journal:
// the journal goes to the user's state folder.
TEST_F(SafeOverwriteTest, ANonWritableFolderGetsARewriteInPlace) {
  const bool asNobody = CanRunAsNobody();
  if (asNobody) {
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chown(state.Path().c_str(), kNobody, kNoGroup), 0);
    ASSERT_EQ(::chown(file.c_str(), kNobody, kNoGroup), 0);
  } else {
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0500), 0);
  }
  const int code = RunInChild(asNobody, [&] {
    TOverwriteResult result = OverwriteFileSafely(file, "AB");
    return result.Ok() && result.Warning.empty() ? 0 : 1;
  });
  ::chmod(dir.Path().c_str(), 0700);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadFileBytes(file), "AB23456789");
  EXPECT_EQ(ModeOf(file), 0440u);
  EXPECT_EQ(Entries(), std::vector<std::string>{"CLUB.DTA"});
  EXPECT_EQ(Journals(), std::vector<std::string>{});
}

}  // namespace
