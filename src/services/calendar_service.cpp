#include "services/calendar_service.h"

#include "services/api_helper.h"
#include "utils/api_constants.h"

namespace {

QCoro::Task<QList<CalendarEvent>> readEvents(QString collection)
{
    const Headers headers = co_await ApiHelper::getHeaders();
    QUrl url(collection, QUrl::TolerantMode);
    const HttpReply reply = co_await Http::get(std::move(url), headers);
    if (reply.status != 200)
        throw PlainException(QStringLiteral("Falha ao carregar eventos"));
    co_return JsonRead::list(parseJsonUtf8(reply.body), "eventos", &CalendarEvent::fromJson);
}

} // namespace

CalendarService::CalendarService() : m_url(ApiConstants::baseUrl() + QStringLiteral("/api/calendar-events")) {}

QCoro::Task<QList<CalendarEvent>> CalendarService::fetchEvents() const { return readEvents(m_url); }
