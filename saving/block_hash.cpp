// The four-lane hash: each lane takes every fourth 8-byte word of a stripe,
// multiplies and rotates it in; the end folds the lanes, the length and the
// last bytes together and mixes the result.
#include "saving/block_hash.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr uint64_t kPrime3 = 0x165667B19E3779F9ULL;
constexpr uint64_t kPrime4 = 0x85EBCA77C2B2AE63ULL;
constexpr uint64_t kPrime5 = 0x27D4EB2F165667C5ULL;

constexpr uint64_t RotateLeft(uint64_t value, int bits) {
  return (value << bits) | (value >> (64 - bits));
}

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

// The last mixing, which spreads every bit of the value over all of them.
constexpr uint64_t Avalanche(uint64_t hash) {
  hash ^= hash >> 33;
  hash *= kPrime2;
  hash ^= hash >> 29;
  hash *= kPrime3;
  hash ^= hash >> 32;
  return hash;
}

}  // namespace

TBlockHash::TBlockHash(uint64_t seed)
    : lanes_{seed + kPrime1 + kPrime2, seed + kPrime2, seed, seed - kPrime1}, seed_(seed) {}

void TBlockHash::AddStripe(const unsigned char* stripe) {
  for (int lane = 0; lane < 4; ++lane) lanes_[lane] = Round(lanes_[lane], Word(stripe + 8 * lane));
}

void TBlockHash::Add(const void* bytes, size_t count) {
  const auto* in = static_cast<const unsigned char*>(bytes);
  size_ += count;
  if (pendingSize_ > 0) {
    const size_t take = std::min(count, sizeof pending_ - pendingSize_);
    std::memcpy(pending_ + pendingSize_, in, take);
    pendingSize_ += take;
    in += take;
    count -= take;
    if (pendingSize_ < sizeof pending_) return;
    AddStripe(pending_);
    pendingSize_ = 0;
  }
  for (; count >= sizeof pending_; in += sizeof pending_, count -= sizeof pending_) AddStripe(in);
  std::memcpy(pending_, in, count);
  pendingSize_ = count;
}

uint64_t TBlockHash::Value() const {
  uint64_t hash = size_ >= sizeof pending_
                      ? RotateLeft(lanes_[0], 1) + RotateLeft(lanes_[1], 7) +
                            RotateLeft(lanes_[2], 12) + RotateLeft(lanes_[3], 18)
                      : seed_ + kPrime5;
  if (size_ >= sizeof pending_) {
    for (const uint64_t lane : lanes_) hash = Merge(hash, lane);
  }
  hash += size_;
  size_t at = 0;
  for (; at + 8 <= pendingSize_; at += 8)
    hash = RotateLeft(hash ^ Round(0, Word(pending_ + at)), 27) * kPrime1 + kPrime4;
  for (; at < pendingSize_; ++at) hash = RotateLeft(hash ^ (pending_[at] * kPrime5), 11) * kPrime1;
  return Avalanche(hash);
}

uint64_t HashOfBytes(const void* bytes, size_t count, uint64_t seed) {
  TBlockHash hash(seed);
  hash.Add(bytes, count);
  return hash.Value();
}

namespace {

constexpr size_t kStripesPerBlock = 16;

// The keys, one for each place of a word in a block and for the end: the
// steps of a SplitMix64 sequence.
struct TKeys {
  uint64_t Word[8 + kStripesPerBlock - 1];
  uint64_t Scramble[8];
  uint64_t Fold[8];
};

constexpr TKeys MakeKeys() {
  TKeys keys{};
  uint64_t state = kPrime5;
  auto next = [&state] {
    state += 0x9E3779B97F4A7C15ULL;
    uint64_t mixed = (state ^ (state >> 30)) * 0xBF58476D1CE4E5B9ULL;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBULL;
    return mixed ^ (mixed >> 31);
  };
  for (uint64_t& key : keys.Word) key = next();
  for (uint64_t& key : keys.Scramble) key = next();
  for (uint64_t& key : keys.Fold) key = next();
  return keys;
}

constexpr TKeys kKeys = MakeKeys();

#if defined(__SSE2__)

__m128i LoadPair(const void* at) {
  return _mm_loadu_si128(static_cast<const __m128i*>(at));
}

void StorePair(void* at, __m128i pair) {
  _mm_storeu_si128(static_cast<__m128i*>(at), pair);
}

// Two words into their lanes, each also into the other's.
__m128i MixPair(__m128i lanes, const unsigned char* at, const uint64_t* key) {
  const __m128i words = LoadPair(at);
  const __m128i keyed = _mm_xor_si128(words, LoadPair(key));
  const __m128i products = _mm_mul_epu32(keyed, _mm_srli_epi64(keyed, 32));
  const __m128i swapped = _mm_shuffle_epi32(words, _MM_SHUFFLE(1, 0, 3, 2));
  return _mm_add_epi64(_mm_add_epi64(lanes, products), swapped);
}

__m128i ScrambledPair(__m128i lanes, const uint64_t* key) {
  lanes = _mm_xor_si128(lanes, _mm_srli_epi64(lanes, 47));
  lanes = _mm_xor_si128(lanes, LoadPair(key));
  // A 64-bit product with a 32-bit factor, from the two halves.
  const __m128i factor = _mm_set1_epi64x(static_cast<long long>(kPrime1 >> 32));
  const __m128i low = _mm_mul_epu32(lanes, factor);
  const __m128i high = _mm_mul_epu32(_mm_srli_epi64(lanes, 32), factor);
  return _mm_add_epi64(low, _mm_slli_epi64(high, 32));
}

#else

// One word into its lane and the lane's partner.
inline void MixWord(uint64_t& lane, uint64_t& partner, const unsigned char* at, uint64_t key) {
  const uint64_t word = Word(at);
  const uint64_t keyed = word ^ key;
  partner += word;
  lane += (keyed & 0xFFFFFFFFULL) * (keyed >> 32);
}

inline uint64_t Scrambled(uint64_t lane, uint64_t key) {
  lane ^= lane >> 47;
  lane ^= key;
  return lane * (kPrime1 >> 32);
}

#endif

}  // namespace

TChangeHash::TChangeHash()
    : lanes_{kPrime3, kPrime1,           kPrime2,           kPrime4,
             kPrime5, kPrime3 ^ kPrime2, kPrime1 ^ kPrime4, kPrime5 ^ kPrime1} {}

#if defined(__SSE2__)

// Two lanes to a register: the same sums as below, two at a time.
void TChangeHash::AddStripes(const unsigned char* stripes, size_t count) {
  __m128i p0 = LoadPair(lanes_), p1 = LoadPair(lanes_ + 2);
  __m128i p2 = LoadPair(lanes_ + 4), p3 = LoadPair(lanes_ + 6);
  size_t place = stripeInBlock_;
  for (; count > 0; --count, stripes += kStripe) {
    const uint64_t* key = kKeys.Word + place;
    p0 = MixPair(p0, stripes, key);
    p1 = MixPair(p1, stripes + 16, key + 2);
    p2 = MixPair(p2, stripes + 32, key + 4);
    p3 = MixPair(p3, stripes + 48, key + 6);
    if (++place < kStripesPerBlock) continue;
    place = 0;
    const uint64_t* scramble = kKeys.Scramble;
    p0 = ScrambledPair(p0, scramble);
    p1 = ScrambledPair(p1, scramble + 2);
    p2 = ScrambledPair(p2, scramble + 4);
    p3 = ScrambledPair(p3, scramble + 6);
  }
  StorePair(lanes_, p0);
  StorePair(lanes_ + 2, p1);
  StorePair(lanes_ + 4, p2);
  StorePair(lanes_ + 6, p3);
  stripeInBlock_ = place;
}

#else

// The lanes are named locals over a run of stripes, so that they stay in
// registers: the input, read as bytes, might otherwise be taken to overlap
// them.
void TChangeHash::AddStripes(const unsigned char* stripes, size_t count) {
  uint64_t l0 = lanes_[0], l1 = lanes_[1], l2 = lanes_[2], l3 = lanes_[3];
  uint64_t l4 = lanes_[4], l5 = lanes_[5], l6 = lanes_[6], l7 = lanes_[7];
  size_t place = stripeInBlock_;
  for (; count > 0; --count, stripes += kStripe) {
    const uint64_t* key = kKeys.Word + place;
    MixWord(l0, l1, stripes, key[0]);
    MixWord(l1, l0, stripes + 8, key[1]);
    MixWord(l2, l3, stripes + 16, key[2]);
    MixWord(l3, l2, stripes + 24, key[3]);
    MixWord(l4, l5, stripes + 32, key[4]);
    MixWord(l5, l4, stripes + 40, key[5]);
    MixWord(l6, l7, stripes + 48, key[6]);
    MixWord(l7, l6, stripes + 56, key[7]);
    if (++place < kStripesPerBlock) continue;
    place = 0;
    const uint64_t* scramble = kKeys.Scramble;
    l0 = Scrambled(l0, scramble[0]);
    l1 = Scrambled(l1, scramble[1]);
    l2 = Scrambled(l2, scramble[2]);
    l3 = Scrambled(l3, scramble[3]);
    l4 = Scrambled(l4, scramble[4]);
    l5 = Scrambled(l5, scramble[5]);
    l6 = Scrambled(l6, scramble[6]);
    l7 = Scrambled(l7, scramble[7]);
  }
  const uint64_t lanes[kLanes] = {l0, l1, l2, l3, l4, l5, l6, l7};
  std::memcpy(lanes_, lanes, sizeof lanes);
  stripeInBlock_ = place;
}

#endif

void TChangeHash::Add(const void* bytes, size_t count) {
  const auto* in = static_cast<const unsigned char*>(bytes);
  size_ += count;
  if (pendingSize_ > 0) {
    const size_t take = std::min(count, kStripe - pendingSize_);
    std::memcpy(pending_ + pendingSize_, in, take);
    pendingSize_ += take;
    in += take;
    count -= take;
    if (pendingSize_ < kStripe) return;
    AddStripes(pending_, 1);
    pendingSize_ = 0;
  }
  const size_t whole = count / kStripe;
  AddStripes(in, whole);
  in += whole * kStripe;
  count -= whole * kStripe;
  std::memcpy(pending_, in, count);
  pendingSize_ = count;
}

uint64_t TChangeHash::Value() const {
  // The last bytes, padded with zeros, go in as one more stripe; the size
  // tells them from bytes that were zeros.
  TChangeHash last = *this;
  if (pendingSize_ > 0) {
    std::memset(last.pending_ + pendingSize_, 0, kStripe - pendingSize_);
    last.AddStripes(last.pending_, 1);
  }
  uint64_t hash = size_ * kPrime1;
  for (size_t lane = 0; lane < kLanes; ++lane)
    hash = Merge(hash, last.lanes_[lane] ^ kKeys.Fold[lane]);
  return Avalanche(hash);
}
