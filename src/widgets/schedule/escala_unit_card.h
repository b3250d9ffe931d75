#pragma once

#include "models/schedule/escala_medica_model.h"
#include "widgets/schedule/schedule_widgets.h"

#include <QList>
#include <QString>
#include <QWidget>

class QGridLayout;
class QLabel;

namespace DutyGrid {
class DutyCell;
}

namespace EscalaUnitCards {

// A plain-text label of the schedule editor, wrapped.
QLabel *text(const QString &content, qreal px, int weight, const QColor &color,
             Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);

} // namespace EscalaUnitCards

// One unit's card in the schedule editor: the unit's title, its weekly table
// (time slot by weekday; each cell takes a dragged doctor, opens its editor
// and asks to be emptied) and its weekend rota (rows with a week number open
// their cells and can be deleted; "Adicionar FDS" asks for a new row; a row
// the table cannot address is shown as it came). The card draws; what a
// press means is its screen's, through the signals.
class EscalaUnitCard : public EscalaWidgets::CardFrame {
    Q_OBJECT
public:
    explicit EscalaUnitCard(const UnitSchedule &unit, QWidget *parent = nullptr);

Q_SIGNALS:
    void weeklyDropped(const DoctorDragData &drag, int unitId, int day, const QString &slot);
    void weeklyTapped(int unitId, int day, const QString &slot);
    void weeklyEmptyAsked(int unitId, int day, const QString &slot);
    void weekendRowAsked(int unitId);
    void weekendTapped(int unitId, int day, int week);
    void weekendDeleteAsked(int unitId, int week);

private:
    QWidget *buildWeeklyTable(const UnitSchedule &unit);
    QWidget *buildWeekendPart(const UnitSchedule &unit);
    DutyGrid::DutyCell *weeklyDutyCell(const UnitSchedule &unit, int day, const QString &slot);
};

// Lays the unit cards out one under the other, or in two columns (each card
// at least two thirds as tall as it is wide) when it is wider than 2500.
class EscalaUnitCardsArea : public QWidget {
public:
    explicit EscalaUnitCardsArea(QList<QWidget *> cards, QWidget *parent = nullptr);

    int columns() const { return m_columns; }
    // Columns of unit cards at an available width: two above 2500, else one.
    static int columnsForWidth(int width);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place(int columns);

    QList<QWidget *> m_cards;
    QGridLayout *m_grid;
    int m_columns = 0;
};
