// DOS file handle services over POSIX descriptors.
#include "dos/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "lang/text.h"

namespace {

bool HasNoWriteBits(const struct stat& info) {
  return (info.st_mode & 0222) == 0;
}

// Opens the file at `path` through a hold on it taken first with O_PATH,
// which follows links but acts on nothing: only a regular file is opened,
// so that an entry swapped since the look by name for a link to a FIFO or
// a device is refused without being opened (opening some devices acts on
// them). -1 with errno when it cannot be opened; with `notRegular` set, and
// `info` telling what it is, when it is no regular file.
int OpenThroughHold(TFileSystem& files, const std::string& path, int flags, struct stat& info,
                    bool& notRegular) {
  notRegular = false;
  const int hold = files.OpenAt(AT_FDCWD, path.c_str(), O_PATH | O_CLOEXEC, 0);
  if (hold < 0) return -1;
  if (files.Stat(hold, info) != 0 || !S_ISREG(info.st_mode)) {
    notRegular = true;
    (void)files.Close(hold);
    return -1;
  }
  // The hold's own entry in /proc opens the very file held; without /proc,
  // the name is opened again, and the caller checks what is open.
  int fd = files.OpenAt(AT_FDCWD, ("/proc/self/fd/" + std::to_string(hold)).c_str(), flags, 0);
  if (fd < 0 && errno == ENOENT) fd = files.OpenAt(AT_FDCWD, path.c_str(), flags, 0);
  const int error = errno;
  (void)files.Close(hold);
  errno = error;
  return fd;
}

}  // namespace

TDosStatus DosOpen(TFileSystem& files, const std::string& path, uint16_t mode, int& handle) {
  handle = -1;
  // O_NONBLOCK: a FIFO or a device must never make the open wait (for a
  // writer, a carrier); anything but a regular file is refused below.
  int flags = O_CLOEXEC | O_NONBLOCK;
  bool writing = true;
  switch (mode) {
    case dosOpenRead:
      flags |= O_RDONLY;
      writing = false;
      break;
    case dosOpenWrite:
      flags |= O_WRONLY;
      break;
    case dosOpenReadWrite:
      flags |= O_RDWR;
      break;
    case dosCreate:
      flags |= O_RDWR | O_CREAT | O_TRUNC;
      break;
    default:
      return {dosInvalidAccessCode, 0};
  }
  // A first look by name, so that a device is not even opened.
  struct stat info;
  if (files.StatAt(AT_FDCWD, path.c_str(), info, true) == 0) {
    if (S_ISDIR(info.st_mode)) return {dosAccessDenied, EISDIR};
    if (!S_ISREG(info.st_mode)) return {dosAccessDenied, 0};
    // Permission bits alone decide, as the read-only attribute does on DOS:
    // root may not write a read-only file either.
    if (writing && HasNoWriteBits(info)) return {dosAccessDenied, EACCES};
  } else if (mode != dosCreate) {
    return TDosStatus::FromErrno(errno, files, path);
  }
  bool notRegular = false;
  const int fd = mode == dosCreate ? files.OpenAt(AT_FDCWD, path.c_str(), flags, 0666)
                                   : OpenThroughHold(files, path, flags, info, notRegular);
  if (notRegular) return {dosAccessDenied, S_ISDIR(info.st_mode) ? EISDIR : 0};
  if (fd < 0) return TDosStatus::FromErrno(errno);
  // The entry may have been replaced since the look by name: what counts is
  // the file now open.
  if (files.Stat(fd, info) != 0 || !S_ISREG(info.st_mode) || (writing && HasNoWriteBits(info))) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : 0;
    (void)files.Close(fd);
    return {dosAccessDenied, error};
  }
  if (files.MakeBlocking(fd) != 0) {
    const int error = errno;
    (void)files.Close(fd);
    return TDosStatus::FromErrno(error);
  }
  handle = fd;
  return TDosStatus::Success();
}

TPathKind DosPathKind(TFileSystem& files, const std::string& path) {
  struct stat info;
  if (files.StatAt(AT_FDCWD, path.c_str(), info, true) != 0) {
    const bool loop = errno == ELOOP;
    if (loop || (files.StatAt(AT_FDCWD, path.c_str(), info, false) == 0 && S_ISLNK(info.st_mode)))
      return TPathKind::BrokenLink;
    return TPathKind::Missing;
  }
  if (S_ISDIR(info.st_mode)) return TPathKind::Directory;
  return S_ISREG(info.st_mode) ? TPathKind::RegularFile : TPathKind::Other;
}

std::string PathKindRefusal(TPathKind kind, const std::string& name, const char* folderRefusal) {
  switch (kind) {
    case TPathKind::Directory:
      return FormatText(TrMessage(folderRefusal), {name});
    case TPathKind::Other:
      return FormatText(TrMessage("%s is not a regular file."), {name});
    case TPathKind::BrokenLink:
      return FormatText(TrMessage("%s is a link that leads nowhere."), {name});
    case TPathKind::Missing:
    case TPathKind::RegularFile:
      break;
  }
  return {};
}

bool DosReadable(TFileSystem& files, const std::string& path) {
  return files.AccessAt(AT_FDCWD, path.c_str(), R_OK) == 0;
}

bool DosWritable(TFileSystem& files, const std::string& path) {
  return files.AccessAt(AT_FDCWD, path.c_str(), W_OK) == 0;
}

TDosStatus DosRead(TFileSystem& files, int handle, void* buffer, size_t count, size_t& done) {
  done = 0;
  auto* bytes = static_cast<char*>(buffer);
  while (done < count) {
    const ssize_t result = files.Read(handle, bytes + done, count - done);
    if (result < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      return {error == EIO ? int16_t{dosReadFault} : DosErrorFromErrno(error), error};
    }
    if (result == 0) break;
    done += static_cast<size_t>(result);
  }
  return TDosStatus::Success();
}

TDosStatus DosWrite(TFileSystem& files, int handle, const void* buffer, size_t count,
                    size_t& done) {
  const auto* bytes = static_cast<const char*>(buffer);
  int error = 0;
  for (done = 0; done < count && error == 0;) {
    const ssize_t result = files.Write(handle, bytes + done, count - done);
    if (result > 0) done += static_cast<size_t>(result);
    if (result < 0) error = errno;
    if (result == 0) error = EIO;
  }
  // A full disk is no error to DOS: it writes fewer bytes.
  if (error == 0 || error == ENOSPC || error == EDQUOT) return TDosStatus::Success();
  return {error == EIO ? int16_t{dosWriteFault} : DosErrorFromErrno(error), error};
}

TDosStatus DosSeek(TFileSystem& files, int handle, int64_t offset, int origin, int64_t& position) {
  const int whence = origin == dosSeekEnd       ? SEEK_END
                     : origin == dosSeekCurrent ? SEEK_CUR
                                                : SEEK_SET;
  const off_t result = files.Seek(handle, static_cast<off_t>(offset), whence);
  if (result < 0) {
    const int error = errno;
    return {error == EINVAL ? int16_t{dosSeekError} : DosErrorFromErrno(error), error};
  }
  position = result;
  return TDosStatus::Success();
}

TDosStatus DosFileSize(TFileSystem& files, int handle, int64_t& size) {
  struct stat info;
  if (files.Stat(handle, info) != 0) return TDosStatus::FromErrno(errno);
  size = info.st_size;
  return TDosStatus::Success();
}

TDosStatus DosClose(TFileSystem& files, int handle) {
  if (files.Close(handle) != 0) return TDosStatus::FromErrno(errno);
  return TDosStatus::Success();
}
