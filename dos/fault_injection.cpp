// The fault seam: thin wrappers over the POSIX calls that consult TDosFaults.
#include "dos/fault_injection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

// Wraps open, write, fsync, close and rename so that chosen calls can be made to fail. The
// wrappers share the one TDosFaults object returned here and otherwise pass the call on to the
// system. An injected failure looks like a real one, with errno set and -1 returned. Faults of
// write count, fsync, close and rename disarm once they fire; those of open and DiskFull stay
// until changed.
TDosFaults& DosFaults() {
  static TDosFaults faults;
  return faults;
}

namespace {

// Compares the parent as text, without resolving it: "a" and "./a" both lie in ".".
bool InFolder(const char* path, const std::string& folder) {
  const std::string_view name(path);
  const size_t slash = name.rfind('/');
  const std::string_view parent = slash == std::string_view::npos ? "." : name.substr(0, slash);
  return parent == folder;
}

}  // namespace

int SysOpen(const char* path, int flags, mode_t mode) {
  TDosFaults& faults = DosFaults();
  if (faults.FailCreate != 0 && (flags & O_CREAT) != 0 && (flags & O_EXCL) != 0 &&
      (faults.FailCreateIn.empty() || InFolder(path, faults.FailCreateIn))) {
    errno = faults.FailCreate;
    return -1;
  }
  if (faults.FailOpenFolder != 0 && (flags & O_DIRECTORY) != 0) {
    errno = faults.FailOpenFolder;
    return -1;
  }
  int fd;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

ssize_t SysWrite(int fd, const void* buffer, size_t count) {
  TDosFaults& faults = DosFaults();
  size_t allowed = count;
  // Zero means the byte allowance is used up; -1 then switches the fault off.
  if (faults.FailWriteAfter == 0) {
    faults.FailWriteAfter = -1;
    errno = faults.WriteErrno;
    return -1;
  }
  // With 100 bytes left, a write of 150 is cut to 100, and the next call fails.
  if (faults.FailWriteAfter > 0 && static_cast<uint64_t>(faults.FailWriteAfter) < allowed) {
    allowed = static_cast<size_t>(faults.FailWriteAfter);
  }
  if (faults.DiskFull) {
    struct stat info;
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    if (::fstat(fd, &info) == 0 && position >= 0) {
      // Overwriting still works on a full disk, growing does not: at position 80 of 100 bytes, 20
      // may be written.
      const off_t room = info.st_size > position ? info.st_size - position : 0;
      if (room == 0 && count > 0) {
        errno = ENOSPC;
        return -1;
      }
      if (static_cast<uint64_t>(room) < allowed) allowed = static_cast<size_t>(room);
    }
  }
  const ssize_t written = ::write(fd, buffer, allowed);
  if (written > 0 && faults.FailWriteAfter > 0) faults.FailWriteAfter -= written;
  return written;
}

int SysFsync(int fd) {
  TDosFaults& faults = DosFaults();
  if (faults.FailFsync != 0 && faults.FailFsyncSkip > 0) {
    // A skip count of 2 lets two calls through and fails the third.
    --faults.FailFsyncSkip;
  } else if (faults.FailFsync != 0) {
    errno = faults.FailFsync;
    faults.FailFsync = 0;
    return -1;
  }
  return ::fsync(fd);
}

int SysClose(int fd) {
  TDosFaults& faults = DosFaults();
  // The descriptor is really closed first, so an injected failure does not leak it.
  const int result = ::close(fd);
  if (faults.FailClose != 0) {
    errno = faults.FailClose;
    faults.FailClose = 0;
    return -1;
  }
  return result;
}

int SysRename(const char* from, const char* to) {
  TDosFaults& faults = DosFaults();
  if (faults.FailRename != 0) {
    errno = faults.FailRename;
    faults.FailRename = 0;
    return -1;
  }
  return std::rename(from, to);
}

// Returns 0 or the errno value itself, not -1; `written` holds the progress even on failure.
int SysWriteAll(int fd, const void* buffer, size_t count, size_t& written) {
  written = 0;
  const auto* bytes = static_cast<const char*>(buffer);
  while (written < count) {
    const ssize_t result = SysWrite(fd, bytes + written, count - written);
    if (result < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // Without this, a write that makes no progress would loop forever.
    if (result == 0) return EIO;
    written += static_cast<size_t>(result);
  }
  return 0;
}
