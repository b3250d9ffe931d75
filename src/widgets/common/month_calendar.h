#pragma once

#include <QCalendarWidget>
#include <QColor>
#include <QDate>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QTableView;
class QToolButton;

// A month calendar in Brazilian Portuguese with painted day cells: weeks
// from Sunday, months from January 2020 to December 2030, a centred month
// title between two chevrons (no other views). Today and the selected day are
// filled brand-red circles with light text, Saturdays and Sundays are written
// in light red, and a day can carry up to four dark dots under its number.
// Instead of counted dark dots a day can carry dots of given colours (one
// per colour, 7 px, 1.5 px of space on either side), and the selected day
// can be circled in a colour of its own; today stays brand red.
//
//     auto *calendar = new MonthCalendar;
//     calendar->setMarkers([provider](QDate day) { return int(provider->eventsOn(day).size()); });
//     connect(calendar, &MonthCalendar::dayTapped, this, [](QDate day) { ... });
//     connect(provider, &CalendarProvider::changed, calendar, &MonthCalendar::refresh);
//
// The calendar never changes its own selection: the owner answers
// dayTapped() with setSelectedDay() when it accepts the day. The mouse wheel
// over it scrolls what holds it and never turns the month.
//
// The keyboard chooses a day as the mouse does. The grid of days is one Tab
// stop; it has a day of its own, the keyboard's (the grid's selected date),
// which starts on the selected day (today when none is shown) and which the
// arrows move by a day or a week, Home and End to the month's ends and the
// page keys by a month (a day of another month turns the page, as a press
// on it does). While its focus is to be seen the keyboard's day is ringed
// (FocusMark); Enter, Return and space choose it, as a press on it does
// (dayTapped). A press on a day makes it the keyboard's. A typed key opens
// no date box of the grid's own.
class MonthCalendar : public QWidget {
    Q_OBJECT
public:
    // How many dots a day carries (at most four are drawn).
    using Markers = std::function<int(QDate day)>;
    // The colours of a day's dots, in order (replaces the counted dots).
    using DotColors = std::function<QList<QColor>(QDate day)>;
    static inline const QDate firstDay{2020, 1, 1};
    static inline const QDate lastDay{2030, 12, 31};

    explicit MonthCalendar(QWidget *parent = nullptr);

    void setMarkers(Markers markers);
    void setDotColors(DotColors colors);
    // The selected day's circle (brand red unless set).
    void setSelectionColor(const QColor &color);
    // The day the shown month is taken from.
    void setFocusedDay(QDate day);
    QDate focusedDay() const { return m_focused; }
    void setSelectedDay(std::optional<QDate> day);
    std::optional<QDate> selectedDay() const { return m_selected; }
    // The day drawn as today (the system's date unless set; screenshots and
    // tests set it).
    void setToday(QDate today);
    QDate today() const;
    // Paints the cells again (after the markers changed).
    void refresh();

    // "dezembro de 2026".
    QString title() const;
    QToolButton *previousButton() const { return m_previous; }
    QToolButton *nextButton() const { return m_next; }
    QCalendarWidget *grid() const;
    // The day the keyboard is on (the ring, while the grid's focus shows).
    QDate keyboardDay() const;
    // What a cell shows, for tests: the day's dots and whether it is circled.
    int dotsOn(QDate day) const;
    QList<QColor> dotColorsOn(QDate day) const;
    bool isCircled(QDate day) const;
    // The circle's colour on that day (invalid when it is not circled).
    QColor circleColor(QDate day) const;

Q_SIGNALS:
    // A day was pressed, or chosen by the keyboard (also the selected one).
    void dayTapped(QDate day);
    // The month was turned; `focused` is the new focused day.
    void monthTurned(QDate focused);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Grid;
    void showMonth();
    // Puts the keyboard's day on `day` without turning the page.
    void setKeyboardDay(QDate day);
    bool inShownMonth(QDate day) const;

    Grid *m_grid;
    QTableView *m_days;
    QLabel *m_title;
    QToolButton *m_previous;
    QToolButton *m_next;
    Markers m_markers;
    DotColors m_dotColors;
    QColor m_selectionColor;
    QDate m_focused;
    std::optional<QDate> m_selected;
    std::optional<QDate> m_today;
};
