#pragma once

#include "models/home/calendar_event_model.h"
#include "services/home/calendar_service.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QMap>
#include <QObject>

// The calendar events grouped by calendar day, each day's events in the
// backend's order; days without events have no entry. Made at its first
// lookup, it loads at once. Emits changed() at the start and at the end of
// every load.
class CalendarProvider : public QObject {
    Q_OBJECT
public:
    explicit CalendarProvider(QObject *parent = nullptr);

    // Replaces the grouping by the one of a fresh load; a failed load keeps
    // the previous grouping and reports nothing. Never fails.
    QCoro::Task<> loadEvents();

    // The write, then a reload. A failed write skips the reload and reaches
    // the caller.
    QCoro::Task<> createEvent(CalendarEvent event);
    QCoro::Task<> updateEvent(int id, CalendarEvent event);
    QCoro::Task<> deleteEvent(int id);

    const QMap<QDate, QList<CalendarEvent>> &events() const { return m_events; }
    // The events of one day (an empty list for a day without any).
    QList<CalendarEvent> eventsOn(QDate day) const { return m_events.value(day); }

Q_SIGNALS:
    void changed();

private:
    CalendarService m_service;
    QMap<QDate, QList<CalendarEvent>> m_events;
};
