// TBufStream: the object stream on a file, through a buffer, over the DOS
// file services of dos/ on the file system it is given.
#pragma once

#include <string>
#include <vector>

#include "io/file_system.h"
#include "tv/objects/stream.h"

/// Open modes of TBufStream: the DOS service and access code together.
enum : uint16_t {
  stCreate = 0x3C00,     // create a new file, or empty an existing one
  stOpenRead = 0x3D00,   // open an existing file for reading
  stOpenWrite = 0x3D01,  // open an existing file for writing
  stOpen = 0x3D02,       // open an existing file for reading and writing; its length is kept
};

/// A file stream that moves bytes to and from the file in blocks of up to
/// the buffer size. The file name is a full path of any length. A failed
/// opening, or a buffer size of 0, gives stInitError (ErrorInfo: the DOS code,
/// or 0 for the buffer size); a DOS error later gives stError with its code;
/// a write that DOS cuts short (a full disk) gives stWriteError.
class TBufStream : public TStream {
 public:
  /// Opens `fileName` on `files`, which must outlive the stream.
  TBufStream(TFileSystem& files, const std::string& fileName, uint16_t mode, size_t bufferSize);
  /// The same stream on `handle`, a file already open (and checked) by the
  /// caller, which the stream owns from now on and closes.
  TBufStream(TFileSystem& files, int handle, size_t bufferSize);
  /// Writes what is still in the buffer and closes the file.
  ~TBufStream() override;

  int64_t GetPos() override { return position_ + static_cast<int64_t>(TakenFromWindow()); }
  int64_t GetSize() override;
  void Seek(int64_t position) override;
  void Flush() override;
  /// Writes what is still in the buffer and closes the file now; a failure
  /// to close sets stError. Later operations find the stream in error.
  void Close();
  bool IsOpen() const { return handle_ >= 0; }

 protected:
  void DoRead(void* buffer, size_t count) override;
  void DoWrite(const void* buffer, size_t count) override;

 private:
  void DosFailed(int16_t code);
  /// Moves the position past the bytes Read took from the read window,
  /// and closes it.
  void CloseWindow() { position_ += static_cast<int64_t>(CloseReadWindow()); }
  bool FillBuffer();
  bool SeekFile(int64_t position);

  TFileSystem& files_;
  int handle_ = -1;
  std::vector<char> buffer_;
  // The buffer holds either bytes read from the file at [bufferStart_,
  // bufferStart_ + bufferLength_) or bytes written there but not yet handed
  // to the file (dirty_).
  int64_t bufferStart_ = 0;
  size_t bufferLength_ = 0;
  bool dirty_ = false;
  // The stream position, but for the bytes taken from the read window (the
  // rest of the buffer after a read).
  int64_t position_ = 0;
  int64_t filePosition_ = 0;  // where the file's own offset stands
};
