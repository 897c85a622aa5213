// The machine's file system: each call is the POSIX call, retried while it
// is interrupted by a signal.
#include "io/file_system.h"

#include <dirent.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Turns the virtual file calls into system calls on the descriptors and names given, keeping no
// state of its own, so that one object can serve every caller. Reads, writes, locks and other
// calls that a signal may interrupt go through this helper, which repeats the call while it fails
// with EINTR and otherwise returns its result with errno untouched. Close stays outside it, since
// a second close could hit a number that has been given out again. Calls that return names or
// paths fill the caller's string or vector, growing a buffer where the length is not known
// beforehand.
template <class Call>
auto Retried(Call call) {
  for (;;) {
    const auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

}  // namespace

int TRealFileSystem::OpenAt(int folder, const char* name, int flags, mode_t mode) {
  // O_CLOEXEC keeps the descriptor from leaking into programs started later; `mode` counts only
  // when the flags can create a file.
  return Retried([&] { return ::openat(folder, name, flags | O_CLOEXEC, mode); });
}

ssize_t TRealFileSystem::Read(int fd, void* buffer, size_t count) {
  return Retried([&] { return ::read(fd, buffer, count); });
}

ssize_t TRealFileSystem::PRead(int fd, void* buffer, size_t count, off_t offset) {
  return Retried([&] { return ::pread(fd, buffer, count, offset); });
}

ssize_t TRealFileSystem::Write(int fd, const void* buffer, size_t count) {
  return Retried([&] { return ::write(fd, buffer, count); });
}

ssize_t TRealFileSystem::PWrite(int fd, const void* buffer, size_t count, off_t offset) {
  return Retried([&] { return ::pwrite(fd, buffer, count, offset); });
}

off_t TRealFileSystem::Seek(int fd, off_t offset, int whence) {
  return ::lseek(fd, offset, whence);
}

int TRealFileSystem::Fsync(int fd) {
  return Retried([&] { return ::fsync(fd); });
}

int TRealFileSystem::StartWriteback(int fd, off_t offset, off_t length) {
#ifdef SYNC_FILE_RANGE_WRITE
  return Retried([&] { return ::sync_file_range(fd, offset, length, SYNC_FILE_RANGE_WRITE); });
#else
  (void)fd;
  (void)offset;
  (void)length;
  return 0;
#endif
}

int TRealFileSystem::Close(int fd) {
  // Linux closes the descriptor even when close reports EINTR: never retry.
  return ::close(fd);
}

int TRealFileSystem::Stat(int fd, struct stat& info) {
  return ::fstat(fd, &info);
}

int TRealFileSystem::StatAt(int folder, const char* name, struct stat& info, bool follow) {
  return ::fstatat(folder, name, &info, follow ? 0 : AT_SYMLINK_NOFOLLOW);
}

// The outputs are cleared first, so a result of 0 with `known` false leaves zeros rather than old
// values.
int TRealFileSystem::BirthTime(int fd, int64_t& seconds, uint32_t& nanoseconds, bool& known) {
  seconds = 0;
  nanoseconds = 0;
  known = false;
#ifdef STATX_BTIME
  struct statx info {};
  // The empty name with AT_EMPTY_PATH makes statx look at the open descriptor itself.
  if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &info) == 0) {
    // statx succeeds even where no birth time is recorded; only the returned mask tells whether
    // the field was filled in.
    known = (info.stx_mask & STATX_BTIME) != 0;
    if (known) {
      seconds = info.stx_btime.tv_sec;
      nanoseconds = info.stx_btime.tv_nsec;
    }
    return 0;
  }
  // A kernel without statx: no birth time, as on a file system without one.
  if (errno != ENOSYS) return -1;
#else
  (void)fd;
#endif
  return 0;
}

int TRealFileSystem::RenameAt(int fromFolder, const char* from, int toFolder, const char* to) {
  return ::renameat(fromFolder, from, toFolder, to);
}

int TRealFileSystem::RenameNoReplaceAt(int fromFolder, const char* from, int toFolder,
                                       const char* to) {
  if (::renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE) == 0) return 0;
  // Only these two errors say that the flag is not supported; others, EEXIST among them, go
  // straight to the caller.
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system that cannot rename so: a second name made exclusively
  // (a link fails on an entry there as well), then the first one dropped.
  if (::linkat(fromFolder, from, toFolder, to, 0) == 0) {
    (void)::unlinkat(fromFolder, from, 0);
    return 0;
  }
  if (errno != EPERM && errno != EOPNOTSUPP) return -1;
  // Nor links (a FAT stick): a look first, the best such a one allows.
  struct stat info {};
  if (::fstatat(toFolder, to, &info, AT_SYMLINK_NOFOLLOW) == 0) {
    errno = EEXIST;
    return -1;
  }
  // errno still comes from fstatat: ENOENT means the name is free and the plain rename may go
  // ahead, while another error is returned as it is.
  return errno == ENOENT ? ::renameat(fromFolder, from, toFolder, to) : -1;
}

int TRealFileSystem::UnlinkAt(int folder, const char* name) {
  // Without AT_REMOVEDIR this removes files and links but not folders.
  return ::unlinkat(folder, name, 0);
}

int TRealFileSystem::MkdirAt(int folder, const char* name, mode_t mode) {
  return ::mkdirat(folder, name, mode);
}

int TRealFileSystem::Fchmod(int fd, mode_t mode) {
  return ::fchmod(fd, mode);
}

int TRealFileSystem::Fchown(int fd, uid_t owner, gid_t group) {
  return ::fchown(fd, owner, group);
}

int TRealFileSystem::Ftruncate(int fd, off_t length) {
  return Retried([&] { return ::ftruncate(fd, length); });
}

int TRealFileSystem::Reserve(int fd, off_t offset, off_t length) {
  return Retried([&] { return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, length); });
}

int TRealFileSystem::RecordLock(int fd, int command, struct flock& lock) {
  return Retried([&] { return ::fcntl(fd, command, &lock); });
}

int TRealFileSystem::Lock(int fd, int operation) {
  // A wait broken by a signal is taken up again; with LOCK_NB a lock held elsewhere comes back at
  // once as EWOULDBLOCK.
  return Retried([&] { return ::flock(fd, operation); });
}

ssize_t TRealFileSystem::ListAttributes(int fd, char* names, size_t size) {
  return ::flistxattr(fd, names, size);
}

ssize_t TRealFileSystem::GetAttribute(int fd, const char* name, void* value, size_t size) {
  return ::fgetxattr(fd, name, value, size);
}

int TRealFileSystem::SetAttribute(int fd, const char* name, const void* value, size_t size) {
  // Flags of 0 create the attribute or replace its value.
  return ::fsetxattr(fd, name, value, size, 0);
}

int TRealFileSystem::ListFolder(int folder, std::vector<std::string>& names) {
  names.clear();
  // A descriptor of its own for the listing, which closedir closes.
  const int own = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Opening "." anew also gives the listing its own read position, so it starts at the first entry
  // whatever was done with `folder`.
  if (own < 0) return -1;
  DIR* listing = ::fdopendir(own);
  // fdopendir takes over the descriptor only on success; after a failure it must be closed here.
  if (listing == nullptr) {
    ::close(own);
    return -1;
  }
  // readdir returns null both at the end and on an error, and only errno tells them apart, so it
  // must be 0 beforehand.
  errno = 0;
  while (const struct dirent* entry = ::readdir(listing)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.emplace_back(entry->d_name);
  }
  // Kept aside because closedir may change errno. After an error `names` holds the entries read so
  // far.
  const int error = errno;
  ::closedir(listing);
  errno = error;
  return error == 0 ? 0 : -1;
}

int TRealFileSystem::ResolvePath(const std::string& path, std::string& resolved) {
  // With a null buffer realpath allocates the result, which has to be freed here.
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return -1;
  resolved = real;
  std::free(real);
  return 0;
}

int TRealFileSystem::AccessAt(int folder, const char* name, int mode) {
  return ::faccessat(folder, name, mode, 0);
}

int TRealFileSystem::ChmodAt(int folder, const char* name, mode_t mode) {
  return ::fchmodat(folder, name, mode, 0);
}

int TRealFileSystem::MakeBlocking(int fd) {
  // F_SETFL replaces the whole set of status flags, so the present ones are read first and only
  // O_NONBLOCK is taken out.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return -1;
  return ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

long TRealFileSystem::NameMax(int folder) {
  return ::fpathconf(folder, _PC_NAME_MAX);
}

int TRealFileSystem::CurrentFolder(std::string& path) {
  path.clear();
  std::vector<char> buffer(256);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    // ERANGE means the buffer is too small: a path of 300 characters fails at 256 and fits at 512.
    if (errno != ERANGE) return -1;
    buffer.resize(buffer.size() * 2);
  }
  path = buffer.data();
  return 0;
}

int TRealFileSystem::ReadLink(const char* path, std::string& target) {
  target.clear();
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = ::readlink(path, buffer.data(), buffer.size());
    if (length < 0) return -1;
    // readlink neither ends the text with a null nor reports a cut, so a full buffer is not
    // trusted: a target of 300 bytes first returns 256, then 300 with room for 512.
    if (static_cast<size_t>(length) < buffer.size()) {
      target.assign(buffer.data(), static_cast<size_t>(length));
      return 0;
    }
    buffer.resize(buffer.size() * 2);  // perhaps cut short: once more with room
  }
}

TFileSystem& RealFileSystem() {
  // Made on the first call and shared by all callers.
  static TRealFileSystem files;
  return files;
}
