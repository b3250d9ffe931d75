#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "controllers/vacations/vacation_day_index.h"
#include "services/vacations/vacation_service.h"

#include <QCoroTask>
#include <QDate>
#include <QObject>

#include <chrono>

// The vacation calendar's state: every vacation of every year and
// department, loaded once, indexed by day (VacationDayIndex), and the
// selected day with its entries. The selected and the focused day start at
// `today`; selecting another day takes its entries, selecting the selected
// day again changes nothing.
//
//     auto *calendar = new VacationCalendarController(QDate::currentDate(), this);
//     connect(calendar, &VacationCalendarController::changed, this, &Screen::redraw);
//     calendar->load();
class VacationCalendarController : public QObject {
    Q_OBJECT
public:
    using State = Load::State;
    // How long one turn of the event loop indexes the reply's vacations.
    static constexpr std::chrono::milliseconds indexSlice{4};

    explicit VacationCalendarController(QDate today, QObject *parent = nullptr);

    void load();

    // Loading until the reply is indexed.
    State state() const { return m_index.state(); }
    // The failure's text form, while Failed.
    const QString &error() const { return m_index.error(); }
    const VacationDayIndex &index() const { return m_index.value(); }
    QDate selectedDay() const { return m_selected; }
    QDate focusedDay() const { return m_focused; }
    QList<const VacationEntry *> selectedEntries() const { return index().entriesOn(m_selected); }

    // True when `day` became the selected day (false: it already was).
    bool selectDay(QDate day);
    // The month on show turned; nothing is redrawn for it.
    void setFocusedDay(QDate day) { m_focused = day; }

Q_SIGNALS:
    // The state, the index or the selected day changed.
    void changed();
    void feedback(const Feedback &message);

private:
    QCoro::Task<> run();
    QCoro::Task<VacationDayIndex> fetchIndex(int loadNumber);

    VacationService m_service;
    Loadable<VacationDayIndex> m_index;
    QDate m_selected;
    QDate m_focused;
    // Counts the loads started; only the latest one's index is built.
    int m_indexRuns = 0;
};
