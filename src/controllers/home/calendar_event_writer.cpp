/*
 * Turns a calendar edit into a provider task and reports its outcome as a bool. save() and
 * remove() only choose the task and the failure prefix; both pass through write(), where the
 * result is awaited.
 */
#include "controllers/home/calendar_event_writer.h"

#include "controllers/write.h"
#include "providers/calendar_provider.h"

CalendarEventWriter::CalendarEventWriter(CalendarProvider *calendar, QObject *parent)
    : QObject(parent), m_calendar(calendar)
{
}

QCoro::Task<bool> CalendarEventWriter::save(CalendarEvent event, bool replacesExisting)
{
    if (!m_calendar)
        co_return false;
    // The id is read before the event is moved, because the order in which call arguments are
    // evaluated is not fixed.
    const int id = event.id;
    QCoro::Task<> task = replacesExisting ? m_calendar->updateEvent(id, std::move(event))
                                          : m_calendar->createEvent(std::move(event));
    co_return co_await write(std::move(task), QStringLiteral("Erro ao salvar evento: "));
}

QCoro::Task<bool> CalendarEventWriter::remove(int id)
{
    if (!m_calendar)
        co_return false;
    co_return co_await write(m_calendar->deleteEvent(id), QStringLiteral("Erro ao excluir evento: "));
}

QCoro::Task<bool> CalendarEventWriter::write(QCoro::Task<> task, QString failurePrefix)
{
    auto writing = Load::write(this, std::move(task), {.failure = std::move(failurePrefix)});
    co_return bool(co_await std::move(writing));
}
