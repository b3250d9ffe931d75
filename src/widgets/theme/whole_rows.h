#pragma once

#include <QObject>

class QWidget;

// A drop-down's open list shows whole entries. Where the screen leaves the
// list less room than its entries need, the toolkit cuts it at the screen's
// edge, half an entry showing; the list is then cut back to its last whole
// entry and scrolls for the rest. A list narrower than its widest entry (the
// toolkit measures a field's own look, not the list's) is widened to it,
// within the screen.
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
    // Widens the list window `popup` to its widest entry; nothing when the
    // entries fit.
    static void widen(QWidget *popup);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
