#pragma once

#include <QObject>

class QHelpEvent;
class QWidget;

// A drop-down's open list shows whole entries. Where the screen leaves the
// list less room than its entries need, the toolkit cuts it at the screen's
// edge, half an entry showing; the list is then cut back to its last whole
// entry and scrolls for the rest. A list narrower than its widest entry (the
// toolkit measures a field's own look, not the list's) is widened to it,
// within the window its field is in (a dialog, the main window): to the
// right first, then to the left. An entry longer than the list then ends in
// "…", and its tool tip shows it whole.
//
// One filter for the whole application, installed with the theme:
//
//     WholeRows::install();
class WholeRows : public QObject {
    Q_OBJECT
public:
    // Installs the filter on the application once; later calls do nothing.
    static void install();
    // Cuts the open list `popup` (a drop-down's list window) back to whole
    // entries; nothing when it shows them all or only whole ones.
    static void trim(QWidget *popup);
    // Widens the list window `popup` to its widest entry, within its
    // field's window; nothing when the entries fit.
    static void widen(QWidget *popup);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
    // The tool tip of an elided entry under the pointer: its whole text.
    static bool showWholeEntry(QWidget *viewport, QHelpEvent *event);
};
