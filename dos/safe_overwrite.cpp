// The safe overwrite of an existing file: replace by rename where that keeps
// everything the file had, else rewrite in place behind a journal, with the
// old bytes kept to put back.
#include "dos/safe_overwrite.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "dos/fault_injection.h"
#include "dos/save_journal.h"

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
  if (::fstat(fd, &info) == 0 && info.st_size > offset)
    bytes.reserve(static_cast<size_t>(info.st_size - offset));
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

bool RefusesNewFiles(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

constexpr std::string_view kTemporarySuffix = ".00000000.tmp";  // its shape: 8 hex digits

std::string TemporaryStem(const std::string& target) {
  const std::string folder = FolderOfPath(target);
  const std::string name = SideFileName(folder, LastPartOfPath(target), kTemporarySuffix);
  return name.substr(0, name.size() - kTemporarySuffix.size());
}

bool IsTemporaryOf(const std::string& entry, const std::string& stem) {
  if (entry.size() != stem.size() + kTemporarySuffix.size() ||
      entry.compare(0, stem.size(), stem) != 0)
    return false;
  const std::string_view rest = std::string_view(entry).substr(stem.size());
  if (rest[0] != '.' || rest.substr(9) != ".tmp") return false;
  return std::all_of(rest.begin() + 1, rest.begin() + 9,
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// Removes the temporary files of `target` that saves killed before their
// rename left behind. One that is locked belongs to a save in progress.
void RemoveLeftovers(const std::string& target) {
  const std::string folder = FolderOfPath(target);
  const std::string stem = TemporaryStem(target);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const struct dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryOf(entry->d_name, stem)) continue;
    const std::string path = folder + "/" + entry->d_name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat info;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
      ::unlink(path.c_str());
    }
    ::close(fd);
  }
  ::closedir(dir);
}

// Creates a new, empty file beside `target`, readable and writable by us only
// until it gets the original's mode, and locked while the save runs.
int CreateTemporary(const std::string& target, std::string& temporary, int& error) {
  static std::mt19937 random{std::random_device{}()};
  const std::string stem = FolderOfPath(target) + "/" + TemporaryStem(target) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(random()));
    temporary = stem + digits + ".tmp";
    const int fd = SysOpen(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      error = errno;
      return -1;
    }
    // Another save's clean-up may have taken it between the creation and
    // the lock; then it is no longer ours. Without locks (some file systems)
    // the clean-up leaves it alone.
    struct stat info;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
    if (locked && ::fstat(fd, &info) == 0 && info.st_nlink > 0) return fd;
    ::close(fd);
  }
  error = EEXIST;
  return -1;
}

mode_t ReadOnlyMode(const struct stat& info) {
  return static_cast<mode_t>(info.st_mode & 07777 & ~static_cast<mode_t>(0222));
}

// Gives the new file every extended attribute of the old one (ACLs are
// such attributes). Gives 0, or the errno when one could not be copied.
int CopyExtendedAttributes(int from, int to) {
  ssize_t size = ::flistxattr(from, nullptr, 0);
  if (size < 0) return errno == ENOTSUP ? 0 : errno;
  std::string names(static_cast<size_t>(size), '\0');
  size = ::flistxattr(from, names.data(), names.size());
  if (size < 0) return errno;  // the list grew meanwhile: do not guess
  names.resize(static_cast<size_t>(size));
  std::string value;
  // The names follow each other, each ended by a zero byte.
  for (size_t at = 0, end; at < names.size(); at = end + 1) {
    end = names.find('\0', at);
    if (end == std::string::npos) end = names.size();
    const std::string name = names.substr(at, end - at);
    const ssize_t length = ::fgetxattr(from, name.c_str(), nullptr, 0);
    if (length < 0) return errno;
    value.assign(static_cast<size_t>(length), '\0');
    const ssize_t got = ::fgetxattr(from, name.c_str(), value.data(), value.size());
    if (got < 0) return errno;
    if (::fsetxattr(to, name.c_str(), value.data(), static_cast<size_t>(got), 0) != 0) return errno;
  }
  return 0;
}

// Why the rename path cannot give the new file everything the old one had,
// or 0 when it can. Such a file is rewritten in place, which keeps it all.
int TakeOverIdentity(const std::string& target, const struct stat& info, int fd) {
  // The owner first: changing it may clear set-id bits that the mode then sets.
  struct stat made;
  if (::fstat(fd, &made) != 0) return errno;
  if ((made.st_uid != info.st_uid || made.st_gid != info.st_gid) &&
      ::fchown(fd, info.st_uid, info.st_gid) != 0) {
    return errno;
  }
  const int old = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (old < 0) return errno;
  const int error = CopyExtendedAttributes(old, fd);
  ::close(old);
  return error;
}

std::string FolderWarning(int error) {
  return std::string("its folder could not be flushed to disk (") + std::strerror(error) +
         "); only a power failure in the next moments could bring back the old file";
}

// How the rename path ended: done, failed, or better left to the rewrite in
// place (nothing of it is left on disk then).
struct TRenameOutcome {
  TOverwriteResult Result;
  bool UseInPlace = false;
};

TRenameOutcome ReplaceByRename(const std::string& target, const struct stat& info,
                               std::string_view content, int fd, const std::string& temporary) {
  auto abandon = [&](int error) {
    ::unlink(temporary.c_str());
    return TRenameOutcome{Failure(error)};
  };
  auto inPlace = [&] {
    ::unlink(temporary.c_str());
    return TRenameOutcome{{}, true};
  };
  if (TakeOverIdentity(target, info, fd) != 0) {
    ::close(fd);
    return inPlace();
  }
  // The new file is the content followed by whatever lay beyond it in the
  // old one: the file is never shortened.
  std::string tail;
  int error = 0;
  if (!ReadFrom(target, static_cast<int64_t>(content.size()), tail, error)) {
    ::close(fd);
    return abandon(error);
  }
  size_t written = 0;
  error = SysWriteAll(fd, content.data(), content.size(), written);
  if (error == 0) error = SysWriteAll(fd, tail.data(), tail.size(), written);
  if (error != 0) {
    ::close(fd);
    return abandon(error);
  }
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
  // Closing lets go of the lock; a clean-up of another save could take the
  // file before the rename, which then fails and says so.
  if (SysClose(fd) != 0) return abandon(errno);
  if (SysRename(temporary.c_str(), target.c_str()) != 0) {
    // A shared folder (sticky bit) lets a user write a file of another
    // owner, but not replace it.
    if (errno == EPERM || errno == EACCES) return inPlace();
    return abandon(errno);
  }
  TOverwriteResult done;
  if (error = FlushDirectory(FolderOfPath(target)); error != 0) done.Warning = FolderWarning(error);
  return {done};
}

// Writes `bytes` over the file from its first byte, cuts it to their length
// when `shorten` is set, and flushes it.
int WriteInPlace(int fd, std::string_view bytes, bool shorten) {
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

TOverwriteResult RewriteInPlace(const std::string& target, const struct stat& info,
                                std::string_view content) {
  // The old bytes are kept to be put back if the rewrite fails.
  std::string old;
  int error = 0;
  if (!ReadFrom(target, 0, old, error)) return Failure(error);
  std::string image(content);
  if (old.size() > image.size()) image.append(old, image.size(), std::string::npos);
  // Until the journal is complete the file is not touched, so a kill leaves
  // the old file; after that the next opening finishes the save.
  TSaveJournal journal;
  if (error = journal.Write(target, info, ReadOnlyMode(info), image); error != 0) {
    if (error == EEXIST) return Failure("Another program is saving the file at this moment");
    return Failure(
        std::string("The safety copy that a save in place makes first could not be written (") +
        std::strerror(error) + ")");
  }
  const mode_t mode = info.st_mode & 07777;
  const bool wasReadOnly = (mode & 0222) == 0;
  auto giveBackMode = [&] {
    if (wasReadOnly) (void)::chmod(target.c_str(), mode);
  };
  if (wasReadOnly && ::chmod(target.c_str(), mode | S_IWUSR) != 0) {
    error = errno;
    journal.Remove();
    return Failure(error);
  }
  const int fd = SysOpen(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    giveBackMode();
    journal.Remove();
    return Failure(error);
  }
  error = WriteInPlace(fd, image, false);
  if (SysClose(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    if (PutOldBytesBack(target, old)) {
      giveBackMode();
      journal.Remove();
      return Failure(error);
    }
    // The journal still holds the new content: the next opening of the
    // file completes the save.
    journal.Keep();
    return Failure(error, TDiskState::MayBeDamaged);
  }
  // A member of the file's group may write it but not change its mode. The
  // journal goes only once the mode is set, which it would set again.
  TOverwriteResult done;
  if (::chmod(target.c_str(), ReadOnlyMode(info)) != 0) {
    done.Warning = std::string("it could not be made read-only (") + std::strerror(errno) + ")";
  }
  journal.Remove();
  return done;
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

  // The old bytes beyond the new content are kept, so they must be the
  // complete result of the last save, not half of it.
  const TJournalRecovery recovery = CompleteInterruptedSave(target);
  if (recovery.Error != 0) {
    return Failure(std::string("An interrupted earlier save could not be completed (") +
                   std::strerror(recovery.Error) + ")");
  }
  if (::stat(target.c_str(), &info) != 0) return Failure(errno);
  RemoveLeftovers(target);

  if (info.st_nlink <= 1) {
    std::string temporary;
    const int fd = CreateTemporary(target, temporary, error);
    if (fd >= 0) {
      TRenameOutcome outcome = ReplaceByRename(target, info, content, fd, temporary);
      if (!outcome.UseInPlace) return outcome.Result;
    } else if (!RefusesNewFiles(error)) {
      return Failure(error);
    }
  }
  // A rename would cut the other hard links off the new content, and a
  // directory that takes no new file leaves no other way.
  return RewriteInPlace(target, info, content);
}
