#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractScrollArea;
class QTimer;
class QWidget;

// Pull to refresh as a desktop offers it: turning the mouse wheel further
// up while the list is already at its top loads again, as pulling it down
// would on a touch screen.
//
//     auto *pull = new PullToRefresh(listArea->viewport(), listArea);
//     connect(pull, &PullToRefresh::triggered, this, &Page::reload);
//     PullToRefresh::addShortcuts(page, [this] { reload(); });   // F5 and Ctrl+R
//
// `watched` is the widget the wheel turns over; `area` is the scroll area
// whose top counts. Without an area the nearest scroll area around
// `watched` counts, found when the wheel turns (a widget that sits in a page
// it does not own); with none around, the list is always at its top. The
// object is a child of `watched`.
class PullToRefresh : public QObject {
    Q_OBJECT
public:
    // Wheel steps (in eighths of a degree) beyond the top that load again,
    // each within 400 ms of the one before.
    static constexpr int overscrollToRefresh = 360;

    explicit PullToRefresh(QWidget *watched, QAbstractScrollArea *area = nullptr);

    // F5 and Ctrl+R while the focus is within `scope` run `reload`.
    static void addShortcuts(QWidget *scope, const std::function<void()> &reload);

Q_SIGNALS:
    void triggered();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool atTop() const;

    QWidget *m_watched;
    QPointer<QAbstractScrollArea> m_area;
    int m_overscroll = 0;
    QTimer *m_reset;
};
