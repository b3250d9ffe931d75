#pragma once

// Memory the application has freed goes back to the system.
//
// The C library keeps freed memory for later allocations and returns to the
// system only what lies at the very end of its heap: after a burst of large,
// short-lived allocations (replies and their parsed JSON while a screen
// opens), the process keeps their pages though nothing uses them. Where the
// library offers it (glibc), release() hands every wholly free page back;
// elsewhere it does nothing. Call it once a burst is over, not in a loop.
namespace FreedMemory {

// Here and now: the walk over the heap takes 10–25 ms after a screen's
// opening.
void release();
// The same on a worker thread, so that the walk holds no turn of the event
// loop (an allocation made meanwhile waits only while the walk holds the
// part of the heap it comes from).
void releaseInBackground();

} // namespace FreedMemory
