/*
 * Fetches the calendar events, groups them by date and swaps in the finished grouping. The writes
 * do not edit the map themselves: each waits for the backend and then runs the same load.
 */
#include "providers/calendar_provider.h"

#include <QPointer>

CalendarProvider::CalendarProvider(QObject *parent) : QObject(parent) { loadEvents(); }

QCoro::Task<> CalendarProvider::loadEvents()
{
    QPointer<CalendarProvider> self(this);
    Q_EMIT changed();

    std::optional<QMap<QDate, QList<CalendarEvent>>> grouped;
    try {
        const QList<CalendarEvent> events = co_await m_service.fetchEvents();
        // Built in a local map, so a failure leaves m_events whole. Three events dated the 5th,
        // the 7th and the 5th give two entries, of two events and one.
        QMap<QDate, QList<CalendarEvent>> byDay;
        for (const CalendarEvent &event : events)
            byDay[event.eventDate].append(event);
        grouped = std::move(byDay);
    } catch (const std::exception &) {
        // The previous events stay; the calendar shows no message.
    }
    if (!self)
        co_return;
    if (grouped)
        m_events = std::move(*grouped);
    Q_EMIT changed();
}

QCoro::Task<> CalendarProvider::createEvent(CalendarEvent event)
{
    QPointer<CalendarProvider> self(this);
    co_await m_service.createEvent(std::move(event));
    // Awaited, so the caller resumes after the reload; a provider destroyed during the write skips
    // it.
    if (self)
        co_await loadEvents();
}

QCoro::Task<> CalendarProvider::updateEvent(int id, CalendarEvent event)
{
    QPointer<CalendarProvider> self(this);
    co_await m_service.updateEvent(id, std::move(event));
    if (self)
        co_await loadEvents();
}

QCoro::Task<> CalendarProvider::deleteEvent(int id)
{
    QPointer<CalendarProvider> self(this);
    co_await m_service.deleteEvent(id);
    if (self)
        co_await loadEvents();
}
