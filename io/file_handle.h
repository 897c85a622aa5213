// An open file or folder that closes itself: move-only, so that exactly one
// owner closes it. Close() is the checked close of a file whose writing must
// be known to have succeeded; the destructor closes what is left unchecked,
// on paths that already failed.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "io/file_system.h"
#include "io/io_status.h"

class TFileHandle {
 public:
  TFileHandle() = default;
  TFileHandle(TFileSystem& files, int fd) : files_(&files), fd_(fd) {}
  ~TFileHandle();
  TFileHandle(TFileHandle&& other) noexcept;
  TFileHandle& operator=(TFileHandle&& other) noexcept;
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  /// Closes it and says whether the close succeeded; the handle is closed
  /// either way.
  TIoStatus Close();

 private:
  TFileSystem* files_ = nullptr;
  int fd_ = -1;
};

/// Opens `name` in the open folder `folder` (or AT_FDCWD) into `handle`.
TIoStatus OpenAt(TFileSystem& files, int folder, const std::string& name, int flags, mode_t mode,
                 TFileHandle& handle);
/// Writes all `count` bytes, retrying short writes.
TIoStatus WriteAll(TFileSystem& files, int fd, const void* buffer, size_t count);
/// Writes to a file front to back from where it stands, at `start`, each
/// piece whole (WriteAll); every few MiB written are handed to the disk at
/// once (StartWriteback), so that the fsync at the end finds little left to
/// write and the disk works while the next bytes are made.
class TStreamedWrite {
 public:
  TStreamedWrite(TFileSystem& files, int fd, uint64_t start = 0)
      : files_(&files), fd_(fd), written_(start), handedOver_(start) {}
  TIoStatus Write(const void* buffer, size_t count);
  /// Where the next byte goes: `start` and every byte written since.
  uint64_t Position() const { return written_; }

 private:
  TFileSystem* files_;
  int fd_;
  uint64_t written_;
  uint64_t handedOver_;  // where the part not yet handed to the disk starts
};

/// Writes all `count` bytes at `offset`.
TIoStatus PWriteAll(TFileSystem& files, int fd, const void* buffer, size_t count, int64_t offset);
/// Reads up to `count` bytes at `offset`; `done` is less only at the end.
TIoStatus PReadFull(TFileSystem& files, int fd, void* buffer, size_t count, int64_t offset,
                    size_t& done);
/// Copies `length` bytes of `from`, starting at `fromOffset`, to where `to`
/// stands, in large blocks; a source that ends early is a failure.
TIoStatus CopyBytes(TFileSystem& files, int from, int64_t fromOffset, TStreamedWrite& to,
                    uint64_t length);
/// Makes sure of the room on the disk for the first `length` bytes of the
/// file, keeping its length (TFileSystem::Reserve); EOPNOTSUPP where the
/// file system cannot.
TIoStatus ReserveRoom(TFileSystem& files, int fd, uint64_t length);
/// fstat as a status.
TIoStatus StatOf(TFileSystem& files, int fd, struct stat& info);
/// Flushes an open folder, so that the entries made or removed in it reach
/// the disk; a file system that cannot flush a folder counts as done.
TIoStatus FlushFolder(TFileSystem& files, int folder);
