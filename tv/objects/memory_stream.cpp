// TMemoryStream: reads and writes on a std::string used as a byte buffer.
#include "tv/objects/memory_stream.h"

#include <cstring>

namespace {
constexpr int16_t kDosSeekError = 25;
}

void TMemoryStream::Seek(int64_t position) {
  if (Status != stOk) return;
  if (position < 0) {
    Error(stError, kDosSeekError);
    return;
  }
  position_ = static_cast<size_t>(position);
}

void TMemoryStream::Truncate() {
  // A position past the end leaves the bytes alone; truncating never lengthens them.
  if (position_ < bytes_.size()) bytes_.resize(position_);
}

void TMemoryStream::DoRead(void* buffer, size_t count) {
  // The first test keeps the unsigned subtraction from wrapping when a seek went past the end.
  if (position_ > bytes_.size() || bytes_.size() - position_ < count) {
    std::memset(buffer, 0, count);
    Error(stReadError, 0);
    return;
  }
  std::memcpy(buffer, bytes_.data() + position_, count);
  position_ += count;
}

void TMemoryStream::DoWrite(const void* buffer, size_t count) {
  // With 3 bytes held, writing 2 at position 5 grows the buffer to 7, bytes 3 and 4 being zero.
  if (bytes_.size() < position_ + count) bytes_.resize(position_ + count, '\0');
  std::memcpy(bytes_.data() + position_, buffer, count);
  position_ += count;
}
