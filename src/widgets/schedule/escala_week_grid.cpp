/*
 * Turns one unit's schedule and the month's theme into a finished card of widgets. unitCard stacks
 * the heading, the weekly table and, when the unit has one, the weekend table. Both tables get
 * their layout from tableGrid, put header cells in grid row 0 and pass their lists of doctors to
 * doctorCell, so a duty looks the same in either. The schedule is read while the card is built and
 * no reference to it is kept here, so changed data needs a new card.
 */
#include "widgets/schedule/escala_week_grid.h"

#include "utils/doctor_name.h"
#include "widgets/common/glyph_label.h"
#include "widgets/schedule/schedule_widgets.h"
#include "widgets/schedule/snow_overlay.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace EscalaWidgets;

namespace EscalaWeekGrid {

namespace {

// Fills a cell that the caller has already created and still has to place in its grid. Nobody on
// duty shows as a centred "-", so the empty duty reads as a statement and not as a gap.
void doctorCell(TableCell *cell, const QList<DoctorEntry> &doctors, const MonthlyTheme &theme)
{
    QVBoxLayout *layout = cell->contentLayout();
    if (doctors.isEmpty()) {
        layout->addWidget(text(QStringLiteral("-"), 14, QFont::Normal, Theme::grey, Qt::AlignCenter));
        return;
    }
    for (qsizetype i = 0; i < doctors.size(); ++i) {
        const DoctorEntry &doctor = doctors.at(i);
        // The separator goes before an entry rather than after it, so three doctors get two
        // dividers and none trails at the bottom.
        if (i > 0) {
            layout->addSpacing(4);
            layout->addWidget(divider());
            layout->addSpacing(4);
        }
        QLabel *name = text(shortDoctorName(doctor.name), 13, QFont::Medium, Theme::textPrimary, Qt::AlignCenter);
        name->setObjectName(QStringLiteral("doctorName"));
        // The label shows a shortened name; the tool tip carries the name in full.
        name->setToolTip(Theme::plainToolTip(doctor.name));
        layout->addWidget(name);
        if (const std::optional<QString> hours = doctor.hours())
            layout->addWidget(text(*hours, 12, QFont::DemiBold, theme.primaryColor, Qt::AlignCenter));
        // Notes can be absent or present but empty; both add no label, which would otherwise leave
        // a blank line in the cell.
        if (doctor.notes && !doctor.notes->isEmpty()) {
            QLabel *notes = text(*doctor.notes, 12, QFont::Normal, Theme::greyDark, Qt::AlignCenter);
            makeItalic(notes);
            layout->addWidget(notes);
        }
    }
}

// Works from a list of one-based day numbers, so the full week and a single day share the same
// loops: a weekday of 3 gives the list {3} and a table of two columns, the time slot and that day.
QWidget *weeklyTable(const UnitSchedule &unit, const MonthlyTheme &theme, std::optional<int> weekday)
{
    QList<int> days;
    if (weekday)
        days.append(*weekday);
    else
        for (int day = 1; day <= unit.weekdays.size(); ++day)
            days.append(day);

    auto *table = new QWidget;
    table->setObjectName(QStringLiteral("weeklyTable"));
    QGridLayout *grid = tableGrid(table, int(days.size()) + 1);
    const QColor dark = theme.secondaryColor;
    grid->addWidget(headerCell(QStringLiteral("Horário"), dark), 0, 0);
    // Day numbers start at 1 but the names are indexed from 0: day 3 reads name 2 and, in a full
    // week, lands in grid column 3, after the slot column. value() gives an empty header for a day
    // without a name.
    for (int c = 0; c < days.size(); ++c)
        grid->addWidget(headerCell(unit.weekdays.value(days.at(c) - 1), dark), 0, c + 1);

    // Counts the rows drawn, not the slots read. If the second of three slots is skipped, the
    // third still takes row 1, so the grid has no gap and the shading keeps alternating.
    int row = 0;
    for (const QString &slot : unit.timeSlots) {
        // Slots are dropped in the single-day table alone; the full week keeps a slot that nobody
        // covers, as a row of dashes.
        if (weekday && unit.doctorsAt(*weekday, slot).isEmpty())
            continue;
        const QColor shade = rowShade(row);
        auto *slotCell = new TableCell(shade);
        // Slot texts have no break opportunity ("08h00-13h00"): in a narrow
        // column they break anywhere rather than being cut.
        auto *slotLabel = new ClampedLabel(slot, 3);
        Theme::setTextStyle(slotLabel, 14, QFont::Bold);
        Theme::setTextColor(slotLabel, Theme::darkGrey);
        slotLabel->setAlignment(Qt::AlignCenter);
        slotCell->contentLayout()->addWidget(slotLabel);
        grid->addWidget(slotCell, row + 1, 0);
        for (int c = 0; c < days.size(); ++c) {
            const int day = days.at(c);
            // The cell carries its day and slot even when nobody is on duty, so it can be matched
            // to a shift later.
            auto *cell = new ShiftCell(day, slot, shade, theme.primaryColor);
            doctorCell(cell, unit.doctorsAt(day, slot), theme);
            grid->addWidget(cell, row + 1, c + 1);
        }
        ++row;
    }
    return table;
}

// The width is that of the longest line, header or row: three headers and a row of four cells give
// four columns, the fourth under an empty header.
QWidget *weekendTable(const WeekendSchedule &weekend, const MonthlyTheme &theme)
{
    qsizetype columns = weekend.headers.size();
    for (const auto &cells : weekend.rows)
        columns = qMax(columns, cells.size());

    auto *table = new QWidget;
    table->setObjectName(QStringLiteral("weekendTable"));
    QGridLayout *grid = tableGrid(table, int(columns));
    for (qsizetype c = 0; c < columns; ++c)
        grid->addWidget(headerCell(weekend.headers.value(c), theme.secondaryColor), 0, int(c));
    for (qsizetype r = 0; r < weekend.rows.size(); ++r) {
        const QColor shade = rowShade(int(r));
        const QList<WeekendCell> &cells = weekend.rows.at(r);
        for (qsizetype c = 0; c < columns; ++c) {
            auto *cell = new TableCell(shade);
            // A row shorter than the table still gets its remaining cells, left empty, so the
            // row's shade runs across the full width.
            if (c < cells.size()) {
                // A cell holds either a list of doctors or a text. get_if returns null for the
                // text case, which then takes the other branch.
                if (const auto *doctors = std::get_if<QList<DoctorEntry>>(&cells.at(c)))
                    doctorCell(cell, *doctors, theme);
                else
                    cell->contentLayout()->addWidget(text(std::get<QString>(cells.at(c)), 14, QFont::Bold,
                                                          Theme::darkGrey, Qt::AlignCenter));
            }
            grid->addWidget(cell, int(r) + 1, int(c));
        }
    }
    return table;
}

} // namespace

QWidget *unitCard(const UnitSchedule &unit, const MonthlyTheme &theme, std::optional<int> weekday)
{
    auto *card = new CardFrame;
    card->setObjectName(QStringLiteral("unitCard"));
    auto *l = Layouts::column(card, {16, 20, 16, 20}, 12);

    auto *heading = new QHBoxLayout;
    heading->setSpacing(10);
    // This stretch and the equal one after the title keep the icon and title together in the
    // middle of the card.
    heading->addStretch(1);
    if (theme.icon)
        heading->addWidget(glyph(*theme.icon, theme.primaryColor, 28), 0, Qt::AlignVCenter);
    auto *title = new LineLabel(QStringLiteral("Escala Semanal - ") + unit.title);
    Theme::setTextStyle(title, 21, QFont::Bold);
    Theme::setTextColor(title, theme.secondaryColor);
    title->setAlignment(Qt::AlignCenter);
    heading->addWidget(title, 0, Qt::AlignVCenter);
    heading->addStretch(1);
    l->addLayout(heading);
    if (theme.title != QStringLiteral("Escala Médica"))
        l->addWidget(text(theme.title, 15, QFont::DemiBold, theme.primaryColor, Qt::AlignCenter));

    l->addSpacing(4);
    l->addWidget(weeklyTable(unit, theme, weekday));

    if (unit.weekendSchedule) {
        l->addSpacing(12);
        l->addWidget(text(unit.weekendSchedule->title + QStringLiteral(" - ") + unit.title, 17, QFont::Bold,
                          theme.secondaryColor));
        l->addWidget(weekendTable(*unit.weekendSchedule, theme));
    }

    if (theme.showSnow)
        new SnowOverlay(card);
    return card;
}

// The grey is a wash over the white card, so the December snow behind the
// tables still shows through.
QColor rowShade(int row) { return row % 2 == 0 ? QColor(0, 0, 0, 12) : QColor(Qt::transparent); }

// The format is fixed to plain text because names and notes are data: with Qt's automatic
// detection, a note containing tags would be rendered as markup.
QLabel *text(const QString &content, qreal px, int weight, const QColor &color, Qt::Alignment align)
{
    QLabel *label = Theme::label(content, px, weight, color);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(align);
    return label;
}

void makeItalic(QLabel *label)
{
    // Starts from the label's current font on each run and changes the italic flag alone, so the
    // size then in force is kept.
    auto apply = [label] {
        QFont font = label->font();
        font.setItalic(true);
        label->setFont(font);
    };
    apply();
    // The label is also the connection's context object, so the connection ends with it and the
    // captured pointer is not used after the label is gone.
    QObject::connect(Theme::notifier(), &Theme::Notifier::textFactorChanged, label, apply);
}

QWidget *divider()
{
    auto *line = new QFrame;
    line->setFixedHeight(1);
    // The line is the widget's own background, one pixel high; without the automatic fill the
    // palette colour set below would not be painted.
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    line->setPalette(p);
    return line;
}

QLabel *glyph(const IconFont::Glyph &g, const QColor &color, int size)
{
    auto *label = IconFont::glyphLabel(g, color, size);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

TableCell *headerCell(const QString &content, const QColor &background)
{
    auto *cell = new TableCell(background);
    auto *label = new ClampedLabel(content, 2);
    label->setObjectName(QStringLiteral("headerText"));
    Theme::setTextStyle(label, 14, QFont::Bold);
    Theme::setTextColor(label, Qt::white);
    label->setAlignment(Qt::AlignCenter);
    cell->contentLayout()->addWidget(label);
    return cell;
}

// `columns` must count the slot column too, as weeklyTable does with its + 1. A column beyond that
// count would have no stretch and would not share the width equally.
QGridLayout *tableGrid(QWidget *table, int columns)
{
    auto *grid = Layouts::grid(table, {0, 0, 0, 0}, 0);
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
    return grid;
}

} // namespace EscalaWeekGrid
