// TBufStream: one buffer that serves reads and writes; written bytes are
// handed to the file when the buffer is full, before a read or a seek
// elsewhere, on Flush and at the end.
#include "tv/objects/buf_stream.h"

#include <algorithm>
#include <cstring>

#include "dos/file_io.h"

// Keeps one block of the file in memory, either as bytes read ahead or, while dirty_ is set, as a
// run of bytes still to be written. position_ is where the caller stands and filePosition_ where
// the file does; SeekFile brings them together just before a transfer. After a read, the rest of
// the buffer is opened as a window from which later reads are served, so code that uses position_
// or refills the buffer must call CloseWindow first.
TBufStream::TBufStream(TFileSystem& files, const std::string& fileName, uint16_t mode,
                       size_t bufferSize)
    : files_(files) {
  if (bufferSize == 0) {
    Error(stInitError, 0);
    return;
  }
  int handle = -1;
  const TDosStatus status = DosOpen(files_, fileName, mode, handle);
  if (!status.Ok()) {
    Error(stInitError, status.Code);
    return;
  }
  // handle_ stays -1 until the opening has succeeded, so Close has nothing to close after a
  // failure.
  handle_ = handle;
  buffer_.resize(bufferSize);
}

TBufStream::TBufStream(TFileSystem& files, int handle, size_t bufferSize)
    : files_(files), handle_(handle) {
  if (bufferSize == 0) {
    // The stream already owns the handle, so it is closed even though the stream cannot be used.
    Close();
    Error(stInitError, 0);
    return;
  }
  buffer_.resize(bufferSize);
}

TBufStream::~TBufStream() {
  Close();
}

void TBufStream::Close() {
  CloseWindow();
  if (handle_ < 0) return;
  // The pending bytes need the open handle, so they go out before the closing.
  Flush();
  const TDosStatus status = DosClose(files_, handle_);
  handle_ = -1;
  if (!status.Ok()) DosFailed(status.Code);
}

void TBufStream::DosFailed(int16_t code) {
  Error(stError, code);
}

bool TBufStream::SeekFile(int64_t position) {
  // Transfers that follow one another need no DOS seek.
  if (filePosition_ == position) return true;
  int64_t reached = 0;
  const TDosStatus status = DosSeek(files_, handle_, position, dosSeekSet, reached);
  if (!status.Ok()) {
    DosFailed(status.Code);
    return false;
  }
  filePosition_ = reached;
  return true;
}

void TBufStream::Flush() {
  if (!dirty_) return;
  // The run is given up before the attempt, so a failed write is not tried again by a later Flush
  // or by Close.
  dirty_ = false;
  const size_t length = bufferLength_;
  bufferLength_ = 0;
  if (Status != stOk || handle_ < 0 || !SeekFile(bufferStart_)) return;
  size_t done = 0;
  const TDosStatus status = DosWrite(files_, handle_, buffer_.data(), length, done);
  filePosition_ += static_cast<int64_t>(done);
  if (!status.Ok()) {
    DosFailed(status.Code);
  } else if (done < length) {
    Error(stWriteError, 0);
  }
}

int64_t TBufStream::GetSize() {
  if (handle_ < 0) return 0;
  int64_t size = 0;
  const TDosStatus status = DosFileSize(files_, handle_, size);
  if (!status.Ok()) {
    DosFailed(status.Code);
    return 0;
  }
  // Pending bytes may reach past the file's end: with 100 bytes on file and 20 pending from 90,
  // the size is 110.
  if (dirty_) size = std::max(size, bufferStart_ + static_cast<int64_t>(bufferLength_));
  return size;
}

void TBufStream::Seek(int64_t position) {
  CloseWindow();
  if (Status != stOk) return;
  if (position < 0) {
    DosFailed(dosSeekError);
    return;
  }
  // A seek to the end of the pending run keeps it open: with 20 bytes pending from 100, Seek(120)
  // writes nothing, while Seek(100) flushes.
  if (dirty_ && position != bufferStart_ + static_cast<int64_t>(bufferLength_)) Flush();
  position_ = position;
}

// Expects no pending bytes, as it overwrites the buffer. True with a bufferLength_ of 0 means the
// end of the file.
bool TBufStream::FillBuffer() {
  bufferStart_ = position_;
  bufferLength_ = 0;
  if (!SeekFile(position_)) return false;
  size_t done = 0;
  const TDosStatus status = DosRead(files_, handle_, buffer_.data(), buffer_.size(), done);
  if (!status.Ok()) {
    DosFailed(status.Code);
    return false;
  }
  filePosition_ += static_cast<int64_t>(done);
  bufferLength_ = done;
  return true;
}

void TBufStream::DoRead(void* buffer, size_t count) {
  CloseWindow();
  auto fail = [&](bool endOfFile) {
    // The whole destination is cleared, including bytes already copied, so a failed read leaves no
    // partial data.
    std::memset(buffer, 0, count);
    if (endOfFile) Error(stReadError, 0);
  };
  if (handle_ < 0) {
    fail(false);
    DosFailed(dosInvalidHandle);
    return;
  }
  Flush();
  if (Status != stOk) return fail(false);
  const int64_t start = position_;
  auto* out = static_cast<char*>(buffer);
  size_t copied = 0;
  // With an 8-byte buffer filled from 0, a read of 10 at position 5 takes 3 bytes, refills from 8
  // and takes 7, leaving 1 for the window.
  while (copied < count) {
    const int64_t bufferEnd = bufferStart_ + static_cast<int64_t>(bufferLength_);
    if (position_ >= bufferStart_ && position_ < bufferEnd) {
      const size_t offset = static_cast<size_t>(position_ - bufferStart_);
      const size_t take = std::min(count - copied, bufferLength_ - offset);
      std::memcpy(out + copied, buffer_.data() + offset, take);
      copied += take;
      position_ += static_cast<int64_t>(take);
      continue;
    }
    if (!FillBuffer()) {
      // A failed read leaves the position where it began.
      position_ = start;
      return fail(false);
    }
    if (bufferLength_ == 0) {
      position_ = start;
      return fail(true);
    }
  }
  // What the buffer holds beyond these bytes, the next reads take at once.
  const size_t offset = static_cast<size_t>(position_ - bufferStart_);
  SetReadWindow(buffer_.data() + offset, buffer_.data() + bufferLength_);
}

void TBufStream::DoWrite(const void* buffer, size_t count) {
  CloseWindow();
  if (handle_ < 0) {
    DosFailed(dosInvalidHandle);
    return;
  }
  const auto* in = static_cast<const char*>(buffer);
  size_t copied = 0;
  while (copied < count && Status == stOk) {
    // Only a write that continues the pending run joins it; otherwise a new run starts here.
    if (!dirty_ || position_ != bufferStart_ + static_cast<int64_t>(bufferLength_)) {
      Flush();
      // Bytes read earlier no longer match the file once we write.
      bufferStart_ = position_;
      bufferLength_ = 0;
      dirty_ = true;
    }
    const size_t take = std::min(count - copied, buffer_.size() - bufferLength_);
    std::memcpy(buffer_.data() + bufferLength_, in + copied, take);
    bufferLength_ += take;
    copied += take;
    position_ += static_cast<int64_t>(take);
    // Flush clears dirty_, so the next pass starts a new run: 10 bytes written at 0 through an
    // 8-byte buffer send 8 to the file and leave 2 pending from 8.
    if (bufferLength_ == buffer_.size()) Flush();
  }
}
