// The held data file: opening it once, completing an interrupted save from
// the user's own journal, and reading the lists from the held handle.
#include "data/club_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "dos/dos_error.h"
#include "dos/interrupted_save.h"
#include "dos/io/path_parts.h"
#include "dos/save_journal.h"
#include "tv/objects/stream.h"

namespace {

// Reads an open file from its first byte, in blocks, through the file
// system; never writes. The blocks are read into read spaces of the text
// arena, so that the lists' texts stay where they were read: a space holds
// about 256 KiB, few enough system calls to be a small part of the load.
// What a space does not hold whole at its end (the start of a text), the
// next one begins with.
class THandleStream : public TStream {
 public:
  THandleStream(TFileSystem& files, int fd) : files_(files), fd_(fd) {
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
      if (!Holds(position_) && !Fill()) {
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
  void DoWrite(const void*, size_t) override { Error(stWriteError, 0); }

  void TopUpWindow() override {
    if (atEnd_) return;
    CloseWindow();
    if (Fill()) OpenWindow();
  }

 private:
  // Moves the position past what Read took from the window.
  void CloseWindow() { position_ += static_cast<int64_t>(CloseReadWindow()); }
  // The rest of the block, the next reads take at once.
  void OpenWindow() {
    const auto offset = static_cast<size_t>(position_ - start_);
    SetReadWindow(data_ + offset, data_ + filled_, &space_);
  }
  bool Holds(int64_t position) const {
    return position >= start_ && position < start_ + static_cast<int64_t>(filled_);
  }

  // A new block from the position on, which begins with what the last one
  // holds from there.
  bool Fill() {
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
    if (filled_ == 0) Error(stReadError, 0);
    return filled_ > 0;
  }

  TFileSystem& files_;
  int fd_;
  text_arena::TReadSpace space_;
  char* data_ = nullptr;  // the block, in space_
  int64_t size_ = 0;
  int64_t position_ = 0;  // but for what Read took from the window
  int64_t start_ = 0;     // the file position of data_[0]
  size_t filled_ = 0;
  bool atEnd_ = false;  // the block holds the end of the file
};

}  // namespace

std::string TClubFile::Open(const std::string& path, const std::string& shownName) {
  shownName_ = shownName.empty() ? LastPartOfPath(path) : shownName;
  // A name that is a link stands for a file elsewhere, perhaps another
  // class's: the messages name the file it leads to, the one held once it
  // is open.
  struct stat entry;
  const bool link = shownName.empty() &&
                    files_->StatAt(AT_FDCWD, path.c_str(), entry, false) == 0 &&
                    S_ISLNK(entry.st_mode);
  const TIoStatus opened = THeldFile::Open(*files_, path, held_);
  if (opened.Ok()) {
    if (link) shownName_ = held_.RealPath();
    return {};
  }
  if (std::string real; link && files_->ResolvePath(path, real) == 0) shownName_ = real;
  return CannotOpenText(path, shownName_, DosErrorFromErrno(opened.Errno()));
}

namespace {

// What the file on disk is after a recovery that could not complete, which
// left it as it was found.
std::string OnDiskSentence(TFileMatch match) {
  switch (match) {
    case TFileMatch::AsBefore:
      return "The file on disk is unchanged.";
    case TFileMatch::PartlyRewritten:
      return "The file on disk is unchanged since the save was cut short, and holds part of the "
             "old lists and part of the new.";
    case TFileMatch::ChangedElsewhere:
      return "The file on disk is as that change left it.";
    case TFileMatch::Unknown:
      break;
  }
  return "The file on disk may hold part of the old lists and part of the new.";
}

std::string RecoveryError(const std::string& name, const TRecoveryResult& recovery) {
  if (recovery.Status.Errno() == ENOSPC) {
    return "There is not enough room on the disk to complete the save of " + name + "; " +
           (recovery.OnDisk == TFileMatch::AsBefore
                ? std::string("it is unchanged.")
                : std::string("it is as the interrupted save left it, part old and part new."));
  }
  if (recovery.OwnedByAnother) {
    return "You may not write " + name +
           ": it belongs to another user, so its interrupted save cannot be completed. " +
           OnDiskSentence(recovery.OnDisk);
  }
  return "An interrupted save of " + name + " could not be completed: " + recovery.Status.Reason() +
         ". " + OnDiskSentence(recovery.OnDisk);
}

}  // namespace

TClubRecoveryResult TClubFile::CompleteInterruptedSave() {
  const TRecoveryResult recovery = ::CompleteInterruptedSave(*files_, held_, MaxListsSize());
  TClubRecoveryResult result;
  if (!recovery.Status.Ok()) {
    result.Error = RecoveryError(shownName_, recovery);
    result.AsFound = true;
    return result;
  }
  if (recovery.Completed)
    result.Notice = "An interrupted save of " + shownName_ + " was completed.";
  if (!recovery.Ignored.empty()) {
    result.Notice += (result.Notice.empty() ? "" : " ") + recovery.Ignored;
  }
  return result;
}

std::string TClubFile::DropInterruptedSave() {
  const TIoStatus dropped = ::DropInterruptedSave(*files_, held_, MaxListsSize());
  if (dropped.Ok()) return {};
  return "The interrupted save of " + shownName_ + " could not be given up: " + dropped.Reason() +
         ".";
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

std::string TClubFile::Walk(TClubWalker& walker) {
  THandleStream stream(*files_, held_.File());
  if (stream.Status != stOk)
    return "Could not open " + shownName_ + ": " + DosErrorText(stream.ErrorInfo) + ".";
  return WalkClubStream(stream, shownName_, walker);
}

TClubRecoveryResult CompleteInterruptedClubSave(const std::string& path) {
  TClubFile file;
  if (std::string error = file.Open(path); !error.empty()) return {};  // whoever reads it says so
  return file.CompleteInterruptedSave();
}
