/*
 * Returns free heap pages through glibc's malloc_trim, on the calling thread or a pool worker.
 */
#include "platform/freed_memory.h"

#include <QThreadPool>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace FreedMemory {

void release()
{
#if defined(__GLIBC__)
    // Zero asks for no spare room to be kept at the heap's top.
    malloc_trim(0);
#endif
}

void releaseInBackground()
{
#if defined(__GLIBC__)
    QThreadPool::globalInstance()->start([] { release(); });
#endif
}

} // namespace FreedMemory
