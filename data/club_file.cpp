// The held data file: opening it once, completing an interrupted save from
// the user's own journal, and reading the lists from the held handle.
#include "data/club_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "dos/dos_error.h"
#include "dos/io/path_parts.h"
#include "dos/save_journal.h"
#include "tv/objects/stream.h"

namespace {

// The read buffer: no part of the format (the bytes read are the same with
// any size), but every block is a system call, and 64 KiB makes the calls a
// small part of the load.
constexpr size_t kBufferSize = 64 * 1024;

// Reads an open file from its first byte, in blocks, through the file
// system; never writes.
class THandleStream : public TStream {
 public:
  THandleStream(TFileSystem& files, int fd) : files_(files), fd_(fd), buffer_(kBufferSize) {
    struct stat info;
    if (files_.Stat(fd_, info) != 0) {
      Error(stError, DosErrorFromErrno(errno));
      return;
    }
    size_ = info.st_size;
  }

  int64_t GetPos() override { return position_ + static_cast<int64_t>(TakenFromWindow()); }
  int64_t GetSize() override { return size_; }
  void Seek(int64_t position) override {
    CloseWindow();
    if (position < 0)
      Error(stError, dosSeekError);
    else
      position_ = position;
  }

 protected:
  void DoRead(void* buffer, size_t count) override {
    CloseWindow();
    auto* out = static_cast<char*>(buffer);
    for (size_t copied = 0; copied < count;) {
      if (position_ < start_ || position_ >= start_ + static_cast<int64_t>(filled_)) {
        if (!Fill()) {
          std::memset(out, 0, count);
          return;
        }
      }
      const auto offset = static_cast<size_t>(position_ - start_);
      const size_t take = std::min(count - copied, filled_ - offset);
      std::memcpy(out + copied, buffer_.data() + offset, take);
      copied += take;
      position_ += static_cast<int64_t>(take);
    }
    // The rest of the block, the next reads take at once.
    const auto offset = static_cast<size_t>(position_ - start_);
    SetReadWindow(buffer_.data() + offset, buffer_.data() + filled_);
  }
  void DoWrite(const void*, size_t) override { Error(stWriteError, 0); }

 private:
  // Moves the position past what Read took from the window.
  void CloseWindow() { position_ += static_cast<int64_t>(CloseReadWindow()); }

  bool Fill() {
    start_ = position_;
    filled_ = 0;
    size_t done = 0;
    const TIoStatus read = PReadFull(files_, fd_, buffer_.data(), buffer_.size(), start_, done);
    if (!read.Ok()) {
      Error(stError, read.Errno() == EIO ? int16_t{dosReadFault} : DosErrorFromErrno(read.Errno()));
      return false;
    }
    filled_ = done;
    if (done == 0) Error(stReadError, 0);
    return done > 0;
  }

  TFileSystem& files_;
  int fd_;
  std::vector<char> buffer_;
  int64_t size_ = 0;
  int64_t position_ = 0;  // but for what Read took from the window
  int64_t start_ = 0;
  size_t filled_ = 0;
};

}  // namespace

std::string TClubFile::Open(const std::string& path, const std::string& shownName) {
  shownName_ = shownName.empty() ? LastPartOfPath(path) : shownName;
  const TIoStatus opened = THeldFile::Open(*files_, path, held_);
  if (opened.Ok()) return {};
  return CannotOpenText(path, shownName_, DosErrorFromErrno(opened.Errno()));
}

TClubRecoveryResult TClubFile::CompleteInterruptedSave() {
  const TRecoveryResult recovery = ::CompleteInterruptedSave(*files_, held_, MaxListsSize());
  TClubRecoveryResult result;
  if (!recovery.Status.Ok()) {
    result.Error = "An interrupted save of " + shownName_ +
                   " could not be completed: " + recovery.Status.Reason() +
                   ". The file may be damaged and is not read.";
    return result;
  }
  if (recovery.Completed)
    result.Notice = "An interrupted save of " + shownName_ + " was completed.";
  if (!recovery.Ignored.empty()) {
    result.Notice += (result.Notice.empty() ? "" : " ") + recovery.Ignored;
  }
  return result;
}

bool TClubFile::HasInterruptedSave(std::string& ignored) {
  return ::HasInterruptedSave(*files_, held_, MaxListsSize(), ignored);
}

TClubReadResult TClubFile::Read(TListOrder order) {
  THandleStream stream(*files_, held_.File());
  if (stream.Status != stOk) {
    return {nullptr, "Could not open " + shownName_ + ": " + DosErrorText(stream.ErrorInfo) + "."};
  }
  return ReadClubStream(stream, shownName_, order);
}

TClubRecoveryResult CompleteInterruptedClubSave(const std::string& path) {
  TClubFile file;
  if (std::string error = file.Open(path); !error.empty()) return {};  // whoever reads it says so
  return file.CompleteInterruptedSave();
}
