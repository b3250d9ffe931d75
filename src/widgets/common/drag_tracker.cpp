/*
 * Counts running drags in one shared object and signals when none is left.
 */
#include "widgets/common/drag_tracker.h"

DragTracker *DragTracker::instance()
{
    static DragTracker *tracker = new DragTracker;
    return tracker;
}

void DragTracker::end()
{
    if (m_active > 0)
        --m_active;
    if (m_active == 0)
        Q_EMIT finished();
}
