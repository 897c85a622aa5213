// A fast 64-bit hash of a byte sequence, fed in pieces of any size: four
// lanes over 32-byte stripes, so that a large block costs a fraction of a
// nanosecond a byte. The pieces do not change the value, only the bytes do.
// It finds changes and torn writes; it is no defence against a forger, which
// is why journals are trusted only in the user's own folder.
#pragma once

#include <cstddef>
#include <cstdint>

class TBlockHash {
 public:
  explicit TBlockHash(uint64_t seed = 0);
  void Add(const void* bytes, size_t count);
  /// The hash of everything added so far (more may still be added).
  uint64_t Value() const;
  uint64_t Size() const { return size_; }

 private:
  void AddStripe(const unsigned char* stripe);

  uint64_t lanes_[4];
  unsigned char pending_[32] = {};
  size_t pendingSize_ = 0;
  uint64_t size_ = 0;
  uint64_t seed_;
};

/// The hash of one block.
uint64_t HashOfBytes(const void* bytes, size_t count, uint64_t seed = 0);
