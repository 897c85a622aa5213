// The fault-injecting file system: the machine's calls, with the armed
// faults applied and the hook called first.
#include "io/faulty_file_system.h"

#include <unistd.h>

#include <cerrno>

// Each overridden call goes through here first, so the hook runs before the fault settings are
// looked at, and a fault it arms or clears already counts for the call it announces. A call then
// either fails with errno set and -1 returned, as a system call would, or goes on to the real file
// system, for reads and writes perhaps with a smaller count. The faults are shared, mutable state:
// those for writing, syncing, closing and renaming disarm themselves once they strike, while those
// for creating, opening folders, reserving and a full disk stay until they are cleared.
void TFaultyFileSystem::Enter(TFileCall call) {
  ++Calls;
  if (BeforeCall) BeforeCall(call);
}

// Only an exclusive creation (O_CREAT with O_EXCL) can be refused. When a folder is named, it is
// matched by device and inode, so another spelling of its path still counts. If either folder
// cannot be examined, or the call is relative to AT_FDCWD, nothing is refused.
bool TFaultyFileSystem::RefusesCreation(int folder, int flags) const {
  if (Faults.FailCreate == 0 || (flags & O_CREAT) == 0 || (flags & O_EXCL) == 0) return false;
  if (Faults.FailCreateIn.empty()) return true;
  struct stat named, open;
  if (::stat(Faults.FailCreateIn.c_str(), &named) != 0) return false;
  if (folder == AT_FDCWD || ::fstat(folder, &open) != 0) return false;
  return named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

int TFaultyFileSystem::OpenAt(int folder, const char* name, int flags, mode_t mode) {
  Enter(TFileCall::Open);
  if (RefusesCreation(folder, flags)) {
    errno = Faults.FailCreate;
    return -1;
  }
  if (Faults.FailOpenFolder != 0 && (flags & O_DIRECTORY) != 0) {
    errno = Faults.FailOpenFolder;
    return -1;
  }
  return TRealFileSystem::OpenAt(folder, name, flags, mode);
}

// Zero turns the limit off. With a limit of 4, a request for 10 bytes asks the system for 4, so
// the caller meets a short read and has to loop.
size_t TFaultyFileSystem::ReadLength(size_t count) const {
  return Faults.CutReadsTo > 0 && count > Faults.CutReadsTo ? Faults.CutReadsTo : count;
}

ssize_t TFaultyFileSystem::Read(int fd, void* buffer, size_t count) {
  Enter(TFileCall::Read);
  return TRealFileSystem::Read(fd, buffer, ReadLength(count));
}

ssize_t TFaultyFileSystem::PRead(int fd, void* buffer, size_t count, off_t offset) {
  Enter(TFileCall::Read);
  return TRealFileSystem::PRead(fd, buffer, ReadLength(count), offset);
}

// Gives how many of `count` bytes may be written, or -1 with errno set. A negative `position`
// stands for the descriptor's own offset. FailWriteAfter is a countdown in bytes: at 5, a write of
// 8 is cut to 5, the next one fails, and the one after that passes.
ssize_t TFaultyFileSystem::Allowed(int fd, size_t count, off_t position) {
  if (Faults.FailWriteAfter == 0) {
    // Negative means disarmed, so just one write fails.
    Faults.FailWriteAfter = -1;
    errno = Faults.WriteErrno;
    return -1;
  }
  size_t allowed = count;
  if (Faults.FailWriteAfter > 0 && static_cast<uint64_t>(Faults.FailWriteAfter) < allowed)
    allowed = static_cast<size_t>(Faults.FailWriteAfter);
  // A full disk still lets existing bytes be overwritten, but the file cannot grow. In a file of
  // 100 bytes, 20 bytes written at 90 are cut to 10, and a further write at 100 gets ENOSPC.
  if (Faults.DiskFull) {
    struct stat info;
    // Asks for the offset without moving it. On a descriptor that cannot seek this stays negative,
    // and the limit is then left out.
    if (position < 0) position = ::lseek(fd, 0, SEEK_CUR);
    if (::fstat(fd, &info) == 0 && position >= 0) {
      const off_t room = info.st_size > position ? info.st_size - position : 0;
      if (room == 0 && count > 0) {
        errno = ENOSPC;
        return -1;
      }
      if (static_cast<uint64_t>(room) < allowed) allowed = static_cast<size_t>(room);
    }
  }
  return static_cast<ssize_t>(allowed);
}

ssize_t TFaultyFileSystem::Write(int fd, const void* buffer, size_t count) {
  Enter(TFileCall::Write);
  const ssize_t allowed = Allowed(fd, count, -1);
  if (allowed < 0) return -1;
  const ssize_t written = TRealFileSystem::Write(fd, buffer, static_cast<size_t>(allowed));
  // Counts what was really written, which may be less than was allowed. It never exceeds the
  // countdown, so this stops at 0, where the next write fails, and cannot slip into the disarmed
  // negative range.
  if (written > 0 && Faults.FailWriteAfter > 0) Faults.FailWriteAfter -= written;
  return written;
}

// Passes its explicit offset on, so the room on a full disk is measured from there and not from
// the descriptor's position.
ssize_t TFaultyFileSystem::PWrite(int fd, const void* buffer, size_t count, off_t offset) {
  Enter(TFileCall::Write);
  const ssize_t allowed = Allowed(fd, count, offset);
  if (allowed < 0) return -1;
  const ssize_t written = TRealFileSystem::PWrite(fd, buffer, static_cast<size_t>(allowed), offset);
  if (written > 0 && Faults.FailWriteAfter > 0) Faults.FailWriteAfter -= written;
  return written;
}

off_t TFaultyFileSystem::Seek(int fd, off_t offset, int whence) {
  Enter(TFileCall::Read);
  return TRealFileSystem::Seek(fd, offset, whence);
}

int TFaultyFileSystem::Fsync(int fd) {
  Enter(TFileCall::Fsync);
  // With a skip of 2, two syncs reach the system and the third fails.
  if (Faults.FailFsync != 0 && Faults.FailFsyncSkip > 0) {
    --Faults.FailFsyncSkip;
  } else if (Faults.FailFsync != 0) {
    errno = Faults.FailFsync;
    Faults.FailFsync = 0;
    return -1;
  }
  return TRealFileSystem::Fsync(fd);
}

int TFaultyFileSystem::StartWriteback(int fd, off_t offset, off_t length) {
  Enter(TFileCall::Writeback);
  return TRealFileSystem::StartWriteback(fd, offset, length);
}

int TFaultyFileSystem::Close(int fd) {
  Enter(TFileCall::Close);
  // The access mode has to be read before closing, as the descriptor is invalid afterwards.
  const int flags = ::fcntl(fd, F_GETFL);
  const bool written = flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
  // The descriptor is closed even when a failure is then reported, so the caller must not close it
  // again. A read-only descriptor leaves the fault armed for a later one opened for writing.
  const int result = TRealFileSystem::Close(fd);
  if (Faults.FailClose != 0 && written) {
    errno = Faults.FailClose;
    Faults.FailClose = 0;
    return -1;
  }
  return result;
}

int TFaultyFileSystem::Stat(int fd, struct stat& info) {
  Enter(TFileCall::Stat);
  return TRealFileSystem::Stat(fd, info);
}

int TFaultyFileSystem::StatAt(int folder, const char* name, struct stat& info, bool follow) {
  Enter(TFileCall::Stat);
  return TRealFileSystem::StatAt(folder, name, info, follow);
}

int TFaultyFileSystem::BirthTime(int fd, int64_t& seconds, uint32_t& nanoseconds, bool& known) {
  Enter(TFileCall::Stat);
  return TRealFileSystem::BirthTime(fd, seconds, nanoseconds, known);
}

int TFaultyFileSystem::RenameAt(int fromFolder, const char* from, int toFolder, const char* to) {
  Enter(TFileCall::Rename);
  // Fails before anything is moved, so both names stay as they were. RenameNoReplaceAt uses up the
  // same fault, whichever is called first.
  if (Faults.FailRename != 0) {
    errno = Faults.FailRename;
    Faults.FailRename = 0;
    return -1;
  }
  return TRealFileSystem::RenameAt(fromFolder, from, toFolder, to);
}

int TFaultyFileSystem::RenameNoReplaceAt(int fromFolder, const char* from, int toFolder,
                                         const char* to) {
  Enter(TFileCall::Rename);
  if (Faults.FailRename != 0) {
    errno = Faults.FailRename;
    Faults.FailRename = 0;
    return -1;
  }
  return TRealFileSystem::RenameNoReplaceAt(fromFolder, from, toFolder, to);
}

int TFaultyFileSystem::UnlinkAt(int folder, const char* name) {
  Enter(TFileCall::Unlink);
  return TRealFileSystem::UnlinkAt(folder, name);
}

int TFaultyFileSystem::MkdirAt(int folder, const char* name, mode_t mode) {
  Enter(TFileCall::MakeFolder);
  return TRealFileSystem::MkdirAt(folder, name, mode);
}

int TFaultyFileSystem::Fchmod(int fd, mode_t mode) {
  Enter(TFileCall::ChangeMode);
  return TRealFileSystem::Fchmod(fd, mode);
}

int TFaultyFileSystem::Fchown(int fd, uid_t owner, gid_t group) {
  Enter(TFileCall::ChangeOwner);
  return TRealFileSystem::Fchown(fd, owner, group);
}

int TFaultyFileSystem::Ftruncate(int fd, off_t length) {
  Enter(TFileCall::Truncate);
  return TRealFileSystem::Ftruncate(fd, length);
}

int TFaultyFileSystem::Reserve(int fd, off_t offset, off_t length) {
  Enter(TFileCall::Reserve);
  struct stat info;
  if (Faults.FailReserve != 0) {
    errno = Faults.FailReserve;
    return -1;
  }
  // Space inside the file's present size can still be reserved: with 100 bytes, 50 from offset 50
  // pass, but 51 get ENOSPC.
  if (Faults.DiskFull && ::fstat(fd, &info) == 0 && offset + length > info.st_size) {
    errno = ENOSPC;
    return -1;
  }
  return TRealFileSystem::Reserve(fd, offset, length);
}

// Record locks and whole-file locks are announced to the hook as the same kind of call.
int TFaultyFileSystem::RecordLock(int fd, int command, struct flock& lock) {
  Enter(TFileCall::Lock);
  return TRealFileSystem::RecordLock(fd, command, lock);
}

int TFaultyFileSystem::Lock(int fd, int operation) {
  Enter(TFileCall::Lock);
  return TRealFileSystem::Lock(fd, operation);
}

ssize_t TFaultyFileSystem::ListAttributes(int fd, char* names, size_t size) {
  Enter(TFileCall::Attributes);
  return TRealFileSystem::ListAttributes(fd, names, size);
}

ssize_t TFaultyFileSystem::GetAttribute(int fd, const char* name, void* value, size_t size) {
  Enter(TFileCall::Attributes);
  return TRealFileSystem::GetAttribute(fd, name, value, size);
}

int TFaultyFileSystem::SetAttribute(int fd, const char* name, const void* value, size_t size) {
  Enter(TFileCall::Attributes);
  return TRealFileSystem::SetAttribute(fd, name, value, size);
}

int TFaultyFileSystem::ListFolder(int folder, std::vector<std::string>& names) {
  Enter(TFileCall::ListFolder);
  return TRealFileSystem::ListFolder(folder, names);
}

int TFaultyFileSystem::ResolvePath(const std::string& path, std::string& resolved) {
  Enter(TFileCall::ResolvePath);
  return TRealFileSystem::ResolvePath(path, resolved);
}

int TFaultyFileSystem::AccessAt(int folder, const char* name, int mode) {
  Enter(TFileCall::Access);
  return TRealFileSystem::AccessAt(folder, name, mode);
}

int TFaultyFileSystem::ChmodAt(int folder, const char* name, mode_t mode) {
  Enter(TFileCall::ChangeMode);
  return TRealFileSystem::ChmodAt(folder, name, mode);
}

int TFaultyFileSystem::MakeBlocking(int fd) {
  Enter(TFileCall::ChangeFlags);
  return TRealFileSystem::MakeBlocking(fd);
}

long TFaultyFileSystem::NameMax(int folder) {
  Enter(TFileCall::NameMax);
  return TRealFileSystem::NameMax(folder);
}

int TFaultyFileSystem::CurrentFolder(std::string& path) {
  Enter(TFileCall::CurrentFolder);
  return TRealFileSystem::CurrentFolder(path);
}

// Has no fault of its own, so a test can only step in through the hook, for instance by changing
// the link just before it is read.
int TFaultyFileSystem::ReadLink(const char* path, std::string& target) {
  Enter(TFileCall::ReadLink);
  return TRealFileSystem::ReadLink(path, target);
}
