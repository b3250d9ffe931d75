#pragma once

#include "models/home/calendar_event_model.h"
#include "widgets/common/base_card.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QPointer>

#include <optional>

class CalendarEventWriter;
class CalendarProvider;
class MonthCalendar;
class QVBoxLayout;
class UserProfileProvider;

// The home tab's calendar: the month of the focused day with a dot per event
// (up to four) under each day, and under it the events of the selected day.
// It follows CalendarProvider. Pressing a day other than the selected one
// selects it; pressing the selected day again changes nothing.
class CalendarCard : public BaseCard {
    Q_OBJECT
public:
    CalendarCard(CalendarProvider *calendar, UserProfileProvider *profiles, QWidget *parent = nullptr);

    MonthCalendar *calendar() const { return m_calendar; }
    QDate focusedDay() const { return m_focused; }
    std::optional<QDate> selectedDay() const { return m_selected; }
    // The events of a day (the provider's list under that calendar day).
    QList<CalendarEvent> eventsForDay(QDate day) const;
    // The titles listed under the calendar, for tests.
    QStringList listedTitles() const;

    // The details of an event, with editing for users who may post.
    void showViewEventDetailsDialog(const CalendarEvent &event);
    // The event form for `event`, dated the selected day (now without one).
    void showAddEditEventDialog(const CalendarEvent &event);
    // Deletes at once through the provider, which reloads; a failure is
    // shown in red.
    QCoro::Task<> deleteEvent(int id);

private:
    void onDayTapped(QDate day);
    void rebuildList();
    QWidget *buildEntry(const CalendarEvent &event, bool canPost);

    QPointer<CalendarProvider> m_provider;
    CalendarEventWriter *m_writer;
    QPointer<UserProfileProvider> m_profiles;
    MonthCalendar *m_calendar;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    QDate m_focused;
    std::optional<QDate> m_selected;
};
