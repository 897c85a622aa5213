// Chunks aligned to their own size, so that a block finds its chunk from its
// address alone. Each thread cuts from a chunk of its own and counts the
// blocks it cut without an atomic operation (a locked one, after each copy
// into a block, would wait for that copy). The chunk's shared count starts
// at a bias that no number of blocks reaches and goes down for the blocks
// given back; the cutting thread, when it moves on, takes the bias less its
// own count off, and whoever brings the count to zero gives the chunk back
// to the heap. A read space is cut from the same way, by its stream.
//
// Blocks given back are counted off by runs: a thread counts the blocks it
// gives back in one chunk in a plain field of its own, and takes the run off
// the chunk's count in one locked operation when it moves on. It keeps two
// runs, since a record and its texts often lie in two chunks (an ion, then
// its name and symbol, which stand where they were read). A list that is
// given back in order costs a few locked operations per chunk instead of
// one per block.
//
// Under AddressSanitizer every byte of a chunk that is not handed out is
// poisoned. A cut block then has a poisoned lead of its own before it, which
// holds its size (so that Free can poison it again) and stands between it and
// the block before: an overrun of a block runs into poisoned bytes. A read
// space is handed out whole, to its stream; the texts kept in it are not
// poisoned when given back, but the space is once its chunk is.
#include "tv/objects/text_arena.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#ifdef CLUBED_TEXT_ARENA_POISONS
#include <sanitizer/asan_interface.h>

#include <cstdio>
#include <cstdlib>
#endif

namespace text_arena {

namespace {

using detail::kChunkSize;
using detail::state;
using detail::TRun;
// Empty chunks kept for the next texts rather than given back: the heap maps
// a chunk of this size on its own, and unmapping the chunks of a large list
// one by one would cost more than giving the list back.
constexpr size_t kKeptChunks = 128;

constexpr uint64_t kBias = uint64_t{1} << 62;

struct TChunk {
  std::atomic<uint64_t> references{kBias};
  size_t used = 0;         // bytes from the chunk's start, header included; the cutting thread's
  uint64_t cut = 0;        // blocks cut; the cutting thread's
  bool readSpace = false;  // a read space, whose blocks have no lead
};

constexpr size_t kHeader = (sizeof(TChunk) + 15) / 16 * 16;

// ---- What the sanitizer is told ----

#ifdef CLUBED_TEXT_ARENA_POISONS
// The poisoned bytes before each cut block; its size in the first of them.
constexpr size_t kLead = 16;
constexpr size_t kPoisonGrain = 8;  // the sanitizer tells bytes apart in groups of this size
constexpr uint64_t kFreedMark = ~uint64_t{0};

void Poison(void* at, size_t size) {
  ASAN_POISON_MEMORY_REGION(at, size);
}
void Unpoison(void* at, size_t size) {
  ASAN_UNPOISON_MEMORY_REGION(at, size);
}
#else
constexpr size_t kLead = 0;
constexpr size_t kPoisonGrain = 1;
void Poison(void* /*at*/, size_t /*size*/) {}
void Unpoison(void* /*at*/, size_t /*size*/) {}
#endif

// All but the header of `chunk`.
void PoisonBeyondHeader(void* chunk) {
  Poison(static_cast<char*>(chunk) + kHeader, kChunkSize - kHeader);
}

static_assert(kHeader + 2 * kLead + kMaxBlock <= kChunkSize, "the largest block fits a chunk");
static_assert(kHeader + TReadSpace::kSize <= kChunkSize, "a read space fits a chunk");
constexpr size_t kAligned = alignof(std::max_align_t);
static_assert(kHeader % kAligned == 0, "the first block of a chunk is aligned");

TChunk* ChunkOf(void* block) {
  return static_cast<TChunk*>(detail::ChunkOf(block));
}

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
  PoisonBeyondHeader(memory);
  auto* chunk = new (memory) TChunk;
  chunk->used = kHeader;
  return chunk;
}

void GiveBack(TChunk* chunk) {
  chunk->~TChunk();
  PoisonBeyondHeader(chunk);
  {
    TKept& kept = Kept();
    const std::lock_guard<std::mutex> hold(kept.lock);
    if (kept.chunks.size() < kKeptChunks) {
      kept.chunks.push_back(chunk);
      return;
    }
  }
  // The heap's own bookkeeping of the sanitizer takes over.
  Unpoison(chunk, kChunkSize);
  ::operator delete (chunk, std::align_val_t{kChunkSize});
}

// Takes `count` off the chunk's count; the last gives it back.
void Release(TChunk* chunk, uint64_t count) {
  if (chunk->references.fetch_sub(count, std::memory_order_acq_rel) != count) return;
  GiveBack(chunk);
}

// The cutter of `chunk`, who cut `cut` blocks from it, moves on.
void LetGo(TChunk* chunk, uint64_t cut) {
  Release(chunk, kBias - cut);
}

TChunk* Cutting() {
  return static_cast<TChunk*>(state.cutting);
}

void CountRun(TRun& run) {
  if (run.chunk != nullptr) Release(static_cast<TChunk*>(run.chunk), run.blocks);
  run = TRun{};
}

void CountRuns() {
  for (TRun& run : state.runs) CountRun(run);
}

// Sees to the thread's state when the thread ends. Touched once the thread
// holds anything, which makes sure it is destroyed.
struct TThreadEnd {
  TThreadEnd() = default;
  TThreadEnd(const TThreadEnd&) = delete;
  TThreadEnd& operator=(const TThreadEnd&) = delete;
  ~TThreadEnd() {
    CountRuns();
    if (Cutting() != nullptr) LetGo(Cutting(), Cutting()->cut);
    state.cutting = nullptr;
    state.ending = true;
  }
};

void SeeToThreadEnd() {
  thread_local TThreadEnd end;
  (void)&end;
}

// The chunk to cut from once the one cut from is full.
TChunk* MoveOn() {
  // The runs may hold the last blocks of the chunk cut from.
  CountRuns();
  TChunk* chunk = Cutting();
  // A chunk whose blocks are all back is cut again from its start: no
  // other thread holds one of them, nor can it cut new ones.
  if (chunk != nullptr && chunk->references.load(std::memory_order_acquire) == kBias - chunk->cut) {
    chunk->references.store(kBias, std::memory_order_relaxed);
    chunk->used = kHeader;
    chunk->cut = 0;
    PoisonBeyondHeader(chunk);
    return chunk;
  }
  if (chunk != nullptr) LetGo(chunk, chunk->cut);
  if (!state.ending) SeeToThreadEnd();
  chunk = NewChunk();
  state.cutting = chunk;
  return chunk;
}

constexpr size_t RoundUp(size_t at, size_t align) {
  return (at + align - 1) / align * align;
}

// Where a block aligned to `kAlign` begins when cut from `used` on: after
// its lead, which begins where the sanitizer can tell it apart.
template <size_t kAlign>
size_t BlockStart(size_t used) {
  return RoundUp(RoundUp(used, kPoisonGrain) + kLead,
                 kAlign > kPoisonGrain ? kAlign : kPoisonGrain);
}

template <size_t kAlign>
void* Cut(size_t size) {
  TChunk* chunk = Cutting();
  size_t at = chunk != nullptr ? BlockStart<kAlign>(chunk->used) : 0;
  if (chunk == nullptr || at > kChunkSize || kChunkSize - at < size) {
    chunk = MoveOn();
    at = BlockStart<kAlign>(chunk->used);
  }
  chunk->used = at + size;
  ++chunk->cut;
  char* block = reinterpret_cast<char*>(chunk) + at;
#ifdef CLUBED_TEXT_ARENA_POISONS
  // The size, in the lead, stays poisoned: only Free looks at it.
  const uint64_t stored = size;
  Unpoison(block - kLead, sizeof stored);
  std::memcpy(block - kLead, &stored, sizeof stored);
  Poison(block - kLead, kLead);
  Unpoison(block, size);
#endif
  return block;
}

}  // namespace

namespace detail {

thread_local constinit TThreadState state{};

void CountFreed(void* chunk, uint64_t blocks) {
  for (TRun& run : state.runs) {
    if (run.chunk == chunk) {
      run.blocks += blocks;
      return;
    }
  }
  if (state.ending) {
    Release(static_cast<TChunk*>(chunk), blocks);
    return;
  }
  // The older run is counted, and a new one begins.
  SeeToThreadEnd();
  CountRun(state.runs[1]);
  state.runs[1] = state.runs[0];
  state.runs[0] = TRun{chunk, blocks};
}

}  // namespace detail

#ifdef CLUBED_TEXT_ARENA_POISONS
void Free(void* block) {
  TChunk* chunk = ChunkOf(block);
  if (!chunk->readSpace) {
    char* lead = static_cast<char*>(block) - kLead;
    uint64_t size = 0;
    // The lead is poisoned but for these reads and writes of the arena's own.
    Unpoison(lead, sizeof size);
    std::memcpy(&size, lead, sizeof size);
    if (size == kFreedMark) {
      std::fprintf(stderr, "text arena: block %p given back twice\n", block);
      std::abort();
    }
    std::memcpy(lead, &kFreedMark, sizeof kFreedMark);
    Poison(lead, kLead);
    Poison(block, size);
  }
  detail::CountBlockFreed(block);
}
#endif

void* Allocate(size_t size) {
  return Cut<1>(size);
}

void* AllocateAligned(size_t size) {
  return Cut<kAligned>(size);
}

TReadSpace::~TReadSpace() {
  if (start_ != nullptr) LetGo(ChunkOf(start_), kept_);
}

char* TReadSpace::Renew(const char* from, size_t carry) {
  // A space that kept nothing is used again.
  if (start_ != nullptr && kept_ == 0) {
    if (carry != 0) std::memmove(start_, from, carry);
    return start_;
  }
  TChunk* chunk = NewChunk();
  chunk->readSpace = true;
  char* next = reinterpret_cast<char*>(chunk) + kHeader;
  Unpoison(next, kSize);
  if (carry != 0) std::memcpy(next, from, carry);
  if (start_ != nullptr) LetGo(ChunkOf(start_), kept_);
  start_ = next;
  kept_ = 0;
  return start_;
}

}  // namespace text_arena
