#pragma once

#include "models/home/calendar_event_model.h"

#include <QCoroTask>
#include <QList>

// The client of the calendar events; the collection's address
// (<first base address>/api/calendar-events) is fixed at creation.
class CalendarService {
public:
    CalendarService();
    const QString &collectionUrl() const { return m_url; }

    // GET <collection>, 200: the events in the reply's order. Another status:
    // the plain error "Falha ao carregar eventos". Connection failures reach
    // the caller unchanged.
    QCoro::Task<QList<CalendarEvent>> fetchEvents() const;
    // POST <collection> with the event's JSON, 201: the created event.
    // Another status: the plain error "Falha ao criar evento".
    QCoro::Task<CalendarEvent> createEvent(CalendarEvent event) const;
    // PUT <collection>/<id>, 200. Another status: ApiHelper::handleError with
    // "Falha ao atualizar evento".
    QCoro::Task<void> updateEvent(int id, CalendarEvent event) const;
    // DELETE <collection>/<id>, 200. Another status: ApiHelper::handleError
    // with "Falha ao deletar evento".
    QCoro::Task<void> deleteEvent(int id) const;

private:
    QString m_url;
};
