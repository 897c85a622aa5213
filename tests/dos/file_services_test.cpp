// DOS file services: error codes, attributes, open modes and the read-only
// bit, find-first, the current directory, and the fault seam.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <stdexcept>

#include "dos/attributes.h"
#include "dos/directory.h"
#include "dos/exit.h"
#include "dos/file_io.h"
#include "dos/find_first.h"
#include "io/faulty_file_system.h"
#include "io/file_handle.h"
#include "tests/dos/temp_dir.h"

namespace {

TEST(DosErrorTest, ErrnoMapsToDosCodes) {
  // The mapping loses detail: EACCES and EPERM both become access denied, so the DOS code alone
  // cannot give the errno back.
  const std::pair<int, int16_t> cases[] = {
      {ENOENT, dosFileNotFound},  {ENOTDIR, dosPathNotFound}, {EMFILE, dosTooManyOpenFiles},
      {EACCES, dosAccessDenied},  {EPERM, dosAccessDenied},   {EBADF, dosInvalidHandle},
      {EROFS, dosWriteProtected}, {ENOSPC, dosDiskFull},      {EEXIST, dosFileExists},
  };
  for (auto [error, code] : cases) EXPECT_EQ(DosErrorFromErrno(error), code) << error;
  // A status made from an errno answers with the system's own text. With 0 in the second field, as
  // in the next check, the text comes from the DOS code.
  EXPECT_EQ(TDosStatus::FromErrno(ENOSPC).Message(), "No space left on device");
  EXPECT_EQ((TDosStatus{dosFileNotFound, 0}).Message(), "File not found");
}

// GoogleTest builds a new fixture object for each test, so every test below has its own `dir`.
class DosFileTest : public ::testing::Test {
 protected:
  TTempDir dir;
};

TEST_F(DosFileTest, OpenModesAndErrors) {
  const std::string file = dir / "CLUB.DTA";
  int handle = -1;
  EXPECT_EQ(DosOpen(RealFileSystem(), file, dosOpenRead, handle).Code, dosFileNotFound);
  // POSIX reports ENOENT both for a missing file and for a missing folder on the way to it, and
  // the table above maps ENOENT to file not found. The path code therefore needs a further look at
  // the parent folder.
  EXPECT_EQ(DosOpen(RealFileSystem(), dir / "missing/CLUB.DTA", dosOpenRead, handle).Code,
            dosPathNotFound);
  // A plain POSIX open for reading succeeds on a directory, so this refusal has to be made by the
  // service itself.
  EXPECT_EQ(DosOpen(RealFileSystem(), dir.Path(), dosOpenRead, handle).Code, dosAccessDenied)
      << "a directory";
  // The file is still absent at this point, so the answer also shows that a bad mode is reported
  // ahead of a missing file.
  EXPECT_EQ(DosOpen(RealFileSystem(), file, 0x3D07, handle).Code, dosInvalidAccessCode);

  ASSERT_TRUE(DosOpen(RealFileSystem(), file, dosCreate, handle).Ok());
  size_t done = 0;
  ASSERT_TRUE(DosWrite(RealFileSystem(), handle, "abcdef", 6, done).Ok());
  EXPECT_EQ(done, 6u);
  ASSERT_TRUE(DosClose(RealFileSystem(), handle).Ok());

  // Reopening starts at offset 0 and does not truncate: "XY" replaces "ab" and the other four
  // bytes stay.
  ASSERT_TRUE(DosOpen(RealFileSystem(), file, dosOpenReadWrite, handle).Ok());
  ASSERT_TRUE(DosWrite(RealFileSystem(), handle, "XY", 2, done).Ok());
  int64_t position = 0;
  // Offset 4 of "XYcdef" leaves two bytes, so the read of 8 below succeeds with `done` at 2.
  // Reaching the end is no error.
  ASSERT_TRUE(DosSeek(RealFileSystem(), handle, 4, dosSeekSet, position).Ok());
  char bytes[8] = {};
  ASSERT_TRUE(DosRead(RealFileSystem(), handle, bytes, 8, done).Ok());
  EXPECT_EQ(std::string(bytes, done), "ef") << "a short read only at the end";
  ASSERT_TRUE(DosClose(RealFileSystem(), handle).Ok());
  EXPECT_EQ(ReadFileBytes(file), "XYcdef") << "opening keeps the length";
}

// A FIFO would make a plain open wait for a writer (or a reader) for ever.
TEST_F(DosFileTest, OnlyARegularFileIsOpened) {
  const std::string fifo = dir / "CLUB.DTA";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  for (uint16_t mode : {dosOpenRead, dosOpenWrite, dosOpenReadWrite, dosCreate}) {
    int handle = -1;
    EXPECT_EQ(DosOpen(RealFileSystem(), fifo, mode, handle).Code, dosAccessDenied) << mode;
    // A refused open leaves the caller's handle as it was, so -1 still means that there is nothing
    // to close.
    EXPECT_EQ(handle, -1);
  }
  EXPECT_EQ(DosPathKind(RealFileSystem(), fifo), TPathKind::Other);
  EXPECT_EQ(DosPathKind(RealFileSystem(), dir.Path()), TPathKind::Directory);
  EXPECT_EQ(DosPathKind(RealFileSystem(), dir / "none"), TPathKind::Missing);
  // A device counts as Other just as a FIFO does; callers can't tell the two apart from the kind.
  EXPECT_EQ(DosPathKind(RealFileSystem(), "/dev/null"), TPathKind::Other);
}

// A link that another user swaps from a regular file to a FIFO or a device
// between the look by name and the opening: what it then leads to is
// refused without being opened (opening some devices acts on them).
TEST_F(DosFileTest, ALinkSwappedToAFifoAfterTheLookIsNotOpened) {
  const std::string regular = dir / "lists.csv", fifo = dir / "fifo", link = dir / "link";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  std::FILE* made = std::fopen(regular.c_str(), "w");
  ASSERT_NE(made, nullptr);
  std::fclose(made);
  ASSERT_EQ(::symlink(regular.c_str(), link.c_str()), 0);
  // The watch is non-blocking so that the read at the end returns -1 at once when no event is
  // queued, instead of hanging the test.
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  // The watch sits on the FIFO itself, not on the link, so it records an open by whatever path
  // leads there.
  ASSERT_GE(::inotify_add_watch(watch, fifo.c_str(), IN_OPEN), 0);
  TFaultyFileSystem files;
  bool swapped = false;
  // The hook runs just before the file system's Open call. That places the swap exactly in the gap
  // between the look by name, which still saw a regular file, and the opening, without threads or
  // timing.
  files.BeforeCall = [&](TFileCall call) {
    // The flag limits the swap to the first Open; if the service opens again, it finds the FIFO
    // link already in place.
    if (call != TFileCall::Open || swapped) return;
    swapped = true;
    ASSERT_EQ(::unlink(link.c_str()), 0);
    ASSERT_EQ(::symlink(fifo.c_str(), link.c_str()), 0);
  };
  int handle = -1;
  EXPECT_EQ(DosOpen(files, link, dosOpenRead, handle).Code, dosAccessDenied);
  EXPECT_EQ(handle, -1);
  char events[256];
  // The refusal code alone would not prove the point, since a service could open the FIFO, notice
  // its kind and close it again. An empty event queue rules that out.
  EXPECT_LT(::read(watch, events, sizeof events), 0) << "the FIFO was opened";
  ::close(watch);
}

TEST_F(DosFileTest, ReadOnlyMeansNoWriteBitsForEveryUser) {
  const std::string file = dir / "club.dta";
  WriteFileBytes(file, "data");
  ::chmod(file.c_str(), 0644);
  // The starting value 0xFF makes the 0 below meaningful: the call must have written it.
  uint8_t attributes = 0xFF;
  ASSERT_TRUE(DosGetAttributes(RealFileSystem(), file, attributes).Ok());
  EXPECT_EQ(attributes, 0);

  ASSERT_TRUE(DosSetAttributes(RealFileSystem(), file, faReadOnly).Ok());
  // Setting the attribute clears the write bits of owner, group and others: 0644 without 0222 is
  // 0444.
  EXPECT_EQ(ModeOf(file), 0444u);
  ASSERT_TRUE(DosGetAttributes(RealFileSystem(), file, attributes).Ok());
  EXPECT_EQ(attributes, faReadOnly);
  int handle = -1;
  // Also when the tests run as root, who may write anything on POSIX.
  EXPECT_EQ(DosOpen(RealFileSystem(), file, dosOpenReadWrite, handle).Code, dosAccessDenied);
  // Creating over an existing read-only file is refused too; otherwise it would truncate the
  // protected bytes.
  EXPECT_EQ(DosOpen(RealFileSystem(), file, dosCreate, handle).Code, dosAccessDenied);
  ASSERT_TRUE(DosOpen(RealFileSystem(), file, dosOpenRead, handle).Ok());
  ASSERT_TRUE(DosClose(RealFileSystem(), handle).Ok());

  ASSERT_TRUE(DosSetAttributes(RealFileSystem(), file, 0).Ok());
  // Clearing the attribute adds the owner's write bit alone: 0444 with 0200 is 0644. Group and
  // others do not gain write permission.
  EXPECT_EQ(ModeOf(file), 0644u) << "the owner gets write permission back";
  EXPECT_EQ(DosGetAttributes(RealFileSystem(), dir / "none", attributes).Code, dosFileNotFound);
  ASSERT_TRUE(DosGetAttributes(RealFileSystem(), dir.Path(), attributes).Ok());
  EXPECT_EQ(attributes, faDirectory);
}

TEST_F(DosFileTest, PathsLongerThanSeventyNineCharactersWork) {
  std::string deep = dir.Path();
  // mkdir makes one level at a time, so the path grows and is created step by step until it has at
  // least 300 characters.
  while (deep.size() < 300) {
    deep += "/a-rather-long-directory-name";
    ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
  }
  const std::string file = deep + "/CLUB.DTA";
  int handle = -1;
  ASSERT_TRUE(DosOpen(RealFileSystem(), file, dosCreate, handle).Ok());
  ASSERT_TRUE(DosClose(RealFileSystem(), handle).Ok());
  uint8_t attributes = 0;
  EXPECT_TRUE(DosGetAttributes(RealFileSystem(), file, attributes).Ok());

  std::string before;
  ASSERT_TRUE(DosCurrentDirectory(RealFileSystem(), before).Ok());
  ASSERT_EQ(::chdir(deep.c_str()), 0);
  std::string current;
  // The status is kept and checked after the change back. The working directory belongs to the
  // whole process, and a failed ASSERT here would return with later tests still running inside
  // `deep`.
  const TDosStatus status = DosCurrentDirectory(RealFileSystem(), current);
  ASSERT_EQ(::chdir(before.c_str()), 0);
  ASSERT_TRUE(status.Ok());
  // The temporary folder may itself be reached through a link, while the current directory is
  // reported resolved, so the expected path is resolved as well. realpath allocates the result,
  // which the test must free.
  char* real = ::realpath(deep.c_str(), nullptr);
  EXPECT_EQ(current, real) << "in full, no slash at the end";
  std::free(real);
}

// The root is the one exception to the rule of no slash at the end, since without it the path
// would be empty.
TEST(DosDirectoryTest, RootEndsInASlash) {
  std::string before;
  ASSERT_TRUE(DosCurrentDirectory(RealFileSystem(), before).Ok());
  ASSERT_EQ(::chdir("/"), 0);
  std::string current;
  const TDosStatus status = DosCurrentDirectory(RealFileSystem(), current);
  ASSERT_EQ(::chdir(before.c_str()), 0);
  ASSERT_TRUE(status.Ok());
  EXPECT_EQ(current, "/");
}

TEST(DosFindTest, PatternsIgnoreLetterCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // A pattern must cover the whole name, which is why "*a*b" refuses "xaxxbc". A "?" takes exactly
  // one character, so "C?UB.*" refuses "CUB.x". "*.*" follows DOS and accepts a name without a
  // dot. The empty alternative after the last ";" matches nothing here.
  const Case cases[] = {
      {"CLUB.DTA", "club.dta", true},
      {"CLUB.DTA", "CLUB.DTA.bak", false},
      {"*.DTA", "game.dta", true},
      {"*.DTA", "game.dtx", false},
      {"*.*", "README", true},
      {"*", "a.b.c", true},
      {"C?UB.*", "clUB.x", true},
      {"C?UB.*", "CUB.x", false},
      {"*a*b", "xaxxb", true},
      {"*a*b", "xaxxbc", false},
      // Alternatives, as the import's dialog lists tables and objects.
      {"*.csv;*.json", "Lists.JSON", true},
      {"*.csv;*.json", "lists.csv", true},
      {"*.csv;*.json", "lists.txt", false},
      {"*.csv;", "lists.json", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DosNameMatches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  }
}

TEST_F(DosFileTest, FindFirstHonoursTheAttributeMask) {
  WriteFileBytes(dir / "club.dta", "12345");
  WriteFileBytes(dir / "CLUB.DTA", "1");
  WriteFileBytes(dir / ".hidden.dta", "");
  ASSERT_EQ(::mkdir((dir / "sub.dta").c_str(), 0700), 0);

  TSearchRec rec;
  // Both spellings match when case is ignored. The one spelled as asked comes first, and the
  // search then goes on to the other.
  ASSERT_TRUE(DosFindFirst(RealFileSystem(), dir / "CLUB.DTA", faAnyFile, rec).Ok());
  EXPECT_EQ(rec.Name, "CLUB.DTA") << "the exact name first";
  ASSERT_TRUE(DosFindNext(rec).Ok());
  EXPECT_EQ(rec.Name, "club.dta");
  EXPECT_EQ(rec.Size, 5);
  EXPECT_EQ(DosFindNext(rec).Code, dosNoMoreFiles);

  // Collects the names in the order the search gives them, so the comparisons below pin the order
  // as well as the set.
  auto names = [&](uint8_t mask) {
    std::vector<std::string> found;
    TSearchRec r;
    for (TDosStatus s = DosFindFirst(RealFileSystem(), dir / "*.dta", mask, r); s.Ok();
         s = DosFindNext(r)) {
      found.push_back(r.Name);
    }
    return found;
  };
  // The mask adds kinds to the ordinary files, it does not select them: with 0 the hidden file and
  // the folder are left out. Capitals sort before small letters, as in byte order.
  EXPECT_EQ(names(0), (std::vector<std::string>{"CLUB.DTA", "club.dta"}));
  EXPECT_EQ(names(faReadOnly | faArchive), (std::vector<std::string>{"CLUB.DTA", "club.dta"}));
  EXPECT_EQ(names(faHidden), (std::vector<std::string>{".hidden.dta", "CLUB.DTA", "club.dta"}));
  // Asking for folders still gives the ordinary files, but not the hidden one, as each kind needs
  // its own bit.
  EXPECT_EQ(names(faDirectory), (std::vector<std::string>{"CLUB.DTA", "club.dta", "sub.dta"}));

  // A folder that exists but holds no match gives no more files; a folder that does not exist
  // gives path not found, as the last check shows.
  EXPECT_EQ(DosFindFirst(RealFileSystem(), dir / "*.xyz", faAnyFile, rec).Code, dosNoMoreFiles);

  // A bare name is looked up in the current directory.
  std::string before;
  ASSERT_TRUE(DosCurrentDirectory(RealFileSystem(), before).Ok());
  ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
  // "Club.Dta" is spelled like neither file, so there is no exact name to put first and CLUB.DTA
  // leads by order.
  const TDosStatus bare = DosFindFirst(RealFileSystem(), "Club.Dta", 0x3F, rec);
  ASSERT_EQ(::chdir(before.c_str()), 0);
  ASSERT_TRUE(bare.Ok());
  EXPECT_EQ(rec.Name, "CLUB.DTA");
  EXPECT_EQ(DosFindFirst(RealFileSystem(), dir / "nowhere/*.*", faAnyFile, rec).Code,
            dosPathNotFound);
}

TEST_F(DosFileTest, TheFaultyFileSystemCutsWritesAndFailsCalls) {
  const std::string file = dir / "f";
  const int fd = ::open(file.c_str(), O_CREAT | O_RDWR, 0600);
  ASSERT_GE(fd, 0);
  {
    // The first three bytes, "abc", reach the file before the error. The next write goes on at
    // offset 3, which gives "abcgh".
    TFaultyFileSystem files({.FailWriteAfter = 3, .WriteErrno = EIO});
    EXPECT_EQ(WriteAll(files, fd, "abcdef", 6).Errno(), EIO);
    EXPECT_TRUE(WriteAll(files, fd, "gh", 2).Ok()) << "the fault fires once";
  }
  EXPECT_EQ(ReadFileBytes(file), "abcgh");
  {
    TFaultyFileSystem files({.DiskFull = true});
    // The file is 5 bytes long. From offset 2, "WXY" fills bytes 2 to 4, and "Z" would make the
    // file grow, which is what the full disk refuses.
    ASSERT_EQ(::lseek(fd, 2, SEEK_SET), 2);
    EXPECT_EQ(WriteAll(files, fd, "WXYZ", 4).Errno(), ENOSPC);
  }
  EXPECT_EQ(ReadFileBytes(file), "abWXY") << "bytes within the file's length still go out";
  {
    TFaultyFileSystem files(
        {.FailFsync = EIO, .FailClose = EIO, .FailRename = EXDEV, .FailCreate = EACCES});
    int64_t calls = 0;
    files.BeforeCall = [&](TFileCall) { ++calls; };
    // The fault is used up by the first call, so the second flush succeeds.
    EXPECT_EQ(files.Fsync(fd), -1);
    EXPECT_EQ(files.Fsync(fd), 0);
    EXPECT_EQ(files.RenameAt(AT_FDCWD, file.c_str(), AT_FDCWD, (dir / "g").c_str()), -1);
    EXPECT_EQ(errno, EXDEV);
    TFileHandle made;
    EXPECT_EQ(OpenAt(files, AT_FDCWD, dir / "new", O_CREAT | O_EXCL | O_WRONLY, 0600, made).Errno(),
              EACCES);
    // The handle takes over `fd`, so from here on it is the handle that closes the descriptor.
    TFileHandle handle(files, fd);
    EXPECT_EQ(handle.Close().Errno(), EIO);
    // Two flushes, a rename, an open and a close make five. Calls that were made to fail count
    // too, and the hook sees them as well.
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(files.Calls, 5);
  }
  EXPECT_EQ(::close(fd), -1) << "the descriptor is closed all the same";
}

// A status that nobody set must not read as success, or a forgotten assignment would pass for a
// finished operation.
TEST(DosStatusTest, AStatusNeverFilledInIsAFailure) {
  const TDosStatus status;
  EXPECT_FALSE(status.Ok());
  EXPECT_NE(status.Message(), "");
  EXPECT_TRUE(TDosStatus::Success().Ok());
}

// Each service looks at the disk only through the file system it is given:
// a fault armed there reaches its result, and its calls are seen there.
TEST_F(DosFileTest, EachServiceGoesThroughTheFileSystemItIsGiven) {
  const std::string file = dir / "CLUB.DTA";
  WriteFileBytes(file, "abc");
  ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0700), 0);
  struct Case {
    const char* name;
    std::function<bool(TFileSystem&)> call;  // whether it succeeded
  };
  const Case cases[] = {
      {"open",
       [&](TFileSystem& files) {
         int handle = -1;
         const bool opened = DosOpen(files, file, dosOpenRead, handle).Ok();
         if (opened) {
           EXPECT_TRUE(DosClose(files, handle).Ok());
         }
         return opened;
       }},
      {"path kind",
       [&](TFileSystem& files) { return DosPathKind(files, file) == TPathKind::RegularFile; }},
      {"readable", [&](TFileSystem& files) { return DosReadable(files, file); }},
      {"writable", [&](TFileSystem& files) { return DosWritable(files, file); }},
      {"get attributes",
       [&](TFileSystem& files) {
         uint8_t attributes = 0;
         return DosGetAttributes(files, file, attributes).Ok();
       }},
      {"set attributes",
       [&](TFileSystem& files) { return DosSetAttributes(files, file, faReadOnly).Ok(); }},
      {"find first",
       [&](TFileSystem& files) {
         TSearchRec rec;
         return DosFindFirst(files, dir / "*", faAnyFile, rec).Ok();
       }},
      {"current directory",
       [&](TFileSystem& files) {
         std::string current;
         return DosCurrentDirectory(files, current).Ok();
       }},
  };
  // The mode is put back for each case, because "set attributes" leaves the file read-only.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::chmod(file.c_str(), 0600);
    // First run, without faults: the service succeeds and the counter shows that it called this
    // file system.
    TFaultyFileSystem seen;
    EXPECT_TRUE(c.call(seen));
    EXPECT_GT(seen.Calls, 0);
    TFaultyFileSystem failing;
    // Second run: the hook throws at the first call, and the exception must come out of the
    // service. One that went straight to the system instead would return normally and fail the
    // check.
    failing.BeforeCall = [](TFileCall) { throw std::runtime_error("called"); };
    EXPECT_THROW(c.call(failing), std::runtime_error);
  }
}

TEST(IoStatusTest, AStatusNeverFilledInIsAFailure) {
  const TIoStatus status;
  EXPECT_FALSE(status.Ok());
  EXPECT_NE(status.Reason(), "");
  EXPECT_TRUE(TIoStatus::Done().Ok());
  EXPECT_EQ(TIoStatus::FromErrno(ENOSPC).Reason(), "No space left on device");
}

TEST(DosExitDeathTest, ExitRunsTheHooksFirst) {
  // In this style the child runs the test program afresh instead of going on from a bare fork. The
  // hook is added inside the statement, so it exists in the child alone and the parent's exit is
  // not affected.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        DosAddExitHook([] { std::fputs("restored\n", stderr); });
        DosExit(3);
      },
      ::testing::ExitedWithCode(3), "restored");
}

}  // namespace
