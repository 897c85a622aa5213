// The heap keeps the memory that the lists give back, for the next lists,
// instead of handing the top of it back to the system (or unmapping a large
// block) at once: the program ends soon after its lists go, and the system
// takes back all of it at once then. Without this, leaving after a large
// file waits for the system to unmap the lists' memory piece by piece. On a
// C library without these settings nothing is tuned.
#include "app/heap_tuning.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

void KeepTheHeap() {
#ifdef M_TRIM_THRESHOLD
  constexpr int kKept = 64 << 20;
  constexpr int kMappedApart = 32 << 20;  // blocks at least this large get a mapping of their own
  (void)mallopt(M_TRIM_THRESHOLD, kKept);
  (void)mallopt(M_MMAP_THRESHOLD, kMappedApart);
#endif
}
