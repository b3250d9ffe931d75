#pragma once

#include <QList>

class QWidget;

// The Tab order of a board whose parts are built at different times. Qt
// puts a widget made later (a card built on a later turn, a new page's
// cards) at the end of its window's Tab order, after the pager under it and
// after everything else on the page; the board puts its parts back in the
// order they are drawn, top to bottom.
namespace TabChain {

// Puts the controls of `pieces` one after the other in the Tab order: the
// pieces in the order given, the controls inside one piece in the order
// they already have. A piece that takes the focus itself is one control;
// null pieces and pieces without a control are passed over.
void follow(const QList<QWidget *> &pieces);

} // namespace TabChain
