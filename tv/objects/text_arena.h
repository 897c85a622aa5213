// The store of the heap texts (TPackedText): their blocks are cut from large
// chunks, one after the other, with no bookkeeping of their own. Lists of
// thousands of texts then cost their characters and a length each, and are
// made and given back in a fraction of the time that one heap block each
// takes.
#pragma once

#include <cstddef>

namespace text_arena {

/// The largest block Allocate gives.
constexpr size_t kMaxBlock = 2 + 65535;

/// A block of `size` bytes (1 to kMaxBlock), aligned to nothing.
void* Allocate(size_t size);
/// Gives back a block of Allocate. A chunk goes back to the heap once all
/// of its blocks have; until then the space of those given back is not used
/// again, so a list that is rewritten over and over holds some space it no
/// longer uses, at most a chunk per list.
void Free(void* block);

}  // namespace text_arena
