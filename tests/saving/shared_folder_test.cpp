// Saving in a shared folder, where another user or program may plant files
// beside CLUB.DTA or swap names for links between two calls: only the
// user's own journal completes only the file it was written for, through
// checked handles; a journal that is not one never blocks the file; a save
// writes only the held file, with its own old bytes.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "io/faulty_file_system.h"
#include "saving/held_file.h"
#include "saving/safe_overwrite.h"
#include "saving/save_journal.h"
#include "tests/dos/child_process.h"
#include "tests/dos/temp_dir.h"
#include "tests/saving/overwrite_file.h"

namespace {

const std::string kOld = "0123456789";
const std::string kNew = "ABCDEFGH";
const std::string kSecret = "the teacher's private notes, longer than the lists";

class SharedFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
    file = dir / "CLUB.DTA";
    WriteFileBytes(file, kOld);
    ::chmod(file.c_str(), 0644);
    secret = privateDir / "notes";
    WriteFileBytes(secret, kSecret);
    ::chmod(secret.c_str(), 0400);
  }
  void TearDown() override { RestoreTestStateHome(); }

  std::vector<std::string> Journals() const { return EntriesOf(state / "clubed"); }

  // Whether this user's group is one of the user alone: named after the
  // user, with no other member (as many systems give every user).
  static bool UsersGroupIsPrivate() {
    const struct passwd* user = ::getpwuid(::geteuid());
    const struct group* group = ::getgrgid(::getegid());
    return user != nullptr && group != nullptr && std::string(user->pw_name) == group->gr_name &&
           (group->gr_mem[0] == nullptr ||
            (std::string(group->gr_mem[0]) == user->pw_name && group->gr_mem[1] == nullptr));
  }

  // The state home private and this user's again.
  void TakeBackStateHome() {
    if (CanRunAsNobody()) {
      ASSERT_EQ(::chown(state.Path().c_str(), ::geteuid(), ::getegid()), 0);
    }
    ::chmod(state.Path().c_str(), 0700);
  }

  // CLUB.DTA becomes a link to the private file.
  void SwapForLinkToSecret() {
    ASSERT_EQ(::unlink(file.c_str()), 0);
    ASSERT_EQ(::symlink(secret.c_str(), file.c_str()), 0);
  }

  void ExpectSecretUntouched() {
    ::chmod(secret.c_str(), 0600);
    EXPECT_EQ(ReadFileBytes(secret), kSecret);
    ::chmod(secret.c_str(), 0400);
    EXPECT_EQ(ModeOf(secret), 0400u);
  }

  TTempDir dir, state, privateDir;
  std::string file, secret;
};

// A journal beside CLUB.DTA, in the old shape and with a set-uid mode, is
// neither applied nor removed.
TEST_F(SharedFolderTest, AJournalBesideTheFileIsNeverRead) {
  const std::string beside = dir / ".CLUB.DTA.journal";
  const struct stat info = [&] {
    struct stat s {};
    ::stat(file.c_str(), &s);
    return s;
  }();
  std::string planted = "CLUBJNL1";
  auto put = [&](uint64_t value, int size) {
    for (int i = 0; i < size; ++i) planted.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  put(info.st_dev, 8);
  put(info.st_ino, 8);
  put(04755, 4);
  put(kNew.size(), 8);
  planted += kNew;
  put(0, 8);
  WriteFileBytes(beside, planted);
  const TRecoveryResult recovery = CompleteInterruptedSaveOf(file);
  EXPECT_TRUE(recovery.Status.Ok());
  EXPECT_FALSE(recovery.Completed);
  EXPECT_EQ(ReadFileBytes(file), kOld);
  EXPECT_EQ(ModeOf(file), 0644u);
  EXPECT_EQ(ReadFileBytes(beside), planted) << "not removed either";
}

// Recovery gives the file no bit it did not have, and never a set-id or
// sticky bit; it leaves it read-only.
TEST_F(SharedFolderTest, TheModeNeverComesFromAJournal) {
  for (const unsigned mode : {04755u, 02644u, 0600u, 0444u}) {
    WriteFileBytes(file, kOld);
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    ASSERT_TRUE(LeaveJournal(file, kNew));
    const TRecoveryResult recovery = CompleteInterruptedSaveOf(file);
    EXPECT_TRUE(recovery.Completed) << std::oct << mode;
    EXPECT_EQ(ReadFileBytes(file), kNew + "89");
    EXPECT_EQ(ModeOf(file), mode & 0555) << std::oct << mode;
    ::chmod(file.c_str(), 0644);
  }
}

// Journals in the state folder that this user's saves cannot have written
// are ignored with a reason, at once; the file stays as it is and can be
// saved.
TEST_F(SharedFolderTest, AJournalThatIsNotOneNeverBlocksTheFile) {
  ASSERT_TRUE(LeaveJournal(file, kNew));
  const std::string name = Journals().at(0);
  const std::string journal = state / ("clubed/" + name);
  const std::string good = ReadFileBytes(journal);
  struct TCase {
    const char* what;
    std::function<void()> plant;
    const char* reason;
  };
  const TCase cases[] = {
      {"a FIFO", [&] { ::mkfifo(journal.c_str(), 0600); }, "it is not a regular file"},
      {"a link", [&] { ::symlink(secret.c_str(), journal.c_str()); }, "it is a link"},
      {"writable by others",
       [&] {
         WriteFileBytes(journal, good);
         ::chmod(journal.c_str(), 0666);
       },
       "others may write it"},
      {"writable by its group",
       [&] {
         WriteFileBytes(journal, good);
         ::chmod(journal.c_str(), 0620);
       },
       "others may write it"},
      {"of an older version", [&] { WriteFileBytes(journal, "CLUBJNL1" + good.substr(8)); },
       "older version"},
      {"20 GB, sparse",
       [&] {
         WriteFileBytes(journal, good);
         std::filesystem::resize_file(journal, 20ULL << 30);
       },
       "it is larger than any save could make it"},
  };
  for (const TCase& c : cases) {
    ::unlink(journal.c_str());
    c.plant();
    const auto start = std::chrono::steady_clock::now();
    const TRecoveryResult recovery = CompleteInterruptedSaveOf(file);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.what;
    EXPECT_TRUE(recovery.Status.Ok()) << c.what;
    EXPECT_FALSE(recovery.Completed) << c.what;
    EXPECT_NE(recovery.Ignored.find(c.reason), std::string::npos)
        << c.what << ": " << recovery.Ignored;
    EXPECT_EQ(ReadFileBytes(file), kOld) << c.what;
    ExpectSecretUntouched();
  }
  ::unlink(journal.c_str());
  EXPECT_TRUE(OverwriteFileSafely(file, kNew).Ok());
}

// A journal of the user's own that the user may not read (mode 000) is
// ignored with the reason, and the file is read and saved as it is.
TEST_F(SharedFolderTest, AnUnreadableJournalIsIgnoredWithTheReason) {
  if (!CanRunAsNobody()) GTEST_SKIP() << "root reads any journal; needs root to be another user";
  ASSERT_EQ(::chown(state.Path().c_str(), kNobody, kNoGroup), 0);
  ASSERT_EQ(::chown(file.c_str(), kNobody, kNoGroup), 0);
  ASSERT_EQ(::chown(dir.Path().c_str(), kNobody, kNoGroup), 0);
  const int code = RunInChild(true, [&] {
    if (!LeaveJournal(file, kNew)) return 1;
    const std::string journal = state / ("clubed/" + Journals().at(0));
    if (::chmod(journal.c_str(), 0) != 0) return 2;
    const TRecoveryResult recovery = CompleteInterruptedSaveOf(file);
    if (!recovery.Status.Ok() || recovery.Completed) return 3;
    if (recovery.Ignored.find("Permission denied") == std::string::npos) return 4;
    return OverwriteFileSafely(file, "AB").Ok() ? 0 : 5;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadFileBytes(file), "AB23456789");
}

// A journal of another user (planted in the user's state folder, or the
// state folder itself another user's, as for root with that user's HOME)
// is never read; a save that needs a journal then fails and says why.
TEST_F(SharedFolderTest, OnlyTheUsersOwnJournalIsTrusted) {
  if (!CanRunAsNobody()) GTEST_SKIP() << "needs root to act as another user";
  ASSERT_TRUE(LeaveJournal(file, kNew));
  const std::string journal = state / ("clubed/" + Journals().at(0));
  ASSERT_EQ(::chown(journal.c_str(), kNobody, kNoGroup), 0);
  TRecoveryResult recovery = CompleteInterruptedSaveOf(file);
  EXPECT_FALSE(recovery.Completed);
  EXPECT_NE(recovery.Ignored.find("it belongs to another user"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(file), kOld);

  // The whole state folder is nobody's: nothing in it is read, even a
  // journal of our own.
  ASSERT_EQ(::chown(journal.c_str(), 0, 0), 0);
  ASSERT_EQ(::chown(state.Path().c_str(), kNobody, kNoGroup), 0);
  ASSERT_EQ(::chown((state / "clubed").c_str(), kNobody, kNoGroup), 0);
  recovery = CompleteInterruptedSaveOf(file);
  EXPECT_FALSE(recovery.Completed);
  EXPECT_EQ(recovery.Ignored, "No journal is read from " + state / "clubed" + ": " +
                                  state / "clubed" + " does not belong to you alone.");
  EXPECT_EQ(ReadFileBytes(file), kOld);
  ASSERT_EQ(::link(file.c_str(), (dir / "other").c_str()), 0);  // saves in place
  const TOverwriteResult saved = OverwriteFileSafely(file, kNew);
  EXPECT_FALSE(saved.Ok());
  EXPECT_EQ(saved.Status.Reason(),
            "It can only be saved in place here, which needs a safety copy in your own state "
            "folder, and " +
                state / "clubed" + " does not belong to you alone")
      << saved.Status.Reason();
  EXPECT_EQ(ReadFileBytes(file), kOld);
  EXPECT_TRUE(std::filesystem::exists(journal)) << "another user's journal is not removed";
}

// A state home in which others may rename the user's entries (another
// member of a shared group, or another user owning it while the `clubed`
// folder in it is the user's own) holds no journal to trust: its journal is
// neither completed nor removed. A sticky folder keeps others to their own
// entries, but not from making the `clubed` folder first: it is refused too.
TEST_F(SharedFolderTest, AStateHomeOthersMayChangeIsRefused) {
  enum class TOwner { User, ClassGroup, Nobody };
  struct TCase {
    unsigned mode;
    TOwner owner;
    bool trusted;
  };
  const TCase cases[] = {
      {0700, TOwner::User, true},        {0755, TOwner::User, true},
      {01777, TOwner::User, false},      {0722, TOwner::User, false},
      {0770, TOwner::ClassGroup, false}, {01770, TOwner::ClassGroup, false},
      {0700, TOwner::Nobody, false},     {0770, TOwner::User, UsersGroupIsPrivate()},
  };
  const std::string refused = "No journal is read from " + state / "clubed" + ": " +
                              state / "clubed" + " does not belong to you alone.";
  for (const TCase& c : cases) {
    if (c.owner != TOwner::User && !CanRunAsNobody()) continue;
    const std::string what = std::to_string(c.mode) + " " + std::to_string(int(c.owner));
    TakeBackStateHome();
    ::chmod(file.c_str(), 0644);
    WriteFileBytes(file, kOld);
    ASSERT_TRUE(LeaveJournal(file, kNew)) << what;
    if (c.owner != TOwner::User) {
      const uid_t owner = c.owner == TOwner::Nobody ? kNobody : ::geteuid();
      ASSERT_EQ(::chown(state.Path().c_str(), owner, kNoGroup), 0);
    }
    ASSERT_EQ(::chmod(state.Path().c_str(), c.mode), 0);
    const TRecoveryResult recovery = CompleteInterruptedSaveOf(file);
    EXPECT_TRUE(recovery.Status.Ok()) << what;
    EXPECT_EQ(recovery.Completed, c.trusted) << what;
    EXPECT_EQ(ReadFileBytes(file), c.trusted ? kNew + "89" : kOld) << what;
    if (!c.trusted) {
      EXPECT_EQ(recovery.Ignored, refused) << what;
      EXPECT_EQ(Journals().size(), 1u) << what << ": left alone";
      TakeBackStateHome();
      EXPECT_TRUE(CompleteInterruptedSaveOf(file).Completed) << what;
    }
  }
}

// The user's group is shared when another user has it as their own group,
// though /etc/group names no member: a state home that group may write is
// refused then. Another user is added to a copy of /etc/passwd seen only
// by a child in a mount namespace of its own.
TEST_F(SharedFolderTest, AGroupThatIsAnotherUsersOwnIsNoPrivateGroup) {
  if (!CanRunAsNobody() || !UsersGroupIsPrivate()) GTEST_SKIP() << "needs root in a private group";
  constexpr int kNoNamespace = 77;
  ASSERT_TRUE(LeaveJournal(file, kNew));
  ASSERT_EQ(::chmod(state.Path().c_str(), 0770), 0);
  const std::string passwd = privateDir / "passwd";
  WriteFileBytes(passwd, ReadFileBytes("/etc/passwd") +
                             "assistant:x:4242:" + std::to_string(::getegid()) + "::/:/bin/sh\n");
  const int code = RunInChild(false, [&] {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(passwd.c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr) != 0)
      return kNoNamespace;
    const TRecoveryResult recovery = CompleteInterruptedSaveOf(file);
    return !recovery.Completed &&
                   recovery.Ignored.find("does not belong to you alone") != std::string::npos
               ? 0
               : 1;
  });
  if (code == kNoNamespace) GTEST_SKIP() << "no mount namespace to try it in";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadFileBytes(file), kOld);
  EXPECT_TRUE(CompleteInterruptedSaveOf(file).Completed) << "the group is private again";
}

// The state folder is made private where it is missing, the state home
// named by the environment too.
TEST_F(SharedFolderTest, AMissingStateFolderIsMadePrivate) {
  const std::string home = state / "not yet";
  ::setenv("XDG_STATE_HOME", home.c_str(), 1);
  ASSERT_EQ(::link(file.c_str(), (dir / "other").c_str()), 0);  // saves in place
  const TOverwriteResult saved = OverwriteFileSafely(file, kNew);
  EXPECT_TRUE(saved.Ok()) << saved.Status.Reason();
  EXPECT_EQ(ModeOf(home), 0700u);
  EXPECT_EQ(ModeOf(home + "/clubed"), 0700u);
  EXPECT_EQ(EntriesOf(home + "/clubed"), std::vector<std::string>{});
}

// The identity of the held file is checked on every handle: a name swapped
// for a link after the opening is neither completed nor written through.
TEST_F(SharedFolderTest, RecoveryWritesOnlyThroughAHandleOfTheHeldFile) {
  ASSERT_TRUE(LeaveJournal(file, kNew));
  THeldFile held;
  ASSERT_TRUE(THeldFile::Open(RealFileSystem(), file, held).Ok());
  SwapForLinkToSecret();
  const TRecoveryResult recovery = CompleteInterruptedSave(RealFileSystem(), held, kTestMaxContent);
  EXPECT_FALSE(recovery.Status.Ok());
  EXPECT_FALSE(recovery.Completed);
  ExpectSecretUntouched();
}

// A link put in CLUB.DTA's place while it is held, or at the moment the
// save begins: the save replaces the name with the lists and the held
// file's own old bytes, and the link's target is never written or read.
TEST_F(SharedFolderTest, ASaveWritesOnlyTheHeldFileWithItsOwnOldBytes) {
  for (const bool atTheSave : {false, true}) {
    ::unlink(file.c_str());
    WriteFileBytes(file, kOld);
    ::chmod(file.c_str(), 0644);
    TFaultyFileSystem files;
    THeldFile held;
    ASSERT_TRUE(THeldFile::Open(files, file, held).Ok());
    if (!atTheSave) {
      SwapForLinkToSecret();
      EXPECT_TRUE(held.ChangedOnDisk(files));
    } else {
      files.BeforeCall = [&](TFileCall) {
        if (files.Calls == 1) SwapForLinkToSecret();
      };
    }
    const TOverwriteResult saved =
        OverwriteHeldFile(files, held, [&](TContentSink& sink) { return sink.Put("AB", 2); });
    files.BeforeCall = nullptr;
    EXPECT_TRUE(saved.Ok()) << saved.Status.Reason();
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_EQ(ReadFileBytes(file), "AB23456789") << "the tail is the held file's";
    EXPECT_EQ(ModeOf(file), 0444u);
    ExpectSecretUntouched();
  }
}

// A folder on the way to CLUB.DTA swapped for a link to another class's
// folder between the resolving of the path and the opening of its folder:
// the file held is the one its real path names, never another behind the
// name shown.
TEST_F(SharedFolderTest, AFolderSwappedForALinkWhileOpeningIsNeverHeldUnderItsOldName) {
  const std::string sub = dir / "sub";
  const std::string other = privateDir / "other-class";
  ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(other.c_str(), 0755), 0);
  WriteFileBytes(sub + "/CLUB.DTA", kOld);
  WriteFileBytes(other + "/CLUB.DTA", kNew);
  TFaultyFileSystem files;
  bool resolved = false, swapped = false;
  files.BeforeCall = [&](TFileCall call) {
    if (call == TFileCall::ResolvePath) {
      resolved = true;
    } else if (resolved && !swapped && call == TFileCall::Open) {
      swapped = true;
      ASSERT_EQ(::rename(sub.c_str(), (dir / "sub.real").c_str()), 0);
      ASSERT_EQ(::symlink(other.c_str(), sub.c_str()), 0);
    }
  };
  THeldFile held;
  const TIoStatus opened = THeldFile::Open(files, sub + "/CLUB.DTA", held);
  files.BeforeCall = nullptr;
  if (!opened.Ok()) return;  // refusing is sound too
  char* real = ::realpath(held.RealPath().c_str(), nullptr);
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(std::string(real), held.RealPath()) << "the path shown passes through a link";
  std::free(real);
  struct stat named {};
  ASSERT_EQ(::stat(held.RealPath().c_str(), &named), 0);
  EXPECT_EQ(static_cast<uint64_t>(named.st_ino), held.Identity().Inode);
}

// A link planted as CLUB.DTA that leads to a FIFO or a device (a watchdog,
// a serial line, a tape) is refused without opening what it leads to:
// opening some devices acts on them.
TEST_F(SharedFolderTest, AFileThatIsNotRegularIsRefusedWithoutBeingOpened) {
  const std::string fifo = privateDir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  ASSERT_EQ(::unlink(file.c_str()), 0);
  ASSERT_EQ(::symlink(fifo.c_str(), file.c_str()), 0);
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, fifo.c_str(), IN_OPEN), 0);
  THeldFile held;
  const TIoStatus opened = THeldFile::Open(RealFileSystem(), file, held);
  EXPECT_FALSE(opened.Ok());
  EXPECT_EQ(opened.Reason(), "It is not a regular file");
  char events[256];
  EXPECT_LT(::read(watch, events, sizeof events), 0) << "the FIFO was opened";
  ::close(watch);
}

// State-folder journals name the file by device, inode and birth time: a
// file that took the name (and perhaps the inode) of one that had a journal
// is not completed by it, and the journal of a file that is gone goes.
TEST_F(SharedFolderTest, AJournalCompletesOnlyTheFileItWasWrittenFor) {
  ASSERT_TRUE(LeaveJournal(file, kNew));
  ASSERT_EQ(Journals().size(), 1u);
  ASSERT_EQ(::unlink(file.c_str()), 0);
  const std::string other = dir / "OTHER.DTA";
  WriteFileBytes(other, kOld);
  const TRecoveryResult recovery = CompleteInterruptedSaveOf(other);
  EXPECT_FALSE(recovery.Completed);
  EXPECT_EQ(ReadFileBytes(other), kOld);
  EXPECT_EQ(Journals(), std::vector<std::string>{}) << "its file is gone";

  // A copy of the folder made after an interrupted save is not completed;
  // the original is.
  WriteFileBytes(file, kOld);
  ASSERT_TRUE(LeaveJournal(file, kNew));
  const std::string copy = dir / "copy.dta";
  std::filesystem::copy_file(file, copy);
  EXPECT_FALSE(CompleteInterruptedSaveOf(copy).Completed);
  EXPECT_EQ(ReadFileBytes(copy), kOld);
  EXPECT_TRUE(CompleteInterruptedSaveOf(file).Completed);
  EXPECT_EQ(ReadFileBytes(file), kNew + "89");
}

// A lock that another program holds is told from another editor's: an
// exclusive flock without the editors' mark, or a record lock for writing;
// a program that only reads (a shared record lock) is no holder.
TEST_F(SharedFolderTest, ALockOfAnotherProgramIsNamedAsSuch) {
  TFileSystem& files = RealFileSystem();
  struct TCase {
    const char* what;
    int (*take)(int fd);
    TLockState seen;
  };
  const TCase cases[] = {
      {"flock", [](int fd) { return ::flock(fd, LOCK_EX); }, TLockState::HeldByAnotherProgram},
      {"record lock for writing",
       [](int fd) {
         struct flock lock {};
         lock.l_type = F_WRLCK;
         lock.l_whence = SEEK_SET;
         return ::fcntl(fd, F_OFD_SETLK, &lock);
       },
       TLockState::HeldByAnotherProgram},
      {"record lock for reading",
       [](int fd) {
         struct flock lock {};
         lock.l_type = F_RDLCK;
         lock.l_whence = SEEK_SET;
         return ::fcntl(fd, F_OFD_SETLK, &lock);
       },
       TLockState::Locked},
  };
  for (const TCase& c : cases) {
    const int other = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(c.take(other), 0) << c.what;
    THeldFile held;
    ASSERT_TRUE(THeldFile::Open(files, file, held).Ok());
    EXPECT_EQ(held.Lock(files), c.seen) << c.what;
    ::close(other);
  }
}

// Two holders of one file: the second learns of the first; an outside
// change of the held file is seen, whatever it was.
TEST_F(SharedFolderTest, TheLockAndOutsideChangesAreSeen) {
  TFileSystem& files = RealFileSystem();
  THeldFile first, second;
  ASSERT_TRUE(THeldFile::Open(files, file, first).Ok());
  ASSERT_TRUE(THeldFile::Open(files, file, second).Ok());
  EXPECT_EQ(first.Lock(files), TLockState::Locked);
  EXPECT_EQ(second.Lock(files), TLockState::HeldByAnother);
  EXPECT_FALSE(first.ChangedOnDisk(files));
  // A save keeps the lock and is no outside change.
  ASSERT_TRUE(
      OverwriteHeldFile(files, first, [&](TContentSink& sink) { return sink.Put("AB", 2); }).Ok());
  EXPECT_FALSE(first.ChangedOnDisk(files));
  THeldFile third;
  ASSERT_TRUE(THeldFile::Open(files, file, third).Ok());
  EXPECT_EQ(third.Lock(files), TLockState::HeldByAnother);

  const std::function<void()> changes[] = {
      [&] { std::filesystem::resize_file(file, 0); },
      [&] {
        ::unlink(file.c_str());
        WriteFileBytes(file, std::string(1 << 20, 'x'));
      },
      [&] { ::chmod(file.c_str(), 0644); },
  };
  for (const auto& change : changes) {
    THeldFile held;
    ASSERT_TRUE(THeldFile::Open(files, file, held).Ok());
    EXPECT_FALSE(held.ChangedOnDisk(files));
    ::chmod(file.c_str(), 0644);
    change();
    EXPECT_TRUE(held.ChangedOnDisk(files));
  }
}

}  // namespace
