// How the editor's heap is tuned for the way the editor uses it.
#pragma once

/// Lets the heap keep the memory that the lists give back, for the next
/// lists, rather than handing it back to the system at once. Called once, at
/// the start of the program, before any list is made.
void KeepTheHeap();
