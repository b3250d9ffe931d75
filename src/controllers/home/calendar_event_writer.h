#pragma once

#include "controllers/feedback.h"
#include "models/home/calendar_event_model.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

class CalendarProvider;

// One screen's writes to the calendar: an event saved (a new one, or the
// one it replaces when editing) or deleted, then the calendar's reload. A
// failed write is told as red feedback, "Erro ao salvar evento: <erro>" or
// "Erro ao excluir evento: <erro>", and the calendar stays as it was. Each
// screen that writes holds its own, so only it tells its failures.
class CalendarEventWriter : public QObject {
    Q_OBJECT
public:
    explicit CalendarEventWriter(CalendarProvider *calendar, QObject *parent = nullptr);

    // True once the backend took the write; false on a failure (told) or
    // without a calendar.
    QCoro::Task<bool> save(CalendarEvent event, bool replacesExisting);
    QCoro::Task<bool> remove(int id);

Q_SIGNALS:
    void feedback(const Feedback &feedback);

private:
    QCoro::Task<bool> write(QCoro::Task<> task, QString failurePrefix);

    QPointer<CalendarProvider> m_calendar;
};
