// The block stream that both the digest and the save encode the lists into.
#include "data/image_stream.h"

#include <algorithm>
#include <cstring>

namespace {

// Large blocks: the hash and the writes cost per block, not per byte.
constexpr size_t kBlockSize = 256 * 1024;

}  // namespace

TImageStream::TImageStream(TContentSink* sink) : sink_(sink), buffer_(kBlockSize) {}

void TImageStream::Seek(int64_t position) {
  if (position != GetPos()) Error(stError, 0);
}

void TImageStream::Flush() {
  if (buffered_ == 0 || Status != stOk) return;
  hash_.Add(buffer_.data(), buffered_);
  if (sink_ != nullptr) {
    sinkStatus_ = sink_->Put(buffer_.data(), buffered_);
    if (!sinkStatus_.Ok()) Error(stWriteError, 0);
  }
  buffered_ = 0;
}

void TImageStream::DoRead(void* buffer, size_t count) {
  std::memset(buffer, 0, count);
  Error(stReadError, 0);
}

void TImageStream::DoWrite(const void* buffer, size_t count) {
  const auto* bytes = static_cast<const char*>(buffer);
  // Most writes are a number of a few bytes, put in without a call.
  if (count <= 4 && buffered_ + count < buffer_.size()) {
    char* to = buffer_.data() + buffered_;
    for (size_t i = 0; i < count; ++i) to[i] = bytes[i];
    buffered_ += count;
    return;
  }
  while (count > 0 && Status == stOk) {
    const size_t take = std::min(count, buffer_.size() - buffered_);
    std::memcpy(buffer_.data() + buffered_, bytes, take);
    buffered_ += take;
    bytes += take;
    count -= take;
    if (buffered_ == buffer_.size()) Flush();
  }
}

void TImageStream::PutLists(const TIonCollection* ions, const TStringCollection* firstComments,
                            const TStringCollection* secondComments) {
  Put(ions);
  Put(firstComments);
  Put(secondComments);
  Flush();
}
