// TMemoryStream: an object stream over bytes held in memory, for building a
// file's image before it is written and for reading bytes already loaded.
#pragma once

#include <string>

#include "tv/objects/stream.h"

/// A stream over a growable byte buffer. Writing at the end extends it;
/// writing past the end fills the gap with zero bytes. A read that runs into
/// the end zero-fills its destination and sets stReadError.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  /// A stream positioned at the first of `bytes`.
  explicit TMemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}

  int64_t GetPos() override { return position_; }
  int64_t GetSize() override { return static_cast<int64_t>(bytes_.size()); }
  /// A negative position sets stError (DOS "seek error", 25).
  void Seek(int64_t position) override;

  /// The bytes written or given so far.
  const std::string& Bytes() const { return bytes_; }
  /// Hands the bytes over, leaving the stream empty at position 0.
  std::string TakeBytes() {
    position_ = 0;
    return std::move(bytes_);
  }
  /// Drops the bytes from the current position on.
  void Truncate();

 protected:
  void DoRead(void* buffer, size_t count) override;
  void DoWrite(const void* buffer, size_t count) override;

 private:
  std::string bytes_;
  size_t position_ = 0;
};
