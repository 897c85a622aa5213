// The seam through which tests make file operations fail: a write failing
// after N bytes, a full disk, a failing fsync (any one of a save's), close or
// rename, a directory that refuses new files or cannot be opened. Every
// write, fsync, close, rename, file creation and directory opening of dos/
// passes through the calls below.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>

/// Faults armed for the following calls. Each one-shot fault clears itself
/// when it fires; DiskFull holds until reset.
struct TDosFaults {
  /// Writes may put out this many more bytes in all; the write that would go
  /// beyond puts out the part that fits, and the next write fails with
  /// WriteErrno. -1: no such fault.
  int64_t FailWriteAfter = -1;
  int WriteErrno = EIO;
  /// A write that would make a file longer than it is puts out only the part
  /// that fits within the file's length; the next such write fails with ENOSPC.
  bool DiskFull = false;
  /// errno for one fsync, 0 for none: the one after FailFsyncSkip others
  /// have succeeded, so that any fsync of a save (the folder's too) can be
  /// made to fail.
  int FailFsync = 0;
  int FailFsyncSkip = 0;
  int FailClose = 0;   // errno for the next close (the descriptor is closed all the same)
  int FailRename = 0;  // errno for the next rename
  /// errno for every exclusive creation of a new file while set; only in the
  /// folder FailCreateIn when that is given.
  int FailCreate = 0;
  std::string FailCreateIn{};
  int FailOpenFolder = 0;  // errno for every opening of a directory while set
};

/// The faults in force. Tests set them; everything else leaves them alone.
TDosFaults& DosFaults();

/// Arms faults for one scope and clears them at its end.
class TScopedDosFaults {
 public:
  explicit TScopedDosFaults(const TDosFaults& faults) { DosFaults() = faults; }
  ~TScopedDosFaults() { DosFaults() = TDosFaults{}; }
  TScopedDosFaults(const TScopedDosFaults&) = delete;
  TScopedDosFaults& operator=(const TScopedDosFaults&) = delete;
};

// The POSIX calls of dos/, with the faults applied; same results and errno
// as the calls they stand for.
int SysOpen(const char* path, int flags, mode_t mode = 0);
ssize_t SysWrite(int fd, const void* buffer, size_t count);
int SysFsync(int fd);
int SysClose(int fd);
int SysRename(const char* from, const char* to);

/// Writes all `count` bytes, retrying short writes and interrupted calls.
/// Gives 0, or the errno of the write that failed; `written` says how many
/// bytes went out.
int SysWriteAll(int fd, const void* buffer, size_t count, size_t& written);
