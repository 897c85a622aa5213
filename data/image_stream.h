// The stream that a save and the digest encode the lists into: it keeps one
// block of bytes, hashes each full block and hands it on to a sink (the
// temporary file, the journal), or to nowhere for a digest alone. The
// whole image is never in memory.
#pragma once

#include <cstdint>
#include <vector>

#include "data/ion_collection.h"
#include "saving/block_hash.h"
#include "saving/safe_overwrite.h"
#include "tv/objects/stream.h"
#include "tv/objects/string_collection.h"

class TImageStream : public TStream {
 public:
  /// `sink` may be null: then the bytes are only hashed.
  explicit TImageStream(TContentSink* sink);

  int64_t GetPos() override { return static_cast<int64_t>(hash_.Size() + buffered_); }
  int64_t GetSize() override { return GetPos(); }
  /// Only where the stream stands: the lists are written front to back.
  void Seek(int64_t position) override;
  void Flush() override;

  /// Encodes the three lists (an absent one as no object) and flushes.
  void PutLists(const TIonCollection* ions, const TStringCollection* firstComments,
                const TStringCollection* secondComments);
  /// The count and the hash of the bytes handed on so far: all of them once
  /// PutLists or Flush has returned (TClubDigest).
  uint64_t Size() const { return hash_.Size(); }
  uint64_t Hash() const { return hash_.Value(); }
  /// Why the sink refused a block, when it did.
  const TIoStatus& SinkStatus() const { return sinkStatus_; }

 protected:
  void DoRead(void* buffer, size_t count) override;
  void DoWrite(const void* buffer, size_t count) override;

 private:
  TContentSink* sink_;
  std::vector<char> buffer_;
  size_t buffered_ = 0;
  TChangeHash hash_;
  TIoStatus sinkStatus_ = TIoStatus::Done();
};
