#pragma once

#include <QWidget>

class MonthCalendar;
class QLabel;
class QVBoxLayout;
class LoadStateView;
class VacationCalendarController;

// "Calendário de Férias": every vacation of every year and department on a
// month calendar. Each day carries one dot per distinct status of the
// vacations covering it (blue requested, green approved, red rejected,
// grey any other), in the order the statuses first occur there; today is
// circled in brand red, the selected day (today at first) in dark grey,
// and under the legend "Férias em dd/MM/yyyy" lists who is away that day.
// Loads once when opened; read-only.
class VacationCalendarScreen : public QWidget {
    Q_OBJECT
public:
    explicit VacationCalendarScreen(QWidget *parent = nullptr);

    VacationCalendarController *controller() const { return m_calendarState; }
    MonthCalendar *calendar() const { return m_calendar; }
    // The heading and cards of the selected day (hidden without entries).
    QWidget *dayList() const { return m_dayList; }
    QLabel *dayHeading() const { return m_dayHeading; }

private:
    void redraw();
    void rebuildDayList();

    VacationCalendarController *m_calendarState;
    LoadStateView *m_body;
    MonthCalendar *m_calendar;
    QWidget *m_dayList;
    QLabel *m_dayHeading;
    QVBoxLayout *m_dayCards;
};
