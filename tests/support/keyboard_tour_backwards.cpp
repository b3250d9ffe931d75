#include "support/keyboard_tour.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPointer>
#include <QSet>
#include <QTest>

namespace {

// The turns a key's consequences take: the focus moves at once, a page
// settles what it passes by on the next turn.
void letSettle()
{
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(3);
    }
}

// One way round the cycle from `start`: the stops in the order the key
// reaches them, `start` first, until the key brings the keyboard back to
// `start`. A fault ends the round: a stop coming twice before that, the
// keyboard leaving the window or staying where it is, no end in sight.
QList<QPointer<QWidget>> round(QWidget *window, QWidget *start, bool forward, int limit, QStringList &faults)
{
    const QString way = forward ? QStringLiteral("Tab") : QStringLiteral("shift+Tab");
    QList<QPointer<QWidget>> order{start};
    QSet<const QWidget *> seen{start};
    start->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    letSettle();
    if (QApplication::focusWidget() != start) {
        faults << QStringLiteral("%1 does not hold the keyboard to start the walk").arg(KeyboardTour::describe(start));
        return {};
    }
    QPointer<QWidget> now = start;
    int sameInARow = 0;
    for (int step = 0; step < limit * 3; ++step) {
        // A person's shift+Tab, as the X server hands it over.
        if (forward)
            QTest::keyClick(now, Qt::Key_Tab);
        else
            QTest::keyClick(now, Qt::Key_Backtab, Qt::ShiftModifier);
        letSettle();
        QWidget *next = QApplication::focusWidget();
        if (!next || next->window() != window) {
            faults << QStringLiteral("%1 from %2 takes the keyboard out of the window (to %3)")
                          .arg(way, KeyboardTour::describe(now), KeyboardTour::describe(next));
            return {};
        }
        if (next == now) {
            // A list that moves its current cell, or the button of its
            // current row, on Tab leaves at its end.
            if (qobject_cast<const QAbstractItemView *>(next) && ++sameInARow < 200)
                continue;
            faults << QStringLiteral("%1 stays on %2").arg(way, KeyboardTour::describe(now));
            return {};
        }
        sameInARow = 0;
        if (next == start)
            return order;
        if (seen.contains(next)) {
            faults << QStringLiteral("%1 from %2 comes back to %3 before the cycle closed (a loop of %4 stops)")
                          .arg(way, KeyboardTour::describe(now), KeyboardTour::describe(next))
                          .arg(order.size() - order.indexOf(next));
            return {};
        }
        seen.insert(next);
        order << next;
        now = next;
        if (order.size() > limit) {
            faults << QStringLiteral("%1 goes round more than %2 stops").arg(way).arg(limit);
            return {};
        }
    }
    faults << QStringLiteral("the %1 cycle did not close").arg(way);
    return {};
}

} // namespace

QStringList KeyboardTour::cycleFaults(int limit)
{
    // From the first stop the walk found that is still there.
    QWidget *start = nullptr;
    for (const Stop &stop : std::as_const(m_stops)) {
        if (stop.widget && stop.widget->isVisible() && stop.widget->isEnabled()) {
            start = stop.widget;
            break;
        }
    }
    if (!start)
        return {};
    QStringList faults;
    const QList<QPointer<QWidget>> forwards = round(m_window, start, true, limit, faults);
    const QList<QPointer<QWidget>> backwards = round(m_window, start, false, limit, faults);
    if (forwards.isEmpty() || backwards.isEmpty())
        return faults;
    // Backwards is forwards reversed: the stop before each one is the one
    // shift+Tab goes to from it.
    const qsizetype n = forwards.size();
    QStringList reversed;
    for (qsizetype i = 0; i < n; ++i) {
        QWidget *from = forwards.at(i);
        QWidget *expected = forwards.at((i - 1 + n) % n);
        const qsizetype at = backwards.indexOf(from);
        if (at < 0)
            continue;
        QWidget *got = backwards.at((at + 1) % backwards.size());
        if (got != expected)
            reversed << QStringLiteral("shift+Tab from %1 goes to %2, Tab reaches it from %3")
                            .arg(describe(from), describe(got), describe(expected));
    }
    QSet<const QWidget *> back;
    for (const QPointer<QWidget> &w : backwards)
        back.insert(w);
    QSet<const QWidget *> fore;
    for (const QPointer<QWidget> &w : forwards)
        fore.insert(w);
    for (const QPointer<QWidget> &w : forwards)
        if (!back.contains(w))
            faults << describe(w) + QStringLiteral(": Tab reaches it, shift+Tab never does");
    for (const QPointer<QWidget> &w : backwards)
        if (!fore.contains(w))
            faults << describe(w) + QStringLiteral(": shift+Tab reaches it, Tab never does");
    return faults + reversed;
}
