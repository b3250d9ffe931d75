/*
 * Loads the calendar events with a single GET; any status but 200 is refused with a plain error.
 */
#include "services/calendar_service.h"

#include "services/http_request.h"
#include "utils/api_constants.h"

namespace {

// The collection itself, on the address fixed at creation.
const Http::Endpoint kEvents("GET", "", 200, Refuse::plain("Falha ao carregar eventos"));

} // namespace

// A base address changed later reaches only services created after the change.
CalendarService::CalendarService() : m_url(ApiConstants::baseUrl() + QStringLiteral("/api/calendar-events")) {}

QCoro::Task<QList<CalendarEvent>> CalendarService::fetchEvents() const
{
    return Http::fetch(kEvents.at(m_url), Http::listOf(&CalendarEvent::fromJson, "eventos"));
}
