#pragma once

#include "models/calendar_event_model.h"
#include "widgets/common/under_construction.h"

#include <QDateTime>

#include <optional>

// The form of a calendar event: `event` to edit, none for a new one dated
// `initialDate`. Closes with a positive result once saved (the calendar has
// then been reloaded through CalendarProvider).
class AddEditEventDialog : public UnderConstructionDialog {
    Q_OBJECT
public:
    explicit AddEditEventDialog(std::optional<CalendarEvent> event, QDateTime initialDate, QWidget *parent = nullptr)
        : UnderConstructionDialog(QStringLiteral("AddEditEventDialog"), parent), m_event(std::move(event)),
          m_initialDate(std::move(initialDate))
    {
    }

    const std::optional<CalendarEvent> &event() const { return m_event; }
    const QDateTime &initialDate() const { return m_initialDate; }

private:
    std::optional<CalendarEvent> m_event;
    QDateTime m_initialDate;
};
