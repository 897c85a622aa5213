// The file system as the I/O layer sees it: every POSIX call on files and
// folders that the program makes (the DOS services, loading, saving, the
// journal and recovery, the tools), behind one interface, so that tests can
// put a file system in its place that fails or stops at any call. Each
// call has the result and errno of the POSIX call it stands for; interrupted
// calls are retried inside.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

class TFileSystem {
 public:
  virtual ~TFileSystem() = default;

  /// openat(2); `folder` may be AT_FDCWD. O_CLOEXEC is always added.
  virtual int OpenAt(int folder, const char* name, int flags, mode_t mode) = 0;
  virtual ssize_t Read(int fd, void* buffer, size_t count) = 0;
  virtual ssize_t PRead(int fd, void* buffer, size_t count, off_t offset) = 0;
  virtual ssize_t Write(int fd, const void* buffer, size_t count) = 0;
  virtual ssize_t PWrite(int fd, const void* buffer, size_t count, off_t offset) = 0;
  virtual off_t Seek(int fd, off_t offset, int whence) = 0;
  virtual int Fsync(int fd) = 0;
  /// Starts writing `length` bytes of the file from `offset` to the disk
  /// and returns without waiting (sync_file_range(2)), so that a later
  /// fsync has less to wait for. Only a hint, never a flush: 0 where the
  /// system has no such call.
  virtual int StartWriteback(int fd, off_t offset, off_t length) = 0;
  /// The descriptor is closed even when the call reports an error.
  virtual int Close(int fd) = 0;
  virtual int Stat(int fd, struct stat& info) = 0;
  /// fstatat(2), with AT_SYMLINK_NOFOLLOW when `follow` is false.
  virtual int StatAt(int folder, const char* name, struct stat& info, bool follow) = 0;
  /// The birth time of the open file, where the file system records one:
  /// 0 and `known` set, or 0 and `known` clear, or -1 with errno.
  virtual int BirthTime(int fd, int64_t& seconds, uint32_t& nanoseconds, bool& known) = 0;
  virtual int RenameAt(int fromFolder, const char* from, int toFolder, const char* to) = 0;
  /// The same, but never over an entry at `to` (EEXIST), in one step, so
  /// that nothing made there in the meantime is replaced.
  virtual int RenameNoReplaceAt(int fromFolder, const char* from, int toFolder, const char* to) = 0;
  virtual int UnlinkAt(int folder, const char* name) = 0;
  virtual int MkdirAt(int folder, const char* name, mode_t mode) = 0;
  virtual int Fchmod(int fd, mode_t mode) = 0;
  virtual int Fchown(int fd, uid_t owner, gid_t group) = 0;
  virtual int Ftruncate(int fd, off_t length) = 0;
  /// Makes sure of the room on the disk for bytes `offset` to `offset +
  /// length` of the file without changing its length or content
  /// (fallocate(2) keeping the size): later writes there do not run out of
  /// room. EOPNOTSUPP where the file system cannot say beforehand.
  virtual int Reserve(int fd, off_t offset, off_t length) = 0;
  /// flock(2).
  virtual int Lock(int fd, int operation) = 0;
  /// fcntl(2) with a record-lock command (F_GETLK, F_OFD_GETLK, F_OFD_SETLK).
  virtual int RecordLock(int fd, int command, struct flock& lock) = 0;
  virtual ssize_t ListAttributes(int fd, char* names, size_t size) = 0;
  virtual ssize_t GetAttribute(int fd, const char* name, void* value, size_t size) = 0;
  virtual int SetAttribute(int fd, const char* name, const void* value, size_t size) = 0;
  /// The names in the open folder `folder` (without "." and ".."); 0 or -1
  /// with errno. The descriptor stays open and its own.
  virtual int ListFolder(int folder, std::vector<std::string>& names) = 0;
  /// realpath(3): every link and "." or ".." resolved; 0 or -1 with errno.
  virtual int ResolvePath(const std::string& path, std::string& resolved) = 0;
  /// faccessat(2) with the real user's permissions: whether this user may
  /// read (R_OK) or write (W_OK) the entry, following links.
  virtual int AccessAt(int folder, const char* name, int mode) = 0;
  /// fchmodat(2), following links.
  virtual int ChmodAt(int folder, const char* name, mode_t mode) = 0;
  /// Clears O_NONBLOCK on the open file (fcntl(2) F_SETFL), for a file that
  /// was opened without waiting and is read and written in the usual way.
  virtual int MakeBlocking(int fd) = 0;
  /// The longest name the open folder takes (fpathconf(3) _PC_NAME_MAX);
  /// -1, with errno left as it was, when it sets no limit, or with errno.
  virtual long NameMax(int folder) = 0;
  /// getcwd(3): the absolute path of the current folder, in full.
  virtual int CurrentFolder(std::string& path) = 0;
  /// readlink(2): what the link `path` holds; 0 or -1 with errno.
  virtual int ReadLink(const char* path, std::string& target) = 0;
};

/// The file system of the machine.
class TRealFileSystem : public TFileSystem {
 public:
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
};

/// The machine's file system, for the program's entry points to hand down.
TFileSystem& RealFileSystem();
