#pragma once

#include "models/schedule/escala_medica_model.h"
#include "platform/icon_font.h"
#include "utils/monthly_theme.h"

#include <QColor>
#include <QString>

#include <optional>

class QGridLayout;
class QLabel;
class QWidget;

namespace EscalaWidgets {
class TableCell;
} // namespace EscalaWidgets

// The week of the duty schedule as its view draws it: a unit's card with the
// weekly table of time slots by weekday and the doctors on duty, and the
// unit's weekend rota; and the pieces that the card's tables share with the
// view's other cards (the swap records, the search results, the filters).
namespace EscalaWeekGrid {

// The card of one unit: "Escala Semanal - <unit>" with the month's icon (and
// the month's title unless it is the plain one), the weekly table of every
// weekday or of `weekday` alone (then only its slots with someone on duty),
// then the weekend rota when the unit has one; the December snow over it
// when the month has it. Its weekday cells (EscalaWidgets::ShiftCell) are
// left unmarked: the view lights the shift under way.
QWidget *unitCard(const UnitSchedule &unit, const MonthlyTheme &theme, std::optional<int> weekday);

// Rows are shaded alternately: the first, third … row light grey, the others
// white.
QColor rowShade(int row);
// A plain, wrapped text.
QLabel *text(const QString &content, qreal px, int weight, const QColor &color,
             Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// Keeps a label italic, also after the theme re-applies its text sizes.
void makeItalic(QLabel *label);
// A thin grey line across.
QWidget *divider();
// A centred glyph.
QLabel *glyph(const IconFont::Glyph &g, const QColor &color, int size);
// A header cell of the tables: white bold text on the dark colour, at most
// two lines.
EscalaWidgets::TableCell *headerCell(const QString &content, const QColor &background);
// The grid of a table: no gaps, every column of the same width.
QGridLayout *tableGrid(QWidget *table, int columns);

} // namespace EscalaWeekGrid
