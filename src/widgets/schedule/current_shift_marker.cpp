/*
 * Relays a repeating timer as tick() and, on request, sets the ShiftCells below the given widgets
 * from their own day and slot.
 */
#include "widgets/schedule/current_shift_marker.h"

#include "controllers/schedule/escala_medica_logic.h"
#include "widgets/schedule/schedule_widgets.h"

CurrentShiftMarker::CurrentShiftMarker(Clock clock, QObject *parent) : QObject(parent), m_clock(std::move(clock))
{
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &CurrentShiftMarker::tick);
    m_timer.start();
}

void CurrentShiftMarker::mark(const QList<QWidget *> &roots, bool animate) const
{
    // Read once, so that all cells are judged by the same moment even if a shift ends during the
    // loop.
    const QDateTime at = now();
    for (const QWidget *root : roots)
        for (EscalaWidgets::ShiftCell *cell : root->findChildren<EscalaWidgets::ShiftCell *>())
            cell->setCurrent(EscalaMedica::isCurrentShift(cell->day(), cell->slot(), at), animate);
}
