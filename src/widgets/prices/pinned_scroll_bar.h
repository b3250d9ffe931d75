#pragma once

#include <QPointer>
#include <QScrollBar>

class QAbstractScrollArea;

// The sideways scroll bar of a view as tall as all its rows, inside a page
// that scrolls up and down (a long table in a dashboard tab): the bar stays
// at the bottom of the part of the view that is on screen, so the columns
// at the right are reached without scrolling to the last row first. Once
// the view's bottom is on screen the bar sits there, under the last row, in
// the room the view keeps for it (reservedHeight()).
//
//     auto *bar = new PinnedScrollBar(table);   // turns the table's own bar off
//     table->setFixedHeight(rowsHeight + bar->reservedHeight());
//     connect(bar, &PinnedScrollBar::neededChanged, this, &Table::fitHeight);
//
// The bar is a sibling drawn over the view; it follows the view's range and
// value both ways, and hides while nothing is hidden sideways.
class PinnedScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit PinnedScrollBar(QAbstractScrollArea *view);

    // Whether the view's content is wider than the view.
    bool isNeeded() const { return maximum() > minimum(); }
    // The room under the view's last row: the bar's height when needed.
    int reservedHeight() const;
    // Places the bar again (after the view or the page moved or resized).
    void place();

Q_SIGNALS:
    void neededChanged(bool needed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The page's scroll area around the view, watched for its scrolling.
    void watchPage();

    QPointer<QAbstractScrollArea> m_view;
    QPointer<QAbstractScrollArea> m_page;
    QList<QPointer<QWidget>> m_watched;
    bool m_needed = false;
    bool m_syncing = false;
};
