// The held data file: resolved once, checked on its handles.
#include "saving/held_file.h"

#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

#include "io/path_parts.h"
#include "lang/text.h"

namespace {

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

TIoStatus IdentityOf(TFileSystem& files, int fd, TFileIdentity& identity) {
  struct stat info;
  if (files.Stat(fd, info) != 0) return TIoStatus::FromErrno(errno);
  identity = {};
  identity.Device = static_cast<uint64_t>(info.st_dev);
  identity.Inode = static_cast<uint64_t>(info.st_ino);
  if (files.BirthTime(fd, identity.BirthSeconds, identity.BirthNanoseconds, identity.HasBirth) != 0)
    return TIoStatus::FromErrno(errno);
  return TIoStatus::Done();
}

namespace {

// How often a path is resolved again when a folder on it turned into a link
// between the resolving and the opening.
constexpr int kResolveTries = 3;

// Opens `part` of the folder `at` as a folder without following a link; as
// a path only when `pathOnly`, or when it may be entered but not read: names
// in it can still be opened, made and renamed, but it cannot be listed or
// flushed.
TIoStatus OpenFolderPart(TFileSystem& files, int at, const std::string& part, bool pathOnly,
                         TFileHandle& folder) {
  const int kind = O_DIRECTORY | O_NOFOLLOW;
  TIoStatus opened = OpenAt(files, at, part, (pathOnly ? O_PATH : O_RDONLY) | kind, 0, folder);
  if (!opened.Ok() && !pathOnly && opened.Errno() == EACCES)
    opened = OpenAt(files, at, part, O_PATH | kind, 0, folder);
  return opened;
}

// Opens the folder `path` (absolute, with no link in it) a part at a time
// from the root, following no link, so that the handle is of the very
// folder the path names: a part swapped for a link since the path was
// resolved is refused (ELOOP or ENOTDIR), not followed.
TIoStatus OpenFolderWithoutLinks(TFileSystem& files, const std::string& path, TFileHandle& folder) {
  TFileHandle at;
  const bool isRoot = path == "/";
  if (TIoStatus opened = OpenFolderPart(files, AT_FDCWD, "/", !isRoot, at); !opened.Ok())
    return opened;
  for (size_t start = 1; start < path.size();) {
    const size_t slash = std::min(path.find('/', start), path.size());
    TFileHandle next;
    if (TIoStatus opened = OpenFolderPart(files, at.Fd(), path.substr(start, slash - start),
                                          slash != path.size(), next);
        !opened.Ok())
      return opened;
    at = std::move(next);
    start = slash + 1;
  }
  folder = std::move(at);
  return TIoStatus::Done();
}

// Done for a regular file; else why it cannot be held. A link is left to
// the opening, which refuses it.
TIoStatus RegularOrWhyNot(const struct stat& info) {
  if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) return TIoStatus::Done();
  if (S_ISDIR(info.st_mode)) return TIoStatus::FromErrno(EISDIR);
  return TIoStatus::Failed(TrMessage("It is not a regular file"));
}

bool TurnedIntoLink(const TIoStatus& status) {
  return status.Errno() == ELOOP || status.Errno() == ENOTDIR;
}

// Resolves `path` and opens the folder of the file it names; `real` is the
// file's full path with no link left, the path by which the folder was
// reached.
TIoStatus OpenRealFolder(TFileSystem& files, const std::string& path, std::string& real,
                         TFileHandle& folder) {
  for (int tries = 1;; ++tries) {
    if (files.ResolvePath(path, real) != 0) return TIoStatus::FromErrno(errno);
    TIoStatus opened = OpenFolderWithoutLinks(files, FolderOfPath(real), folder);
    if (!TurnedIntoLink(opened)) return opened;
    if (tries == kResolveTries)
      return TIoStatus::Failed(
          TrMessage("A folder on the way to the file keeps being replaced by a link"));
  }
}

}  // namespace

TIoStatus THeldFile::Open(TFileSystem& files, const std::string& path, THeldFile& held) {
  held = THeldFile();
  std::string real;
  TFileHandle folder;
  if (TIoStatus opened = OpenRealFolder(files, path, real, folder); !opened.Ok()) return opened;
  // The entry is looked at first, so that a FIFO or a device that a link
  // leads to is not even opened (opening some devices acts on them). The
  // last step follows no link: one put in place since the resolving is
  // refused, not followed; and what counts is the file then open.
  const std::string name = LastPartOfPath(real);
  struct stat info;
  if (files.StatAt(folder.Fd(), name.c_str(), info, false) == 0) {
    if (TIoStatus kind = RegularOrWhyNot(info); !kind.Ok()) return kind;
  }
  TFileHandle file;
  TIoStatus opened =
      OpenAt(files, folder.Fd(), name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0, file);
  if (!opened.Ok()) return opened;
  if (TIoStatus status = StatOf(files, file.Fd(), info); !status.Ok()) return status;
  if (TIoStatus kind = RegularOrWhyNot(info); !kind.Ok()) return kind;
  TFileIdentity identity;
  if (TIoStatus status = IdentityOf(files, file.Fd(), identity); !status.Ok()) return status;
  held.folder_ = std::move(folder);
  held.file_ = std::move(file);
  held.name_ = name;
  held.realPath_ = std::move(real);
  held.identity_ = identity;
  held.info_ = info;
  return TIoStatus::Done();
}

bool IsPermissionRefusal(const TIoStatus& status) {
  return status.Errno() == EACCES || status.Errno() == EPERM;
}

bool THeldFile::BelongsToAnother() const {
  return info_.st_uid != ::geteuid();
}

namespace {

// The byte every editor holding a file locks, shared: past any content a
// file of the game can have, and locked by no other program.
constexpr off_t kEditorMark = std::numeric_limits<off_t>::max() - 1;

struct flock RecordLockOf(short type, off_t start, off_t length) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  return lock;
}

// Whether a lock of `type` on the range would meet one held elsewhere. A
// lock of this very process is none: a network file system may stand in
// for its flock with a record lock.
bool RangeHeldElsewhere(TFileSystem& files, int fd, short type, off_t start, off_t length) {
  struct flock lock = RecordLockOf(type, start, length);
  return files.RecordLock(fd, F_OFD_GETLK, lock) == 0 && lock.l_type != F_UNLCK &&
         lock.l_pid != ::getpid();
}

}  // namespace

TLockState THeldFile::Lock(TFileSystem& files) {
  // The mark first: whoever sees this editor's flock sees its mark too.
  struct flock mark = RecordLockOf(F_RDLCK, kEditorMark, 1);
  const bool marked = files.RecordLock(file_.Fd(), F_OFD_SETLK, mark) == 0;
  locked_ = files.Lock(file_.Fd(), LOCK_EX | LOCK_NB) == 0;
  if (!locked_ && errno != EWOULDBLOCK) return TLockState::NotSupported;
  if (!locked_) {
    const bool editor = !marked || RangeHeldElsewhere(files, file_.Fd(), F_WRLCK, kEditorMark, 1);
    return editor ? TLockState::HeldByAnother : TLockState::HeldByAnotherProgram;
  }
  // A program that locks the bytes it writes (fcntl) knows nothing of
  // flock: its lock is seen as one for writing on the file's content.
  if (RangeHeldElsewhere(files, file_.Fd(), F_RDLCK, 0, kEditorMark))
    return TLockState::HeldByAnotherProgram;
  return TLockState::Locked;
}

bool THeldFile::ChangedOnDisk(TFileSystem& files) const {
  struct stat named, open;
  if (files.StatAt(folder_.Fd(), name_.c_str(), named, false) != 0) return true;
  if (files.Stat(file_.Fd(), open) != 0) return true;
  return named.st_dev != info_.st_dev || named.st_ino != info_.st_ino ||
         open.st_size != info_.st_size || !SameTime(open.st_ctim, info_.st_ctim) ||
         !SameTime(open.st_mtim, info_.st_mtim);
}

TIoStatus THeldFile::TakeOver(TFileSystem& files, const TFileIdentity& expected) {
  TFileHandle file;
  if (TIoStatus opened = OpenNameOf(files, expected, O_RDONLY, file); !opened.Ok()) return opened;
  file_ = std::move(file);
  identity_ = expected;
  if (locked_) (void)Lock(files);
  return Refresh(files);
}

TIoStatus THeldFile::Refresh(TFileSystem& files) {
  return StatOf(files, file_.Fd(), info_);
}

TIoStatus THeldFile::OpenForWriting(TFileSystem& files, TFileHandle& writer) const {
  return OpenNameOf(files, identity_, O_WRONLY, writer);
}

TIoStatus THeldFile::OpenNameOf(TFileSystem& files, const TFileIdentity& expected, int access,
                                TFileHandle& handle) const {
  TFileHandle opened;
  if (TIoStatus status = OpenAt(files, folder_.Fd(), name_,
                                access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0, opened);
      !status.Ok())
    return status;
  TFileIdentity identity;
  if (TIoStatus status = IdentityOf(files, opened.Fd(), identity); !status.Ok()) return status;
  if (!(identity == expected))
    return TIoStatus::Failed(TrMessage("The file was replaced by another one meanwhile"));
  handle = std::move(opened);
  return TIoStatus::Done();
}

TIoStatus THeldFile::AllowWriting(TFileSystem& files, mode_t& mode) const {
  struct stat info;
  if (TIoStatus status = StatOf(files, file_.Fd(), info); !status.Ok()) return status;
  mode = info.st_mode & 07777;
  if ((mode & S_IWUSR) != 0) return TIoStatus::Done();
  if (files.Fchmod(file_.Fd(), (mode & 0777) | S_IWUSR) != 0) return TIoStatus::FromErrno(errno);
  return TIoStatus::Done();
}

TIoStatus THeldFile::MakeReadOnly(TFileSystem& files, mode_t mode) const {
  if (files.Fchmod(file_.Fd(), mode & 0555) != 0) return TIoStatus::FromErrno(errno);
  return TIoStatus::Done();
}
