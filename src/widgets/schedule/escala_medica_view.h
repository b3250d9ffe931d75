#pragma once

#include "controllers/schedule/escala_view_controller.h"
#include "models/schedule/escala_medica_model.h"
#include "utils/monthly_theme.h"
#include "widgets/schedule/current_shift_marker.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
#include <QLineEdit>
class QPushButton;
class QVBoxLayout;
class SharedReads;

namespace EscalaWidgets {
class ChoiceChip;
} // namespace EscalaWidgets

// The read-only duty schedule every user sees: for each chosen unit a weekly
// table of time slots by weekday with the doctors on duty (the shift under way
// highlighted, refreshed every minute) and the unit's weekend rota, then the
// doctor swap records of a chosen month; a search by doctor over every unit;
// and "Imprimir PDF", which prints the week of every unit. It loads its data
// once, when created; a host that wants fresh data creates a new view. It has
// no scrolling of its own: its host scrolls it.
//
//     layout->addWidget(new EscalaMedicaView);
//
// The month's look (MonthlyTheme) is chosen at creation and kept. When the
// data arrive, the filters, the unit cards, the swap records and the
// search's results come on turns of the event loop of their own
// (BuildTurns), and a long list of search results a batch of lines per
// turn; BuildTurns::finish(view) builds what is left at once.
//
// The unit cards are drawn by EscalaWeekGrid, marked by a CurrentShiftMarker
// and printed by EscalaWeekPrint.
class EscalaMedicaView : public QWidget {
    Q_OBJECT
public:
    using Clock = CurrentShiftMarker::Clock;
    static constexpr int repaintIntervalMs = CurrentShiftMarker::intervalMs;

    explicit EscalaMedicaView(QWidget *parent = nullptr);
    // Its load shares `reads` (the dashboard's) with another page.
    explicit EscalaMedicaView(SharedReads *reads, QWidget *parent = nullptr);
    // With a given theme and a clock for the current-shift highlight.
    EscalaMedicaView(MonthlyTheme theme, Clock clock, QWidget *parent = nullptr);
    EscalaMedicaView(MonthlyTheme theme, Clock clock, SharedReads *reads, QWidget *parent = nullptr);

    const MonthlyTheme &theme() const { return m_theme; }
    bool isLoading() const { return m_data->isLoading(); }
    std::optional<QString> errorText() const { return m_data->message(); }
    const ScheduleSet &schedules() const { return m_data->schedules(); }
    const ShiftChangeSet &shiftChanges() const { return m_data->shiftChanges(); }
    QStringList chosenUnits() const { return m_chosenUnits; }
    std::optional<int> chosenWeekday() const { return m_chosenWeekday; }
    std::optional<QString> chosenMonth() const { return m_chosenMonth; }
    QString searchText() const { return m_searchText; }

    QPushButton *printButton() const { return m_printButton; }
    // Null until the content is shown.
    QLineEdit *searchField() const { return m_searchField; }
    const QTimer &repaintTimer() const { return m_marker.timer(); }

    // What each tick of the repaint timer does: lights the weekday cells whose
    // shift is under way now and dims the others.
    void refreshHighlights();
    // Composes the week of every loaded unit and hands it to the print and
    // save dialog.
    void printWeek();

private:
    // A load ended or started: the first month and unit are chosen when
    // nothing is yet, then the state is shown.
    void dataChanged();
    void showState();
    QWidget *buildFilters();
    // The parts below the filters, each rebuilt only when what it shows changed.
    void updateUnits();
    void updateShiftChanges();
    void updateSearch();
    // A unit's card, its shift under way marked.
    QWidget *buildUnitCard(const UnitSchedule &unit);
    QWidget *buildShiftChanges();
    QWidget *buildSearchResults();
    void syncChips();

    // The lines of the doctors' result cards, each adding itself to its
    // card's body.
    struct ResultLines {
        QVBoxLayout *body = nullptr;
        QList<std::function<void(QVBoxLayout *)>> lines;
    };
    // The lines from card `card`, line `first`, on: a batch now, the rest on
    // later turns, while `list` stands.
    void addResultLines(QPointer<QWidget> list, std::shared_ptr<QList<ResultLines>> cards, qsizetype card,
                        qsizetype first);
    void toggleUnit(const QString &key);
    void toggleWeekday(int day);
    void chooseMonth(const QString &label);
    void clearFilters();

    EscalaViewController *m_data;
    MonthlyTheme m_theme;
    CurrentShiftMarker m_marker;

    std::optional<QString> m_chosenMonth;
    QStringList m_chosenUnits;
    std::optional<int> m_chosenWeekday;
    QString m_searchText;

    QPushButton *m_printButton = nullptr;
    QVBoxLayout *m_stateLayout = nullptr;
    QPointer<QWidget> m_stateWidget;
    QPointer<QLineEdit> m_searchField;
    // The unit cards on screen, in the order chosen, for the weekday they
    // were built with; choosing one more unit builds only its card.
    QPointer<QWidget> m_unitsBox;
    QList<QPair<QString, QPointer<QWidget>>> m_cards;
    std::optional<int> m_cardsWeekday;
    QPointer<QWidget> m_swapBox;
    QPointer<QWidget> m_searchBox;
    QVBoxLayout *m_resultsLayout = nullptr;
    // Counts the contents shown: a piece of an earlier one does nothing.
    int m_shownContent = 0;
    QList<QPair<QString, QPointer<EscalaWidgets::ChoiceChip>>> m_unitChips;
    QList<QPointer<EscalaWidgets::ChoiceChip>> m_weekdayChips;
};
