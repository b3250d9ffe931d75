#pragma once

// Memory the application has freed goes back to the system.
//
// The C library keeps freed memory for later allocations and returns to the
// system only what lies at the very end of its heap: after a burst of large,
// short-lived allocations (replies and their parsed JSON while a screen
// opens), the process keeps their pages though nothing uses them. Where the
// library offers it (glibc), release() hands every wholly free page back;
// elsewhere it does nothing. It takes a few milliseconds: call it once a
// burst is over, not in a loop.
namespace FreedMemory {

void release();

} // namespace FreedMemory
