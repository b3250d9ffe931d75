/*
 * Reads, creates, updates and deletes calendar events by binding four constant endpoints to the
 * collection address held in m_url, with the event's JSON as the body where one is needed.
 */
#include "services/home/calendar_service.h"

#include "services/http_request.h"
#include "utils/api_constants.h"

namespace {

// The collection itself, on the address fixed at creation.
const Http::Endpoint kEvents("GET", "", 200, Refuse::plain("Falha ao carregar eventos"));
const Http::Endpoint kCreate("POST", "", 201, Refuse::plain("Falha ao criar evento"));
// "%1" takes the id given to at(), so id 7 addresses <collection>/7.
const Http::Endpoint kUpdate("PUT", "/%1", 200, Refuse::layer("Falha ao atualizar evento"));
const Http::Endpoint kDelete("DELETE", "/%1", 200, Refuse::layer("Falha ao deletar evento"));

} // namespace

CalendarService::CalendarService() : m_url(ApiConstants::baseUrl() + QStringLiteral("/api/calendar-events")) {}

QCoro::Task<QList<CalendarEvent>> CalendarService::fetchEvents() const
{
    return Http::fetch(kEvents.at(m_url), Http::listOf(&CalendarEvent::fromJson, "eventos"));
}

QCoro::Task<CalendarEvent> CalendarService::createEvent(CalendarEvent event) const
{
    // Whatever id the event arrives with is cleared before the JSON is built; the parameter is a
    // copy, so the caller's event keeps its own.
    event.id = 0;
    return Http::fetch(kCreate.at(m_url).withJson(event.toJson()), &CalendarEvent::fromJson);
}

QCoro::Task<void> CalendarService::updateEvent(int id, CalendarEvent event) const
{
    // The id argument alone selects the event addressed; event.id plays no part in the path.
    return Http::perform(kUpdate.at(m_url, id).withJson(event.toJson()));
}

QCoro::Task<void> CalendarService::deleteEvent(int id) const { return Http::perform(kDelete.at(m_url, id)); }
