// Two 64-bit hashes of a byte sequence, fed in pieces of any size; the
// pieces do not change the value, only the bytes do. They find changes and
// torn writes; they are no defence against a forger, which is why journals
// are trusted only in the user's own folder.
//
// TBlockHash is stored in journals and temporary names, so it stays as it
// is from one version to the next. TChangeHash is never stored: it tells
// whether bytes changed within one run of the program, at a third of the
// cost, and may change with any version.
#pragma once

#include <cstddef>
#include <cstdint>

/// Four lanes over 32-byte stripes, each 8-byte word multiplied and rotated
/// into its lane.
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

/// The TBlockHash of one block.
uint64_t HashOfBytes(const void* bytes, size_t count, uint64_t seed = 0);

/// Eight lanes over 64-byte stripes: each 8-byte word, mixed with a key
/// that depends on its place, adds the product of its two halves to its
/// lane and itself to the next, one multiplication per word where the
/// other takes two in a chain; every 16 stripes the lanes are scrambled, so
/// that the order of the stripes counts.
class TChangeHash {
 public:
  TChangeHash();
  void Add(const void* bytes, size_t count);
  /// The hash of everything added so far (more may still be added).
  uint64_t Value() const;
  uint64_t Size() const { return size_; }

 private:
  static constexpr size_t kLanes = 8;
  static constexpr size_t kStripe = 8 * kLanes;

  void AddStripes(const unsigned char* stripes, size_t count);

  uint64_t lanes_[kLanes];
  unsigned char pending_[kStripe] = {};
  size_t pendingSize_ = 0;
  size_t stripeInBlock_ = 0;
  uint64_t size_ = 0;
};
