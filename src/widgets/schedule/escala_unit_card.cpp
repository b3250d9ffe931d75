/*
 * Builds the editable card of one unit's duty schedule, and the area that lays several such cards
 * out in one or two columns. A card is filled once, in its constructor, from a UnitSchedule: the
 * weekly table first, the weekend part below it. User actions travel outwards: a cell or button
 * signals, a lambda adds the unit id and the place in the schedule, and the card emits its own
 * signal without changing the data. The area takes finished cards, starts with one column and
 * places them again when a resize changes the column count.
 */
#include "widgets/schedule/escala_unit_card.h"

#include "controllers/schedule/escala_admin_logic.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/schedule/duty_cell.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"
#include "widgets/common/glyph_label.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using DutyGrid::DutyCell;

// Plain text format keeps characters such as "<" in names and titles from being read as markup.
// Wrapping is on by default, so a caller that needs a single line switches it off on the returned
// label.
QLabel *EscalaUnitCards::text(const QString &content, qreal px, int weight, const QColor &color, Qt::Alignment align)
{
    QLabel *label = Theme::label(content, px, weight, color);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(align);
    return label;
}

namespace {

// A table whose every cell is framed by a thin grey line: the cells sit one
// pixel apart on a grey ground.
class LinedTable : public QWidget {
public:
    LinedTable()
    {
        m_grid = new QGridLayout(this);
        // The margin draws the outer frame and the spacing the inner lines: both are gaps where
        // the painted ground shows. A cell must therefore paint an opaque background of its own,
        // or it turns grey.
        m_grid->setContentsMargins(1, 1, 1, 1);
        m_grid->setSpacing(1);
    }
    QGridLayout *grid() const { return m_grid; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Theme::grey300);
    }

private:
    QGridLayout *m_grid;
};

// A plain cell of those tables: its content over white (or the header's
// dark grey), 8 px of inner space.
QWidget *plainCell(QWidget *content, const QColor &background = Qt::white, bool shareWidth = false)
{
    auto *cell = new QWidget;
    // A child widget is transparent unless it fills its background, and the table's grey would
    // then cover the whole cell.
    cell->setAutoFillBackground(true);
    QPalette palette = cell->palette();
    palette.setColor(QPalette::Window, background);
    cell->setPalette(palette);
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(content, 0, Qt::AlignCenter);
    // Ignored drops the text's width from the column's calculation, so columns of equal stretch
    // come out equally wide however long their contents are. The height still depends on the
    // width, since wrapped text needs more lines in a narrow cell.
    if (shareWidth) {
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        cell->setSizePolicy(policy);
    }
    return cell;
}

QWidget *headerCell(const QString &content, bool shareWidth)
{
    QLabel *label = EscalaUnitCards::text(content, 14, QFont::Bold, Qt::white, Qt::AlignCenter);
    label->setObjectName(QStringLiteral("headerText"));
    return plainCell(label, Theme::darkGrey, shareWidth);
}

} // namespace

EscalaUnitCard::EscalaUnitCard(const UnitSchedule &unit, QWidget *parent) : EscalaWidgets::CardFrame(parent, 8)
{
    setObjectName(QStringLiteral("unitCard"));
    // Lets code that holds the card as a plain QWidget tell which unit it shows.
    setProperty("unitId", unit.id);
    auto *l = Layouts::column(this, {16, 16, 16, 16}, 0);
    QLabel *title = EscalaUnitCards::text(unit.title, 20, QFont::Bold, Theme::darkGrey);
    title->setObjectName(QStringLiteral("unitTitle"));
    l->addWidget(title);
    l->addSpacing(16);
    l->addWidget(EscalaUnitCards::text(QStringLiteral("Escala Semanal"), 16, QFont::DemiBold, Theme::darkGrey));
    l->addSpacing(8);
    l->addWidget(buildWeeklyTable(unit));
    l->addSpacing(24);
    l->addWidget(buildWeekendPart(unit));
    // Takes up the spare height when the area gives the card a minimum height above what its
    // contents need, so the tables stay together at the top.
    l->addStretch(1);
}

// Row 0 holds the headers and column 0 the time slots, so a weekday's grid column equals its day
// number, counted from 1. Five weekdays and three slots give 4 rows by 6 columns; without slots
// only the header row is left.
QWidget *EscalaUnitCard::buildWeeklyTable(const UnitSchedule &unit)
{
    auto *table = new LinedTable;
    table->setObjectName(QStringLiteral("weeklyTable"));
    QGridLayout *grid = table->grid();
    grid->addWidget(headerCell(QStringLiteral("Horário"), false), 0, 0);
    grid->setColumnStretch(0, 0);
    for (int c = 0; c < unit.weekdays.size(); ++c) {
        grid->addWidget(headerCell(unit.weekdays.at(c), true), 0, c + 1);
        grid->setColumnStretch(c + 1, 1);
    }
    int row = 1;
    for (const QString &slot : unit.timeSlots) {
        QLabel *slotText = EscalaUnitCards::text(slot, 14, QFont::Medium, Theme::darkGrey, Qt::AlignCenter);
        // This column has no stretch and is as wide as its contents ask; a wrapping label could be
        // squeezed until the slot breaks over two lines.
        slotText->setWordWrap(false);
        grid->addWidget(plainCell(slotText), row, 0);
        for (int day = 1; day <= unit.weekdays.size(); ++day)
            grid->addWidget(weeklyDutyCell(unit, day, slot), row, day);
        ++row;
    }
    return table;
}

DutyCell *EscalaUnitCard::weeklyDutyCell(const UnitSchedule &unit, int day, const QString &slot)
{
    auto *cell = new DutyCell(unit.id, day, slot, unit.doctorsAt(day, slot), true);
    // Days count from 1 but the list from 0, so day 1 reads weekdays[0]. value() gives an empty
    // name for a day outside the list instead of failing.
    cell->setPlaceName({unit.title, unit.weekdays.value(day - 1), slot});
    // The lambdas outlive this call, so they hold copies of the id, day and slot; capturing the
    // unit reference could leave them with a dangling one.
    const int unitId = unit.id;
    connect(cell, &DutyCell::doctorDropped, this, [this, unitId, day, slot](const DoctorDragData &drag) {
        Q_EMIT weeklyDropped(drag, unitId, day, slot);
    });
    connect(cell, &DutyCell::tapped, this, [this, unitId, day, slot] { Q_EMIT weeklyTapped(unitId, day, slot); });
    connect(cell, &DutyCell::deleteRequested, this,
            [this, unitId, day, slot] { Q_EMIT weeklyEmptyAsked(unitId, day, slot); });
    return cell;
}

QWidget *EscalaUnitCard::buildWeekendPart(const UnitSchedule &unit)
{
    const int unitId = unit.id;
    auto *part = new QWidget;
    part->setObjectName(QStringLiteral("weekendPart"));
    auto *l = Layouts::column(part, {0, 0, 0, 0}, 8);

    auto *titleRow = new QHBoxLayout;
    const QString title =
        unit.weekendSchedule ? unit.weekendSchedule->title : QStringLiteral("Escala de Fim de Semana (Rotativa)");
    QLabel *titleLabel = EscalaUnitCards::text(title, 16, QFont::DemiBold, Theme::darkGrey);
    titleLabel->setObjectName(QStringLiteral("weekendTitle"));
    titleRow->addWidget(titleLabel, 1);
    auto *add = new QPushButton(QStringLiteral("Adicionar FDS"));
    add->setObjectName(QStringLiteral("addWeekend"));
    add->setProperty("variant", QStringLiteral("text"));
    IconFont::setIcon(add, Glyphs::add, Theme::brandRed, 18);
    add->setCursor(Qt::PointingHandCursor);
    connect(add, &QPushButton::clicked, this, [this, unitId] { Q_EMIT weekendRowAsked(unitId); });
    titleRow->addWidget(add, 0, Qt::AlignVCenter);
    l->addLayout(titleRow);

    // The title and the add button are already in place, so a unit without weekends can still be
    // given its first one. The check also guards the dereference below.
    if (!unit.weekendSchedule || unit.weekendSchedule->rows.isEmpty())
        return part;

    const WeekendSchedule &weekend = *unit.weekendSchedule;
    auto *table = new LinedTable;
    table->setObjectName(QStringLiteral("weekendTable"));
    QGridLayout *grid = table->grid();
    // Three columns are fixed: the row label, day 6 and day 7. A missing header gives an empty
    // cell.
    for (int c = 0; c < 3; ++c) {
        grid->addWidget(headerCell(weekend.headers.value(c), c > 0), 0, c);
        grid->setColumnStretch(c, c > 0 ? 1 : 0);
    }
    int r = 1;
    for (const QList<WeekendCell> &cells : weekend.rows) {
        const QString label = EscalaAdmin::rowLabel(cells);
        // The week number decides how the row behaves: with one, it gets a delete button and its
        // doctor cells can be tapped; without one, it is only displayed.
        const std::optional<int> week = EscalaAdmin::weekNumber(label);

        auto *labelBox = new QWidget;
        auto *labelRow = Layouts::row(labelBox, {0, 0, 0, 0}, 4);
        labelRow->addWidget(EscalaUnitCards::text(label, 14, QFont::Medium, Theme::darkGrey, Qt::AlignCenter));
        if (week) {
            auto *remove = new QToolButton;
            remove->setObjectName(QStringLiteral("deleteWeekend"));
            IconFont::setIcon(remove, Glyphs::deleteForever, Theme::failure, 20);
            remove->setToolTip(QStringLiteral("Excluir Fim de Semana"));
            remove->setAutoRaise(true);
            remove->setCursor(Qt::PointingHandCursor);
            const int n = *week;
            connect(remove, &QToolButton::clicked, this, [this, unitId, n] { Q_EMIT weekendDeleteAsked(unitId, n); });
            labelRow->addWidget(remove);
        }
        grid->addWidget(plainCell(labelBox), r, 0);

        for (int day = 6; day <= 7; ++day) {
            // One index serves both the row's data and the grid: day 6 is 1 and day 7 is 2, as 0
            // is the label. A row of only two entries has no cell for day 7.
            const qsizetype column = day - 5;
            const WeekendCell *cell = column < cells.size() ? &cells.at(column) : nullptr;
            const auto *doctors = cell ? std::get_if<QList<DoctorEntry>>(cell) : nullptr;
            if (week && doctors) {
                // Week 3 gives "weekend_sat_3" for day 6 and "weekend_sun_3" for day 7.
                const QString slot = (day == 6 ? QStringLiteral("weekend_sat_") : QStringLiteral("weekend_sun_")) +
                                     QString::number(*week);
                // Weekend cells take a dragged chip (and are tinted) but keep
                // their doctors: only weekday cells move a doctor.
                auto *duty = new DutyCell(unitId, day, slot, *doctors, false);
                const int n = *week;
                connect(duty, &DutyCell::tapped, this, [this, unitId, day, n] { Q_EMIT weekendTapped(unitId, day, n); });
                grid->addWidget(duty, r, column);
            } else {
                // A row this table cannot address (no week number, or a text
                // where doctors belong) is shown as it came, read-only.
                QString shown;
                // A missing cell leaves the text empty but still gets a white cell, since a gap in
                // the grid would show as a grey block.
                if (doctors) {
                    QStringList names;
                    for (const DoctorEntry &entry : *doctors)
                        names.append(entry.name);
                    shown = names.join(QStringLiteral(", "));
                } else if (cell) {
                    shown = std::get<QString>(*cell);
                }
                grid->addWidget(plainCell(EscalaUnitCards::text(shown, 13, QFont::Normal, Theme::darkGrey, Qt::AlignCenter),
                                          Qt::white, true),
                                r, column);
            }
        }
        ++r;
    }
    l->addWidget(table);
    return part;
}

EscalaUnitCardsArea::EscalaUnitCardsArea(QList<QWidget *> cards, QWidget *parent)
    : QWidget(parent), m_cards(std::move(cards))
{
    setObjectName(QStringLiteral("unitCards"));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(16);
    m_grid->setVerticalSpacing(16);
    // Needs the grid created above. Adding the cards to it also makes them children of this area,
    // which then deletes them with itself.
    place(1);
}

// The limit itself still counts as narrow: 2500 gives one column, 2501 gives two.
int EscalaUnitCardsArea::columnsForWidth(int width) { return width > 2500 ? 2 : 1; }

void EscalaUnitCardsArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int columns = columnsForWidth(width());
    if (columns != m_columns)
        place(columns);
    // Runs on every resize, not just when the columns change, because the minimum height follows
    // the card width. The 16 must match the grid's horizontal spacing: a width of 2516 gives cards
    // 1250 wide and at least 833 high.
    if (m_columns == 2) {
        const int cardWidth = (width() - 16) / 2;
        for (QWidget *card : std::as_const(m_cards))
            card->setMinimumHeight(int(cardWidth / 1.5));
    }
}

void EscalaUnitCardsArea::place(int columns)
{
    m_columns = columns;
    // Takes the cards out of the layout without deleting them or changing their parent, so each
    // can be added again at its new position.
    for (QWidget *card : std::as_const(m_cards))
        m_grid->removeWidget(card);
    for (int i = 0; i < m_cards.size(); ++i) {
        QWidget *card = m_cards.at(i);
        // Clears the height set for two columns, which would otherwise stay on the cards after the
        // area narrows.
        if (columns == 1)
            card->setMinimumHeight(0);
        // Fills row by row: with two columns, card 3 lands in row 1, column 1. Top alignment keeps
        // a short card from being stretched to its taller neighbour's height.
        m_grid->addWidget(card, i / columns, i % columns, Qt::AlignTop);
    }
    // Both columns are set each time, because the grid remembers a stretch: an emptied second
    // column would go on claiming half the width.
    for (int c = 0; c < 2; ++c)
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
}
