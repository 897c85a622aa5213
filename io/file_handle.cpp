// The self-closing handle and the few operations every user of it needs.
#include "io/file_handle.h"

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "lang/text.h"

namespace {

// Large blocks: every block is a system call.
constexpr size_t kCopyBlock = 256 * 1024;

}  // namespace

// A descriptor below 0 marks a handle that holds nothing, whether never opened, moved from or
// already closed, so there is nothing to close. A close error is dropped here; call Close() to
// learn of it.
TFileHandle::~TFileHandle() {
  if (fd_ >= 0) (void)files_->Close(fd_);
}

// Leaves the source at -1, so its destructor does not close the descriptor that now belongs here.
TFileHandle::TFileHandle(TFileHandle&& other) noexcept
    : files_(other.files_), fd_(std::exchange(other.fd_, -1)) {}

TFileHandle& TFileHandle::operator=(TFileHandle&& other) noexcept {
  // Without this check a self-move would close, say, descriptor 7 and then take the number 7 back
  // as if it were still open.
  if (this != &other) {
    if (fd_ >= 0) (void)files_->Close(fd_);
    files_ = other.files_;
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

TIoStatus TFileHandle::Close() {
  if (fd_ < 0) return TIoStatus::Failed(TrMessage("The file was not open"));
  // Let go of the descriptor before closing: it is gone even if the close reports an error, and
  // the destructor must not close that number again.
  const int fd = std::exchange(fd_, -1);
  if (files_->Close(fd) != 0) return TIoStatus::FromErrno(errno);
  return TIoStatus::Done();
}

TIoStatus OpenAt(TFileSystem& files, int folder, const std::string& name, int flags, mode_t mode,
                 TFileHandle& handle) {
  const int fd = files.OpenAt(folder, name.c_str(), flags, mode);
  if (fd < 0) return TIoStatus::FromErrno(errno);
  // The assignment closes whatever the handle held before; a failed open returns earlier and
  // leaves the handle as it was.
  handle = TFileHandle(files, fd);
  return TIoStatus::Done();
}

TIoStatus WriteAll(TFileSystem& files, int fd, const void* buffer, size_t count) {
  const auto* bytes = static_cast<const char*>(buffer);
  for (size_t written = 0; written < count;) {
    const ssize_t result = files.Write(fd, bytes + written, count - written);
    if (result < 0) return TIoStatus::FromErrno(errno);
    // A write that puts out nothing sets no errno and would keep this loop going forever, so it is
    // reported as EIO.
    if (result == 0) return TIoStatus::FromErrno(EIO);
    written += static_cast<size_t>(result);
  }
  return TIoStatus::Done();
}

TIoStatus PWriteAll(TFileSystem& files, int fd, const void* buffer, size_t count, int64_t offset) {
  const auto* bytes = static_cast<const char*>(buffer);
  for (size_t written = 0; written < count;) {
    // The offset moves on with the bytes already written, as pwrite does not use or move the
    // file's own position.
    const ssize_t result = files.PWrite(fd, bytes + written, count - written,
                                        static_cast<off_t>(offset + static_cast<int64_t>(written)));
    if (result < 0) return TIoStatus::FromErrno(errno);
    if (result == 0) return TIoStatus::FromErrno(EIO);
    written += static_cast<size_t>(result);
  }
  return TIoStatus::Done();
}

TIoStatus TStreamedWrite::Write(const void* buffer, size_t count) {
  // Large enough that the disk gets long runs, small enough that it starts
  // soon.
  constexpr uint64_t kHandOverStep = 2 << 20;
  // On failure the position stays as it was, though part of the buffer may have reached the file.
  if (TIoStatus written = WriteAll(*files_, fd_, buffer, count); !written.Ok()) return written;
  written_ += count;
  // Blocks of 256 KiB from CopyBytes reach the 2 MiB step at the eighth one; a single larger write
  // is handed over whole, not cut into steps.
  if (written_ - handedOver_ >= kHandOverStep) {
    // A hint: whatever it fails to start, the fsync writes and reports.
    (void)files_->StartWriteback(fd_, static_cast<off_t>(handedOver_),
                                 static_cast<off_t>(written_ - handedOver_));
    handedOver_ = written_;
  }
  return TIoStatus::Done();
}

TIoStatus PReadFull(TFileSystem& files, int fd, void* buffer, size_t count, int64_t offset,
                    size_t& done) {
  auto* bytes = static_cast<char*>(buffer);
  for (done = 0; done < count;) {
    const ssize_t got = files.PRead(fd, bytes + done, count - done,
                                    static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (got < 0) return TIoStatus::FromErrno(errno);
    // The end of the file is no error: the caller compares `done` with `count` to notice it.
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return TIoStatus::Done();
}

TIoStatus CopyBytes(TFileSystem& files, int from, int64_t fromOffset, TStreamedWrite& to,
                    uint64_t length) {
  // Never larger than the copy itself; for a length of 0 the block is empty and the loop does not
  // run.
  std::vector<char> block(static_cast<size_t>(std::min<uint64_t>(length, kCopyBlock)));
  while (length > 0) {
    // The last piece may be smaller: 600 KiB go as 256, 256 and 88.
    const size_t want = static_cast<size_t>(std::min<uint64_t>(length, block.size()));
    size_t got = 0;
    if (TIoStatus read = PReadFull(files, from, block.data(), want, fromOffset, got); !read.Ok())
      return read;
    if (got < want)
      return TIoStatus::Failed(TrMessage("The file ended earlier than it did a moment ago"));
    if (TIoStatus written = to.Write(block.data(), got); !written.Ok()) return written;
    fromOffset += static_cast<int64_t>(got);
    length -= got;
  }
  return TIoStatus::Done();
}

TIoStatus ReserveRoom(TFileSystem& files, int fd, uint64_t length) {
  // fallocate refuses a length of 0 with EINVAL, so an empty file is done without asking.
  if (length == 0) return TIoStatus::Done();
  if (files.Reserve(fd, 0, static_cast<off_t>(length)) != 0)
    return TIoStatus::FromErrno(errno == ENOTSUP ? EOPNOTSUPP : errno);
  return TIoStatus::Done();
}

TIoStatus StatOf(TFileSystem& files, int fd, struct stat& info) {
  if (files.Stat(fd, info) != 0) return TIoStatus::FromErrno(errno);
  return TIoStatus::Done();
}

TIoStatus FlushFolder(TFileSystem& files, int folder) {
  // EINVAL and ENOTSUP are the answers of a file system that cannot flush a folder, and count as
  // done; other errors are real failures.
  if (files.Fsync(folder) != 0 && errno != EINVAL && errno != ENOTSUP) {
    // A folder held only as a path is one we may not read, hence not flush.
    return TIoStatus::FromErrno(errno == EBADF ? EACCES : errno);
  }
  return TIoStatus::Done();
}
