// THandleStream: the stream that reads the held data file from its first
// byte, in blocks, through the file system; it never writes. The blocks are
// read into read spaces of the text arena, so that the lists' texts stay
// where they were read: a space holds about 256 KiB, few enough system calls
// to be a small part of the load. What a space does not hold whole at its end
// (the start of a text), the next one begins with.
#pragma once

#include <cstddef>
#include <cstdint>

#include "io/file_system.h"
#include "tv/objects/stream.h"

class THandleStream : public TStream {
 public:
  /// Reads the open file `fd`, which stays the caller's; a file whose size
  /// cannot be had leaves the stream in stError.
  THandleStream(TFileSystem& files, int fd);

  int64_t GetPos() override { return position_ + static_cast<int64_t>(TakenFromWindow()); }
  int64_t GetSize() override { return size_; }
  void Seek(int64_t position) override;

 protected:
  void DoRead(void* buffer, size_t count) override;
  void DoWrite(const void*, size_t) override { Error(stWriteError, 0); }
  void TopUpWindow() override;

 private:
  // Moves the position past what Read took from the window.
  void CloseWindow() { position_ += static_cast<int64_t>(CloseReadWindow()); }
  // The rest of the block, the next reads take at once.
  void OpenWindow();
  bool Holds(int64_t position) const {
    return position >= start_ && position < start_ + static_cast<int64_t>(filled_);
  }
  // A new block from the position on, which begins with what the last one
  // holds from there.
  bool Fill();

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
