// The safe overwrite of an existing file: replace by rename where possible,
// else rewrite in place with the old bytes kept to put back.
#include "dos/safe_overwrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

#include "dos/fault_injection.h"

namespace {

TOverwriteResult Failure(int error, TDiskState state = TDiskState::Unchanged) {
  return {false, std::strerror(error), state};
}

TOverwriteResult Failure(std::string reason, TDiskState state = TDiskState::Unchanged) {
  return {false, std::move(reason), state};
}

// The real file behind `path`, symbolic links resolved.
bool ResolvePath(const std::string& path, std::string& resolved, int& error) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) {
    error = errno;
    return false;
  }
  resolved = real;
  std::free(real);
  return true;
}

// The bytes of `path` from `offset` to its end.
bool ReadFrom(const std::string& path, int64_t offset, std::string& bytes, int& error) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return false;
  }
  struct stat info;
  if (::fstat(fd, &info) == 0 && info.st_size > offset) bytes.reserve(static_cast<size_t>(info.st_size - offset));
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(offset));
    if (got < 0) {
      if (errno == EINTR) continue;
      error = errno;
      ::close(fd);
      return false;
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
    offset += got;
  }
  ::close(fd);
  return true;
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The directory entry of a renamed file reaches the disk only with the
// directory itself. File systems that cannot flush a directory say EINVAL.
int FlushDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = 0;
  if (SysFsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) error = errno;
  ::close(fd);
  return error;
}

bool RefusesNewFiles(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// Creates a new, empty file beside `target`, readable and writable by us only
// until it gets the original's mode.
int CreateTemporary(const std::string& target, std::string& temporary, int& error) {
  static std::mt19937 random{std::random_device{}()};
  const std::string stem = DirectoryOf(target) + "/." + NameOf(target) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = stem + std::to_string(random() % 1000000000) + ".tmp";
    const int fd = SysOpen(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    if (errno != EEXIST) {
      error = errno;
      return -1;
    }
  }
  error = EEXIST;
  return -1;
}

mode_t ReadOnlyMode(const struct stat& info) {
  return static_cast<mode_t>(info.st_mode & 07777 & ~static_cast<mode_t>(0222));
}

TOverwriteResult ReplaceByRename(const std::string& target, const struct stat& info, std::string_view content,
                                 const std::string& tail, int fd, const std::string& temporary) {
  auto abandon = [&](int error) {
    ::unlink(temporary.c_str());
    return Failure(error);
  };
  size_t written = 0;
  int error = SysWriteAll(fd, content.data(), content.size(), written);
  if (error == 0) error = SysWriteAll(fd, tail.data(), tail.size(), written);
  if (error != 0) {
    ::close(fd);
    return abandon(error);
  }
  // The owner first: changing it may clear set-id bits that the mode then sets.
  if (::fchown(fd, info.st_uid, info.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), info.st_gid);
  if (::fchmod(fd, ReadOnlyMode(info)) != 0) {
    error = errno;
    ::close(fd);
    return abandon(error);
  }
  if (SysFsync(fd) != 0) {
    error = errno;
    ::close(fd);
    return abandon(error);
  }
  if (SysClose(fd) != 0) return abandon(errno);
  if (SysRename(temporary.c_str(), target.c_str()) != 0) return abandon(errno);
  if (error = FlushDirectory(DirectoryOf(target)); error != 0) return Failure(error, TDiskState::Replaced);
  return {};
}

// Writes `bytes` over the file from its first byte, cuts it to their length
// when `shorten` is set, and flushes it.
int WriteInPlace(int fd, const std::string& bytes, bool shorten) {
  if (::lseek(fd, 0, SEEK_SET) < 0) return errno;
  size_t written = 0;
  if (int error = SysWriteAll(fd, bytes.data(), bytes.size(), written); error != 0) return error;
  if (shorten && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return errno;
  if (SysFsync(fd) != 0) return errno;
  return 0;
}

bool PutOldBytesBack(const std::string& target, const std::string& old) {
  const int fd = SysOpen(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool restored = WriteInPlace(fd, old, true) == 0;
  return SysClose(fd) == 0 && restored;
}

TOverwriteResult RewriteInPlace(const std::string& target, const struct stat& info, std::string_view content) {
  // The old bytes are kept to be put back if the rewrite fails.
  std::string old;
  int error = 0;
  if (!ReadFrom(target, 0, old, error)) return Failure(error);
  std::string image(content);
  if (old.size() > image.size()) image.append(old, image.size(), std::string::npos);
  const mode_t mode = info.st_mode & 07777;
  const bool wasReadOnly = (mode & 0222) == 0;
  if (wasReadOnly && ::chmod(target.c_str(), mode | S_IWUSR) != 0) return Failure(errno);
  auto giveBackMode = [&] {
    if (wasReadOnly) (void)::chmod(target.c_str(), mode);
  };
  const int fd = SysOpen(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    giveBackMode();
    return Failure(error);
  }
  error = WriteInPlace(fd, image, false);
  if (SysClose(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    const bool restored = PutOldBytesBack(target, old);
    giveBackMode();
    return Failure(error, restored ? TDiskState::Unchanged : TDiskState::MayBeDamaged);
  }
  if (::chmod(target.c_str(), ReadOnlyMode(info)) != 0) return Failure(errno, TDiskState::Replaced);
  return {};
}

}  // namespace

TOverwriteResult OverwriteFileSafely(const std::string& path, std::string_view content) {
  std::string target;
  int error = 0;
  if (!ResolvePath(path, target, error)) {
    if (error == ENOENT) return {false, "The file no longer exists", TDiskState::Unchanged, true};
    return Failure(error);
  }
  struct stat info;
  if (::stat(target.c_str(), &info) != 0) return Failure(errno);
  if (!S_ISREG(info.st_mode)) return Failure("It is not a regular file");

  if (info.st_nlink <= 1) {
    std::string temporary;
    const int fd = CreateTemporary(target, temporary, error);
    if (fd >= 0) {
      // The new file is the content followed by whatever lay beyond it in
      // the old one: the file is never shortened.
      std::string tail;
      if (!ReadFrom(target, static_cast<int64_t>(content.size()), tail, error)) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return Failure(error);
      }
      return ReplaceByRename(target, info, content, tail, fd, temporary);
    }
    if (!RefusesNewFiles(error)) return Failure(error);
  }
  // A rename would cut the other hard links off the new content, and a
  // directory that takes no new file leaves no other way.
  return RewriteInPlace(target, info, content);
}
