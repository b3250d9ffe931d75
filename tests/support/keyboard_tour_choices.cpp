// The tour's check of rows chosen by a click (KeyboardTour::choiceFaults):
// lists and month grids, found in the window by themselves.

#include "support/keyboard_tour.h"

#include "support/real_screen.h"
#include "support/real_screen_desk.h"
#include "support/wait_bound.h"

#include "widgets/behaviour/painted_parts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QHeaderView>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QTest>
#include <QTimer>

namespace {

using RealScreen::differingPixels;
using RealScreen::globalRect;
using RealScreen::screenPicture;

// How long a choice may take to show (a window it opens loads first); one
// that shows ends the wait at once.
constexpr int kChosenWithinMs = 6000;

using TourTurns::letPaint;

// The month grid a view draws the days of, or null for a list.
QCalendarWidget *gridOf(const QAbstractItemView *view)
{
    return qobject_cast<QCalendarWidget *>(view->parentWidget());
}

// The lists and month grids of `window` whose rows a person may choose: item
// views that are Tab stops and hold two rows or more. Views whose rows paint
// parts a click acts on (PaintedParts) have keys of their own; a header, a
// drop-down's or a completer's list are parts of another control.
QList<QAbstractItemView *> choosable(QWidget *window)
{
    QList<QAbstractItemView *> views;
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        if (view->window() != window || !view->isVisible() || !view->isEnabled() || qobject_cast<QHeaderView *>(view)
            || PaintedParts::of(view) || (view->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
            continue;
        const QAbstractItemModel *model = view->model();
        if (model && model->rowCount(view->rootIndex()) >= 2)
            views << view;
    }
    return views;
}

// Brings `view` into view in every page that scrolls around it.
void reveal(QAbstractItemView *view)
{
    for (QWidget *up = view->parentWidget(); up && !up->isWindow(); up = up->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(up); area && area->widget() && area->widget()->isAncestorOf(view))
            area->ensureWidgetVisible(view, 0, 0);
    letPaint();
}

// A row other than the current one, for the click (a grid: the next day).
QModelIndex otherRow(const QAbstractItemView *view)
{
    const QAbstractItemModel *model = view->model();
    const QModelIndex current = view->currentIndex();
    const int rows = model->rowCount(view->rootIndex());
    if (!current.isValid())
        return model->index(1, 0, view->rootIndex());
    if (gridOf(view)) {
        const int columns = model->columnCount(view->rootIndex());
        return current.column() + 1 < columns ? current.siblingAtColumn(current.column() + 1)
                                              : model->index(current.row() + 1, 0, view->rootIndex());
    }
    return model->index(current.row() + 1 < rows ? current.row() + 1 : current.row() - 1, 0, view->rootIndex());
}

// The key that moves the keyboard's row once: a grid's next day, a list's
// next row (the one before at the end).
Qt::Key arrowFor(const QAbstractItemView *view)
{
    if (gridOf(view))
        return Qt::Key_Right;
    const QModelIndex current = view->currentIndex();
    return current.isValid() && current.row() + 1 >= view->model()->rowCount(view->rootIndex()) ? Qt::Key_Up
                                                                                               : Qt::Key_Down;
}

QList<QWidget *> shownInside(const QWidget *widget)
{
    QList<QWidget *> shown;
    for (QWidget *child : widget->findChildren<QWidget *>())
        if (child->isVisible())
            shown << child;
    return shown;
}

// What a click or a key did.
struct Outcome {
    bool opened = false;    // a window opened
    bool closed = false;    // the window went
    bool acted = false;     // what leaves no picture was done (`acted`)
    bool outside = false;   // the screen changed beyond the list
    bool inside = false;    // the list (the month grid) looks different
    bool stray = false;     // a box of the grid's own showed in it

    bool chose() const { return opened || closed || acted || outside; }
};

// Runs `act` on `view` of `window` and sees what it does. A window it opens
// is seen and closed by a timer: one run by exec() holds `act` until then.
Outcome outcomeOf(QWidget *window, QAbstractItemView *view, const std::function<void()> &act,
                  const std::function<bool()> &acted)
{
    Outcome outcome;
    QSet<QWidget *> shown;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible())
            shown.insert(top);
    QTimer closer;
    closer.setInterval(50);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || shown.contains(top))
                continue;
            outcome.opened = true;
            if (auto *dialog = qobject_cast<QDialog *>(top))
                dialog->reject();
            else
                top->hide();
        }
    });
    QWidget *grid = gridOf(view);
    const QRect whole = globalRect(window);
    const QRect rows = globalRect(grid ? grid : view->viewport()).translated(-whole.topLeft()) & QRect(QPoint(), whole.size());
    const QList<QWidget *> before = grid ? shownInside(grid) : QList<QWidget *>();
    const QImage start = RealScreen::settledPicture(whole);
    QPointer<QWidget> alive = window;
    QPointer<QWidget> gridAlive = grid;
    if (acted)
        acted();
    closer.start();
    act();
    const auto look = [&] {
        if (!alive || !alive->isVisible()) {
            outcome.closed = true;
            return true;
        }
        if (acted && acted())
            outcome.acted = true;
        if (gridAlive) {
            for (QWidget *child : shownInside(gridAlive))
                outcome.stray = outcome.stray || !before.contains(child);
        }
        QImage now = screenPicture(whole);
        if (now.size() == start.size()) {
            const QImage a = start.convertToFormat(QImage::Format_RGB32);
            now = now.convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < a.height(); ++y) {
                const auto *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
                const auto *q = reinterpret_cast<const QRgb *>(now.constScanLine(y));
                for (int x = 0; x < a.width(); ++x) {
                    if (p[x] == q[x])
                        continue;
                    (rows.contains(x, y) ? outcome.inside : outcome.outside) = true;
                }
            }
        }
        return outcome.chose() || (grid && outcome.inside);
    };
    (void)QTest::qWaitFor(look, kChosenWithinMs);
    // What comes a moment after the first change is let come and closed.
    QTest::qWait(200);
    look();
    closer.stop();
    return outcome;
}

// The view's keyboard focus, once the window holds it (a window closed just
// before hands the activation back late on a loaded machine).
bool focusByTab(QWidget *window, QAbstractItemView *view)
{
    QPointer<QAbstractItemView> alive = view;
    return QTest::qWaitFor([&] {
        if (!alive)
            return false;
        if (QApplication::activeWindow() != window)
            window->activateWindow();
        else if (QApplication::focusWidget() != alive)
            alive->setFocus(Qt::TabFocusReason);
        return QApplication::focusWidget() == alive;
    }, TestWait::boundMs);
}

} // namespace

QStringList KeyboardTour::choiceFaults(const std::function<QWidget *()> &open, const std::function<void()> &undo,
                                       const std::function<bool()> &acted)
{
    QStringList faults;
    QApplication::setCursorFlashTime(0);
    QPointer<QWidget> window = open();
    if (!window)
        return {QStringLiteral("the window did not open")};
    // The window anew when a choice closed it, and its list of that place.
    const auto viewAt = [&](qsizetype at) -> QAbstractItemView * {
        if (!window || !window->isVisible())
            window = open();
        if (!window)
            return nullptr;
        const QList<QAbstractItemView *> views = choosable(window);
        if (at >= views.size())
            return nullptr;
        reveal(views.at(at));
        return views.at(at);
    };
    const qsizetype count = choosable(window).size();
    for (qsizetype at = 0; at < count; ++at) {
        QAbstractItemView *view = viewAt(at);
        if (!view) {
            faults << QStringLiteral("a list went from the window after a choice");
            break;
        }
        const QString name = describe(gridOf(view) ? static_cast<QWidget *>(gridOf(view)) : view);
        const bool grid = gridOf(view);
        Outcome click;
        if (!grid) {
            // A list whose click only marks its row (a plain selection) chooses nothing.
            const QModelIndex row = otherRow(view);
            const QPoint at = view->visualRect(row).center();
            QPointer<QAbstractItemView> target = view;
            click = outcomeOf(window, view, [target, at] {
                if (target)
                    QTest::mouseClick(target->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            }, acted);
            if (undo)
                undo();
            letPaint();
            if (!click.chose())
                continue;
        }
        for (const auto &[key, keyName] : {std::pair{Qt::Key_Return, QStringLiteral("Enter")},
                                           std::pair{Qt::Key_Space, QStringLiteral("space")}}) {
            view = viewAt(at);
            if (!view) {
                faults << QStringLiteral("%1 went from the window after a choice").arg(name);
                break;
            }
            if (!focusByTab(window, view)) {
                faults << QStringLiteral("the window does not hold the keyboard to try %1 on %2").arg(keyName, name);
                break;
            }
            letPaint();
            QWidget *rowsArea = grid ? static_cast<QWidget *>(gridOf(view)) : view->viewport();
            const QRect rows = globalRect(rowsArea);
            const QImage before = RealScreen::settledPicture(rows);
            const Qt::Key arrow = arrowFor(view);
            QTest::keyClick(view, arrow);
            letPaint();
            if (differingPixels(RealScreen::settledPicture(rows), before) == 0) {
                faults << QStringLiteral("%1 on %2 moves no %3 the screen shows")
                              .arg(arrow == Qt::Key_Right ? u"Right"_qs : arrow == Qt::Key_Up ? u"Up"_qs : u"Down"_qs,
                                   name, grid ? u"day"_qs : u"row"_qs);
            }
            QPointer<QAbstractItemView> target = view;
            const Outcome keyed = outcomeOf(window, view, [target, key = key] {
                if (target)
                    QTest::keyClick(target, key);
            }, acted);
            if (grid) {
                if (keyed.stray)
                    faults << QStringLiteral("%1 on %2 shows a box of the grid's own").arg(keyName, name);
                else if (!keyed.inside && !keyed.chose())
                    faults << QStringLiteral("%1 on %2 chooses no day").arg(keyName, name);
            } else {
                QStringList missing;
                if (click.opened && !keyed.opened)
                    missing << QStringLiteral("opens no window");
                if (click.closed && !keyed.closed)
                    missing << QStringLiteral("leaves the window open");
                if (click.acted && !keyed.acted)
                    missing << QStringLiteral("hands nothing on");
                if (click.outside && !keyed.chose())
                    missing << QStringLiteral("changes nothing beyond the list");
                if (!missing.isEmpty())
                    faults << QStringLiteral("%1 on a row of %2 %3 (a click on a row does)")
                                  .arg(keyName, name, missing.join(QStringLiteral(", ")));
            }
            if (undo)
                undo();
            letPaint();
        }
    }
    return faults;
}
