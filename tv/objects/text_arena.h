// The store of the heap texts (TPackedText) and of the small records that
// lists hold by the thousand (an ion): their blocks are cut from large
// chunks, one after the other, with no bookkeeping of their own. Lists of
// thousands of texts then cost their characters and a length each, and are
// made and given back in a fraction of the time that one heap block each
// takes. A stream may also read straight into a chunk (TReadSpace) and keep
// the texts where they were read, which saves copying them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Under AddressSanitizer the arena tells the sanitizer which of its bytes
// are handed out: the rest of a chunk is poisoned, each block has poisoned
// bytes before it, and a block given back is poisoned again, so that an
// overrun, a use after Free and a second Free are caught inside a chunk as
// they are on the heap.
#if defined(__SANITIZE_ADDRESS__)
#define CLUBED_TEXT_ARENA_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CLUBED_TEXT_ARENA_POISONS 1
#endif
#endif

namespace text_arena {

/// The largest block Allocate gives.
constexpr size_t kMaxBlock = 2 + 65535;

/// A block of `size` bytes (1 to kMaxBlock), aligned to nothing.
void* Allocate(size_t size);
/// A block of `size` bytes (1 to kMaxBlock), aligned for any object: for
/// records that lists hold by the thousand.
void* AllocateAligned(size_t size);
namespace detail {

constexpr size_t kChunkSize = 256 * 1024;

// Blocks given back in one chunk and not yet taken off its count.
struct TRun {
  void* chunk;
  uint64_t blocks;
};

// What a thread holds: the chunk it cuts from, and its runs of blocks given
// back, the latest first. Plain data, so that reaching it costs no check of
// whether it is set up yet.
struct TThreadState {
  void* cutting;
  TRun runs[2];
  bool ending;  // the thread's end has been seen to: count every block at once
};

extern thread_local constinit TThreadState state;

inline void* ChunkOf(void* block) {
  const size_t intoChunk = reinterpret_cast<uintptr_t>(block) & (kChunkSize - 1);
  return static_cast<char*>(block) - intoChunk;
}

// Adds `blocks` given back in `chunk` to the thread's runs.
void CountFreed(void* chunk, uint64_t blocks);

// Counts `block` as given back.
inline void CountBlockFreed(void* block) {
  void* chunk = ChunkOf(block);
  for (TRun& run : state.runs) {
    if (run.chunk == chunk) {
      ++run.blocks;
      return;
    }
  }
  CountFreed(chunk, 1);
}

}  // namespace detail

/// Gives back a block of Allocate, AllocateAligned or TReadSpace::Keep. A
/// chunk goes back to the heap once all of its blocks have; until then the
/// space of those given back is not used again, so a list that is rewritten
/// over and over holds some space it no longer uses, at most a chunk per
/// list. A thread counts the blocks it gives back in one chunk (a list
/// given back in order) in a plain field and takes them off the chunk's
/// count at once, when it moves on to other chunks or ends: the chunks of
/// its last runs wait for that. Inline, since a list given back calls it
/// for every text (under AddressSanitizer it poisons the block first).
#ifdef CLUBED_TEXT_ARENA_POISONS
void Free(void* block);
#else
inline void Free(void* block) {
  detail::CountBlockFreed(block);
}
#endif

/// Memory that a stream reads into, from which the texts it reads can be
/// kept where they stand instead of being copied: each kept text becomes a
/// block of its own, given back with Free like any other. A space given up
/// goes back once its kept blocks have.
class TReadSpace {
 public:
  /// Whether Keep may be called.
  static constexpr bool kKeeps = true;
  /// The bytes that Renew gives room for.
  static constexpr size_t kSize = 256 * 1024 - 64;

  TReadSpace() = default;
  ~TReadSpace();
  TReadSpace(const TReadSpace&) = delete;
  TReadSpace& operator=(const TReadSpace&) = delete;

  /// Moves on to a space of kSize bytes, whose first `carry` bytes are
  /// copied from `from` (which may lie in the space given up), and gives
  /// its start.
  char* Renew(const char* from, size_t carry);

  /// The block that stands at `at`, in the space Renew gave last, becomes a
  /// block of its own, to be given back with Free. Only where kKeeps.
  void* Keep(const char* at) {
    ++kept_;
    return start_ + (at - start_);
  }

 private:
  char* start_ = nullptr;
  uint64_t kept_ = 0;  // blocks kept in the space since Renew
};

}  // namespace text_arena
