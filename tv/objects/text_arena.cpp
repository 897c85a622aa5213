// Chunks aligned to their own size, so that a block finds its chunk from its
// address alone. Each thread cuts from a chunk of its own and counts the
// blocks it cut without an atomic operation (a locked one, after each copy
// into a block, would wait for that copy). The chunk's shared count starts
// at a bias that no number of blocks reaches and goes down by one for each
// block given back; the cutting thread, when it moves on, takes the bias
// less its own count off, and whoever brings the count to zero gives the
// chunk back to the heap. Under AddressSanitizer every block is
// a heap block of its own, so that overruns and reuse are still caught.
#include "tv/objects/text_arena.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define CLUBED_TEXT_ARENA_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CLUBED_TEXT_ARENA_OFF 1
#endif
#endif

namespace text_arena {

#ifdef CLUBED_TEXT_ARENA_OFF

void* Allocate(size_t size) {
  return ::operator new(size);
}

void Free(void* block) {
  ::operator delete(block);
}

#else

namespace {

constexpr size_t kChunkSize = 256 * 1024;
// Empty chunks kept for the next texts rather than given back: the heap maps
// a chunk of this size on its own, and unmapping the chunks of a large list
// one by one would cost more than giving the list back.
constexpr size_t kKeptChunks = 128;

constexpr uint64_t kBias = uint64_t{1} << 62;

struct TChunk {
  std::atomic<uint64_t> references{kBias};
  size_t used = 0;   // bytes from the chunk's start, header included; the cutting thread's
  uint64_t cut = 0;  // blocks cut; the cutting thread's
};

constexpr size_t kHeader = (sizeof(TChunk) + 15) / 16 * 16;
static_assert(kHeader + kMaxBlock <= kChunkSize, "the largest block fits a chunk");

// The empty chunks kept; never destroyed, so that leaving the program does
// not give them back one by one either.
struct TKept {
  std::mutex lock;
  std::vector<void*> chunks;
};

TKept& Kept() {
  static auto* kept = new TKept;
  return *kept;
}

TChunk* NewChunk() {
  void* memory = nullptr;
  {
    TKept& kept = Kept();
    const std::lock_guard<std::mutex> hold(kept.lock);
    if (!kept.chunks.empty()) {
      memory = kept.chunks.back();
      kept.chunks.pop_back();
    }
  }
  if (memory == nullptr) memory = ::operator new (kChunkSize, std::align_val_t{kChunkSize});
  auto* chunk = new (memory) TChunk;
  chunk->used = kHeader;
  return chunk;
}

void GiveBack(TChunk* chunk) {
  chunk->~TChunk();
  {
    TKept& kept = Kept();
    const std::lock_guard<std::mutex> hold(kept.lock);
    if (kept.chunks.size() < kKeptChunks) {
      kept.chunks.push_back(chunk);
      return;
    }
  }
  ::operator delete (chunk, std::align_val_t{kChunkSize});
}

// Takes `count` off the chunk's count; the last gives it back.
void Release(TChunk* chunk, uint64_t count) {
  if (chunk->references.fetch_sub(count, std::memory_order_acq_rel) != count) return;
  GiveBack(chunk);
}

// The cutting thread moves on from `chunk`.
void LetGo(TChunk* chunk) {
  Release(chunk, kBias - chunk->cut);
}

// The chunk this thread cuts from; let go of when the thread ends.
struct TCutting {
  TChunk* chunk = nullptr;
  TCutting() = default;
  TCutting(const TCutting&) = delete;
  TCutting& operator=(const TCutting&) = delete;
  ~TCutting() {
    if (chunk != nullptr) LetGo(chunk);
    chunk = nullptr;
  }
};

thread_local TCutting cutting;

}  // namespace

void* Allocate(size_t size) {
  TChunk* chunk = cutting.chunk;
  if (chunk == nullptr || kChunkSize - chunk->used < size) {
    // A chunk whose blocks are all back is cut again from its start: no
    // other thread holds one of them, nor can it cut new ones.
    if (chunk != nullptr &&
        chunk->references.load(std::memory_order_acquire) == kBias - chunk->cut) {
      chunk->references.store(kBias, std::memory_order_relaxed);
      chunk->used = kHeader;
      chunk->cut = 0;
    } else {
      if (chunk != nullptr) LetGo(chunk);
      chunk = cutting.chunk = NewChunk();
    }
  }
  void* block = reinterpret_cast<char*>(chunk) + chunk->used;
  chunk->used += size;
  ++chunk->cut;
  return block;
}

void Free(void* block) {
  const size_t intoChunk = reinterpret_cast<uintptr_t>(block) & (kChunkSize - 1);
  Release(reinterpret_cast<TChunk*>(static_cast<char*>(block) - intoChunk), 1);
}

#endif

}  // namespace text_arena
