// A file system for tests that makes calls fail the way disks and folders
// do (a write or read cut short, a full disk, a failing fsync, close or rename, a
// folder that takes no new file or cannot be opened) and lets a test see,
// and stop the process at, every call in order: a kill at any point of a
// save, reached on purpose.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>

#include "io/file_system.h"

/// The kinds of call, as the hook sees them.
enum class TFileCall : uint8_t {
  Open,
  Read,
  Write,
  Fsync,
  Writeback,
  Close,
  Stat,
  Rename,
  Unlink,
  MakeFolder,
  ChangeMode,
  ChangeOwner,
  Truncate,
  Reserve,
  Lock,
  Attributes,
  ListFolder,
  ResolvePath,
  Access,
  ChangeFlags,
  NameMax,
  CurrentFolder,
  ReadLink,
};

/// Faults armed for the following calls. Each one-shot fault clears itself
/// when it fires; DiskFull holds until cleared.
struct TFileFaults {
  /// Writes may put out this many more bytes in all; the write that would go
  /// beyond puts out the part that fits, and the next write fails with
  /// WriteErrno. -1: no such fault.
  int64_t FailWriteAfter = -1;
  int WriteErrno = EIO;
  /// A write that would make a file longer than it is puts out only the part
  /// that fits within the file's length; the next such write fails with
  /// ENOSPC, and so does a reservation of room beyond the file's end.
  bool DiskFull = false;
  /// errno for every reservation of room while set (EOPNOTSUPP: a file
  /// system that cannot reserve).
  int FailReserve = 0;
  /// errno for one fsync, 0 for none: the one after FailFsyncSkip others
  /// have succeeded, so that any fsync of a save (the folder's too) can be
  /// made to fail.
  int FailFsync = 0;
  int FailFsyncSkip = 0;
  /// errno for the next close of a file open for writing, where a close can
  /// report a write that failed late (the descriptor is closed all the same).
  int FailClose = 0;
  int FailRename = 0;  // errno for the next rename
  /// errno for every exclusive creation of a new file while set; only in the
  /// folder FailCreateIn (its path) when that is given.
  int FailCreate = 0;
  std::string FailCreateIn{};
  int FailOpenFolder = 0;  // errno for every opening of a folder while set
  /// Every read gives at most this many bytes while set, as a pipe, a
  /// network file system or a signal may cut a read short; 0 for no limit.
  size_t CutReadsTo = 0;
};

class TFaultyFileSystem : public TRealFileSystem {
 public:
  TFaultyFileSystem() = default;
  explicit TFaultyFileSystem(const TFileFaults& faults) : Faults(faults) {}

  TFileFaults Faults;
  /// Called before every call, with its kind; a test counts them, or ends
  /// the process at one.
  std::function<void(TFileCall)> BeforeCall;
  /// The calls made so far.
  int64_t Calls = 0;

  int OpenAt(int folder, const char* name, int flags, mode_t mode) override;
  ssize_t Read(int fd, void* buffer, size_t count) override;
  ssize_t PRead(int fd, void* buffer, size_t count, off_t offset) override;
  ssize_t Write(int fd, const void* buffer, size_t count) override;
  ssize_t PWrite(int fd, const void* buffer, size_t count, off_t offset) override;
  off_t Seek(int fd, off_t offset, int whence) override;
  int Fsync(int fd) override;
  int StartWriteback(int fd, off_t offset, off_t length) override;
  int Close(int fd) override;
  int Stat(int fd, struct stat& info) override;
  int StatAt(int folder, const char* name, struct stat& info, bool follow) override;
  int BirthTime(int fd, int64_t& seconds, uint32_t& nanoseconds, bool& known) override;
  int RenameAt(int fromFolder, const char* from, int toFolder, const char* to) override;
  int RenameNoReplaceAt(int fromFolder, const char* from, int toFolder, const char* to) override;
  int UnlinkAt(int folder, const char* name) override;
  int MkdirAt(int folder, const char* name, mode_t mode) override;
  int Fchmod(int fd, mode_t mode) override;
  int Fchown(int fd, uid_t owner, gid_t group) override;
  int Ftruncate(int fd, off_t length) override;
  int Reserve(int fd, off_t offset, off_t length) override;
  int Lock(int fd, int operation) override;
  int RecordLock(int fd, int command, struct flock& lock) override;
  ssize_t ListAttributes(int fd, char* names, size_t size) override;
  ssize_t GetAttribute(int fd, const char* name, void* value, size_t size) override;
  int SetAttribute(int fd, const char* name, const void* value, size_t size) override;
  int ListFolder(int folder, std::vector<std::string>& names) override;
  int ResolvePath(const std::string& path, std::string& resolved) override;
  int AccessAt(int folder, const char* name, int mode) override;
  int ChmodAt(int folder, const char* name, mode_t mode) override;
  int MakeBlocking(int fd) override;
  long NameMax(int folder) override;
  int CurrentFolder(std::string& path) override;
  int ReadLink(const char* path, std::string& target) override;

 private:
  void Enter(TFileCall call);
  /// How many of `count` bytes a write at the current or given position may
  /// put out; -1 with errno when it must fail.
  ssize_t Allowed(int fd, size_t count, off_t position);
  bool RefusesCreation(int folder, int flags) const;
  size_t ReadLength(size_t count) const;
};
