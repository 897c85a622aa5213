// The four-lane hash: each lane takes every fourth 8-byte word of a stripe,
// multiplies and rotates it in; the end folds the lanes, the length and the
// last bytes together and mixes the result.
#include "dos/io/block_hash.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr uint64_t kPrime3 = 0x165667B19E3779F9ULL;
constexpr uint64_t kPrime4 = 0x85EBCA77C2B2AE63ULL;
constexpr uint64_t kPrime5 = 0x27D4EB2F165667C5ULL;

// `bits` must lie between 1 and 63, since 0 would shift by the full 64, which is undefined.
constexpr uint64_t RotateLeft(uint64_t value, int bits) {
  return (value << bits) | (value >> (64 - bits));
}

// Copied with memcpy because a stripe may start at any address in the caller's buffer, aligned or
// not.
uint64_t Word(const unsigned char* bytes) {
  uint64_t value = 0;
  std::memcpy(&value, bytes, sizeof value);
  return value;  // the machine's byte order: the hash is never stored across machines
}

constexpr uint64_t Round(uint64_t lane, uint64_t word) {
  return RotateLeft(lane + word * kPrime2, 31) * kPrime1;
}

constexpr uint64_t Merge(uint64_t hash, uint64_t lane) {
  return (hash ^ Round(0, lane)) * kPrime1 + kPrime4;
}

}  // namespace

TBlockHash::TBlockHash(uint64_t seed)
    : lanes_{seed + kPrime1 + kPrime2, seed + kPrime2, seed, seed - kPrime1}, seed_(seed) {}

void TBlockHash::AddStripe(const unsigned char* stripe) {
  for (int lane = 0; lane < 4; ++lane) lanes_[lane] = Round(lanes_[lane], Word(stripe + 8 * lane));
}

// Whole stripes go straight from the input; only a remainder is buffered. Adding 20 bytes and then
// 50 buffers 20, completes that stripe with 12, hashes the next 32 directly and leaves 6 pending.
void TBlockHash::Add(const void* bytes, size_t count) {
  const auto* in = static_cast<const unsigned char*>(bytes);
  size_ += count;
  if (pendingSize_ > 0) {
    const size_t take = std::min(count, sizeof pending_ - pendingSize_);
    std::memcpy(pending_ + pendingSize_, in, take);
    pendingSize_ += take;
    in += take;
    count -= take;
    // Without this return the copy below would reset `pendingSize_` to 0 and lose the partial
    // stripe.
    if (pendingSize_ < sizeof pending_) return;
    AddStripe(pending_);
    pendingSize_ = 0;
  }
  for (; count >= sizeof pending_; in += sizeof pending_, count -= sizeof pending_) AddStripe(in);
  std::memcpy(pending_, in, count);
  pendingSize_ = count;
}

// Works on a local copy of the state, so adding may go on afterwards.
uint64_t TBlockHash::Value() const {
  // Below 32 bytes no stripe has reached the lanes, so the seed stands in for them.
  uint64_t hash = size_ >= sizeof pending_
                      ? RotateLeft(lanes_[0], 1) + RotateLeft(lanes_[1], 7) +
                            RotateLeft(lanes_[2], 12) + RotateLeft(lanes_[3], 18)
                      : seed_ + kPrime5;
  if (size_ >= sizeof pending_) {
    for (const uint64_t lane : lanes_) hash = Merge(hash, lane);
  }
  hash += size_;
  size_t at = 0;
  // At most 31 bytes are pending: 21, say, go in as two words and five single bytes.
  for (; at + 8 <= pendingSize_; at += 8)
    hash = RotateLeft(hash ^ Round(0, Word(pending_ + at)), 27) * kPrime1 + kPrime4;
  for (; at < pendingSize_; ++at) hash = RotateLeft(hash ^ (pending_[at] * kPrime5), 11) * kPrime1;
  // Multiplication carries changes only towards higher bits; the shifts bring them back down to
  // the low ones.
  hash ^= hash >> 33;
  hash *= kPrime2;
  hash ^= hash >> 29;
  hash *= kPrime3;
  hash ^= hash >> 32;
  return hash;
}

uint64_t HashOfBytes(const void* bytes, size_t count, uint64_t seed) {
  TBlockHash hash(seed);
  hash.Add(bytes, count);
  return hash.Value();
}
