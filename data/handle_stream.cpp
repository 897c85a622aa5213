// The held data file's reading stream, block by block into the text arena.
#include "data/handle_stream.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "dos/dos_error.h"
#include "io/file_handle.h"

THandleStream::THandleStream(TFileSystem& files, int fd) : files_(files), fd_(fd) {
  struct stat info;
  if (files_.Stat(fd_, info) != 0) {
    // The size stays 0 here, and errno is read before another call can change it.
    Error(stError, DosErrorFromErrno(errno));
    return;
  }
  size_ = info.st_size;
}

// The window is closed first because closing adds the bytes taken from it to the position; done
// afterwards, it would shift the new one. A negative position leaves the old one standing. The
// block is kept, so a later read inside it needs no file access.
void THandleStream::Seek(int64_t position) {
  CloseWindow();
  if (position < 0)
    Error(stError, dosSeekError);
  else
    position_ = position;
}

void THandleStream::DoRead(void* buffer, size_t count) {
  CloseWindow();
  auto* out = static_cast<char*>(buffer);
  for (size_t copied = 0; copied < count;) {
    if (!Holds(position_) && !Fill()) {
      // A read that cannot be completed clears the whole buffer, including bytes already copied
      // from earlier blocks, and leaves the window closed.
      std::memset(out, 0, count);
      return;
    }
    const auto offset = static_cast<size_t>(position_ - start_);
    const size_t take = std::min(count - copied, filled_ - offset);
    std::memcpy(out + copied, data_ + offset, take);
    copied += take;
    position_ += static_cast<int64_t>(take);
  }
  OpenWindow();
}

void THandleStream::TopUpWindow() {
  if (atEnd_) return;
  CloseWindow();
  if (Fill()) OpenWindow();
}

void THandleStream::OpenWindow() {
  const auto offset = static_cast<size_t>(position_ - start_);
  SetReadWindow(data_ + offset, data_ + filled_, &space_);
}

// Carries the unread tail over and reads on after it. With a block of 100 bytes from file position
// 0 and the position at 90, 10 bytes are carried, the new block starts at 90 and the file is read
// from 100.
bool THandleStream::Fill() {
  const size_t carry =
      Holds(position_) ? filled_ - static_cast<size_t>(position_ - start_) : size_t{0};
  data_ = space_.Renew(data_ + (filled_ - carry), carry);
  start_ = position_;
  filled_ = carry;
  const size_t wanted = text_arena::TReadSpace::kSize - carry;
  size_t done = 0;
  const TIoStatus read =
      PReadFull(files_, fd_, data_ + carry, wanted, start_ + static_cast<int64_t>(carry), done);
  if (!read.Ok()) {
    Error(stError, read.Errno() == EIO ? int16_t{dosReadFault} : DosErrorFromErrno(read.Errno()));
    return false;
  }
  filled_ += done;
  atEnd_ = done < wanted;
  // Carried bytes alone still count as a block; only when there are none either is this a read
  // past the end.
  if (filled_ == 0) Error(stReadError, 0);
  return filled_ > 0;
}
