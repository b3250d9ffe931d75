#pragma once

#include <QMargins>

class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;

// Box and grid layouts made with their margins and spacing in one step, the
// way nearly every card, row and dialog starts:
//
//     auto *layout = Layouts::row(card, {16, 10, 16, 10}, 12);
//
// `on` is the widget the layout manages; nullptr gives a layout to nest.
namespace Layouts {

QHBoxLayout *row(QWidget *on, const QMargins &margins, int spacing);
QVBoxLayout *column(QWidget *on, const QMargins &margins, int spacing);
QGridLayout *grid(QWidget *on, const QMargins &margins, int spacing);

} // namespace Layouts
