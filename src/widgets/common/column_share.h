#pragma once

#include <QList>

// Shares a table's width among its columns by what they hold: every column
// gets the width its content wants when all fit, the spare going to one
// column; when they do not, the columns that can give way (minimum below
// want) give it from the widest down, each keeping at least its minimum,
// so a long name is cut only as far as the other columns cannot make room.
// A column whose minimum equals its want (dates, buttons) never gives way.
//
//     const QList<int> widths = ColumnShare::widths({nameWant, 90, 132}, {100, 90, 132}, viewport->width(), 0);
//     for (int c = 0; c < widths.size(); ++c) header->resizeSection(c, widths.at(c));
//
// When even the minimums do not fit, the columns take their minimums and
// the table scrolls sideways.
namespace ColumnShare {
QList<int> widths(const QList<int> &wanted, const QList<int> &minimum, int available, int spareTo);
} // namespace ColumnShare
