#include "support/keyboard_tour.h"

#include "support/real_screen.h"
#include "support/real_screen_desk.h"
#include "support/wait_bound.h"

#include "widgets/behaviour/focus_mark.h"
#include "widgets/common/navigator.h"
#include "widgets/common/floating_add_button.h"
#include "widgets/common/speed_dial.h"
#include "widgets/common/top_layer.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSet>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>

namespace {

using RealScreen::differingPixels;
using RealScreen::globalRect;
using RealScreen::screenPicture;

using TourTurns::letPaint;
using TourTurns::settled;

// Qt's composite controls whose inner widgets (a drop-down's line edit, a
// spin box's arrows, a tab bar's scroll buttons, a calendar's navigation)
// are parts of the one control, reached through it.
bool isComposite(const QWidget *widget)
{
    return qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
           || qobject_cast<const QTabBar *>(widget) || qobject_cast<const QCalendarWidget *>(widget)
           || qobject_cast<const QLineEdit *>(widget);
}

// Whether `widget` is a part of one of Qt's composite controls.
bool insideComposite(const QWidget *widget)
{
    for (const QWidget *up = widget->parentWidget(); up && !up->isWindow(); up = up->parentWidget())
        if (isComposite(up))
            return true;
    return false;
}

// A control of its own: something a click on it does by itself, not what
// the widget around it does.
bool isOwnControl(const QWidget *widget)
{
    if (insideComposite(widget))
        return false;
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLineEdit *>(widget)
           || qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget)
           || isComposite(widget) || qobject_cast<const QAbstractItemView *>(widget)
           || qobject_cast<const QSlider *>(widget);
}

bool isField(const QWidget *widget)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        return !line->isReadOnly() || line->property(FocusMark::controlProperty).toBool();
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(widget))
        return !text->isReadOnly();
    return qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QComboBox *>(widget);
}

// The text a field shows, for the typing check; null for one that is not
// written in.
QString writtenText(const QWidget *widget)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        return line->isReadOnly() ? QString() : line->text();
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return text->isReadOnly() ? QString() : text->toPlainText();
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(widget))
        return text->isReadOnly() ? QString() : text->toPlainText();
    if (const auto *combo = qobject_cast<const QComboBox *>(widget); combo && combo->isEditable())
        return combo->currentText();
    return {};
}

bool isWrittenIn(const QWidget *widget)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        return !line->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(widget))
        return !text->isReadOnly();
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->isEditable();
    return false;
}

// Floating controls stand above the page, apart from its order.
bool isFloating(const QWidget *widget)
{
    for (const QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const FloatingAddButton *>(w) || qobject_cast<const SpeedDial *>(w)
            || qobject_cast<const TopLayer *>(w))
            return true;
    return false;
}

// `widget`'s rectangle in `window` as laid out, every scrolling area around
// it at its start.
QRect layoutPlace(const QWidget *widget, const QWidget *window)
{
    QRect place(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget *up = widget->parentWidget(); up && up != window; up = up->parentWidget()) {
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(up))
            place.translate(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
    }
    return place;
}

// The part of `widget` (and `margin` around it) that the window shows: cut
// by every scrolling area's viewport around it and by the window.
QRect shownPart(const QWidget *widget, int margin)
{
    QRect part = globalRect(widget).adjusted(-margin, -margin, margin, margin);
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(up); area && area->viewport()->isAncestorOf(widget))
            part &= globalRect(area->viewport()).adjusted(-margin, -margin, margin, margin);
        if (up->isWindow()) {
            part &= globalRect(up);
            break;
        }
    }
    return part;
}

// Whether going from the stop at `a` to the one at `b` goes against the
// page: up without moving into a column to the right, or leftwards within
// one row. One of two places nested in the other has no order.
bool goesBack(const QWidget *from, const QWidget *to, const QRect &a, const QRect &b)
{
    if (from && to && (from->isAncestorOf(to) || to->isAncestorOf(from)))
        return false;
    const QRect common = a & b;
    if (common == a || common == b)
        return false;
    constexpr int slack = 2;
    if (b.bottom() <= a.top() + slack)
        return b.left() < a.right() - slack;
    const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    if (overlap * 2 >= std::min(a.height(), b.height()))
        return b.right() <= a.left() + slack;
    return false;
}

// The place `widget` is compared by against `other`: a page that scrolls
// holding one and not the other stands for all it holds (a pager below a
// list comes after every row of it, however long the list).
QRect placeAgainst(const QWidget *widget, const QWidget *other, const QRect &own, const QWidget *window)
{
    if (!widget || !other)
        return own;
    const QWidget *outer = nullptr;
    for (const QWidget *up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(up) && !up->isAncestorOf(other))
            outer = up;
    return outer ? layoutPlace(outer, window) : own;
}

} // namespace

KeyboardTour::KeyboardTour(QWidget *window) : m_window(window) {}

QString KeyboardTour::describe(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("(gone)");
    QString text;
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        text = button->text();
    else if (const auto *label = qobject_cast<const QLabel *>(widget))
        text = label->text();
    else if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        text = line->placeholderText().isEmpty() ? line->text() : line->placeholderText();
    if (text.isEmpty())
        text = widget->toolTip().isEmpty() ? widget->accessibleName() : widget->toolTip();
    if (text.isEmpty()) {
        // The first text inside it (a card's title).
        for (const QLabel *label : widget->findChildren<QLabel *>())
            if (label->isVisible() && !label->text().isEmpty()) {
                text = label->text();
                break;
            }
    }
    text = text.simplified();
    if (text.size() > 40)
        text = text.left(39) + QChar(0x2026);
    QString path;
    int levels = 0;
    for (const QWidget *up = widget->parentWidget(); up && !up->isWindow() && levels < 3; up = up->parentWidget()) {
        const bool named = !up->objectName().isEmpty() && !up->objectName().startsWith(QLatin1String("qt_"));
        // Unnamed parents by class, while the path has no name yet.
        if (named || path.isEmpty()) {
            path.prepend((named ? up->objectName() : QString::fromLatin1(up->metaObject()->className()))
                         + QLatin1Char('/'));
            ++levels;
        }
    }
    const QRect at = globalRect(widget);
    return QStringLiteral("%1%2%3 \"%4\" at %5,%6 %7x%8")
        .arg(path, QString::fromLatin1(widget->metaObject()->className()),
             widget->objectName().isEmpty() ? QString() : QLatin1Char('#') + widget->objectName(), text)
        .arg(at.x())
        .arg(at.y())
        .arg(at.width())
        .arg(at.height());
}

bool KeyboardTour::reactsToClick(const QWidget *widget)
{
    // A scrolling area's viewport is the area's: the area answers for it.
    if (const auto *area = qobject_cast<const QAbstractScrollArea *>(widget->parentWidget());
        area && area->viewport() == widget)
        return false;
    if (!widget->isEnabled() || widget->testAttribute(Qt::WA_TransparentForMouseEvents)
        || qobject_cast<const QScrollBar *>(widget) || widget->objectName() == u"focusMark")
        return false;
    if (qobject_cast<const QAbstractButton *>(widget) || isComposite(widget) || qobject_cast<const QSlider *>(widget))
        return true;
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        return !line->isReadOnly() || line->property(FocusMark::controlProperty).toBool();
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(widget))
        return !text->isReadOnly();
    if (const auto *header = qobject_cast<const QHeaderView *>(widget))
        return header->sectionsClickable();
    if (const auto *view = qobject_cast<const QAbstractItemView *>(widget))
        return view->model() && view->model()->rowCount(view->rootIndex()) > 0
               && (view->selectionMode() != QAbstractItemView::NoSelection
                   || view->viewport()->testAttribute(Qt::WA_SetCursor) || widget->testAttribute(Qt::WA_SetCursor));
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        if ((label->textInteractionFlags() & Qt::LinksAccessibleByMouse)
            && label->text().contains(QLatin1String("<a "), Qt::CaseInsensitive))
            return true;
    }
    return widget->testAttribute(Qt::WA_SetCursor) && widget->cursor().shape() == Qt::PointingHandCursor;
}

int KeyboardTour::indexOf(const QWidget *widget) const
{
    for (qsizetype i = 0; i < m_stops.size(); ++i)
        if (m_stops.at(i).widget == widget)
            return int(i);
    return -1;
}

void KeyboardTour::recordMark(Stop &stop)
{
    QWidget *widget = stop.widget;
    QRect area = shownPart(widget, 5);
    if (QWidget *ring = FocusMark::ring())
        area |= shownPart(ring, 1);
    if (area.isEmpty() || shownPart(widget, 0).isEmpty()) {
        stop.inView = false;
        return;
    }
    // A loaded machine may paint the ring (or take it away) a while after
    // the turns the walk waits for: a stop that looks the same is looked at
    // again, with longer waits, before it counts as showing nothing.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) {
            widget->setFocus(Qt::TabFocusReason);
            QTest::qWait(100 * attempt);
        }
        const QImage focused = settled(area);
        // (A list drawn anew while the screen settles takes its stops along.)
        if (!stop.widget)
            return;
        widget->clearFocus();
        letPaint();
        if (attempt > 0)
            QTest::qWait(100 * attempt);
        const QImage plain = settled(area);
        if (!stop.widget)
            return;
        stop.markPixels = differingPixels(focused, plain);
        if (stop.markPixels >= 12)
            break;
    }
    widget->setFocus(Qt::TabFocusReason);
    letPaint();
    lookAtRing(stop);
}

// The next stop after `widget` in its window's Tab chain, as Qt's Tab
// would find it, for a walk that has to go on past a stop keeping Tab.
static QWidget *nextStop(QWidget *widget)
{
    for (QWidget *next = widget->nextInFocusChain(); next && next != widget; next = next->nextInFocusChain())
        if (next->window() == widget->window() && (next->focusPolicy() & Qt::TabFocus) == Qt::TabFocus
            && !next->focusProxy() && next->isVisible() && next->isEnabled())
            return next;
    return nullptr;
}

bool KeyboardTour::walk(int limit)
{
    m_stops.clear();
    m_walkFaults.clear();
    m_ringFaults.clear();
    m_ringTrail.reset();
    QApplication::setCursorFlashTime(0);
    // A page builds its cards over several turns after its data came: the
    // walk starts once the window has held the same widgets for a moment.
    qsizetype count = -1;
    int quiet = 0;
    (void)QTest::qWaitFor([&] {
        const qsizetype now = m_window->findChildren<QWidget *>().size();
        quiet = now == count ? quiet + 1 : 0;
        count = now;
        QTest::qWait(50);
        return quiet >= 6;
    }, 10000);
    if (QApplication::activeWindow() != m_window) {
        m_window->activateWindow();
        if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == m_window; }, 3000)) {
            m_walkFaults << QStringLiteral("the window does not take the keyboard");
            return false;
        }
    }
    // Every stop is reached by Tab, the first one too.
    QWidget *from = QApplication::focusWidget();
    QTest::keyClick(from && from->window() == m_window ? from : m_window, Qt::Key_Tab);
    letPaint();
    // A stop may go while the walk waits for its paint (a list drawn
    // anew): the walk goes on from wherever the keyboard is then.
    QPointer<QWidget> now = QApplication::focusWidget();
    if (!now || now->window() != m_window) {
        m_walkFaults << QStringLiteral("Tab gives the keyboard to nothing in the window");
        return false;
    }
    int sameInARow = 0;
    for (int step = 0; step < limit * 3; ++step) {
        if (m_stops.isEmpty() || m_stops.last().widget != now) {
            if (const int seen = indexOf(now); seen >= 0) {
                // Round: the stops before the one seen again led into the
                // cycle without being part of it.
                m_stops.remove(0, seen);
                return true;
            }
            Stop stop;
            stop.widget = now;
            stop.name = describe(now);
            stop.place = layoutPlace(now, m_window);
            stop.floating = isFloating(now);
            m_stops << stop;
            recordMark(m_stops.last());
            if (m_stops.size() > limit) {
                m_walkFaults << QStringLiteral("more than %1 stops").arg(limit);
                return false;
            }
        }
        if (!now)
            now = QApplication::focusWidget();
        if (!now || now->window() != m_window) {
            m_walkFaults << QStringLiteral("the keyboard left the window while the walk looked at a stop (it is on %1, %2 stops in)")
                                .arg(describe(now), QString::number(m_stops.size()))
                         + (m_stops.isEmpty() ? QString() : QStringLiteral(", the last %1").arg(m_stops.last().name));
            return false;
        }
        QTest::keyClick(now, Qt::Key_Tab);
        letPaint();
        QWidget *next = QApplication::focusWidget();
        if (!next || next->window() != m_window) {
            m_walkFaults << QStringLiteral("Tab from %1 takes the keyboard out of the window (to %2)")
                                .arg(describe(now), next ? describe(next) : QStringLiteral("nothing"));
            return false;
        }
        if (next != now) {
            sameInARow = 0;
            now = next;
            continue;
        }
        // A list that moves its current cell on Tab leaves at its last one.
        const auto *view = qobject_cast<QAbstractItemView *>(now.data());
        if (view && view->tabKeyNavigation() && ++sameInARow < 200)
            continue;
        if (m_stops.size() == 1 && !view)
            return true;   // a window of one stop
        m_walkFaults << QStringLiteral("Tab stays on %1").arg(describe(now));
        next = nextStop(now.data());
        if (!next)
            return false;
        next->setFocus(Qt::TabFocusReason);
        letPaint();
        sameInARow = 0;
        now = next;
    }
    m_walkFaults << QStringLiteral("the cycle did not close");
    return false;
}

QStringList KeyboardTour::reachFaults() const
{
    QSet<const QWidget *> stops;
    QSet<const QWidget *> ringed;
    for (const Stop &stop : m_stops) {
        if (!stop.widget)
            continue;
        stops.insert(stop.widget);
        if (QWidget *around = FocusMark::ringAround(stop.widget))
            ringed.insert(around);
    }
    const auto covered = [&](const QWidget *widget) {
        if (stops.contains(widget) || ringed.contains(widget))
            return true;
        for (const QWidget *proxy = widget->focusProxy(); proxy; proxy = proxy->focusProxy())
            if (stops.contains(proxy))
                return true;
        // A text that labels a control (a click on it is one on the control).
        if (const auto *label = qobject_cast<const QLabel *>(widget); label && stops.contains(label->buddy()))
            return true;
        // A widget inside a stop (a label in a card, a drop-down's own line
        // edit) that is no control of its own.
        if (!isOwnControl(widget)) {
            for (const QWidget *up = widget->parentWidget(); up && up != m_window; up = up->parentWidget())
                if (stops.contains(up) || ringed.contains(up))
                    return true;
        }
        return false;
    };
    QStringList faults;
    for (QWidget *widget : m_window->findChildren<QWidget *>()) {
        if (widget->window() != m_window || !widget->isVisible() || !reactsToClick(widget) || covered(widget))
            continue;
        // A widget stacked under another page or scrolled out of every view
        // is still reached when Tab can get there: only what is shown counts.
        faults << describe(widget) + QStringLiteral(": reacts to a click, but Tab never reaches it");
    }
    return faults;
}

QStringList KeyboardTour::markFaults() const
{
    QStringList faults;
    for (const Stop &stop : m_stops) {
        if (!stop.inView)
            faults << stop.name + QStringLiteral(": Tab reaches it out of view");
        else if (stop.markPixels >= 0 && stop.markPixels < 12)
            faults << stop.name + QStringLiteral(": looks the same with the keyboard's focus and without it");
    }
    return faults;
}

QStringList KeyboardTour::orderFaults() const
{
    QList<const Stop *> page;
    for (const Stop &stop : m_stops)
        if (!stop.floating)
            page << &stop;
    QStringList backs;
    for (qsizetype i = 0; i < page.size() && page.size() > 2; ++i) {
        const Stop *a = page.at(i);
        const Stop *b = page.at((i + 1) % page.size());
        if (goesBack(a->widget, b->widget, placeAgainst(a->widget, b->widget, a->place, m_window),
                     placeAgainst(b->widget, a->widget, b->place, m_window)))
            backs << QStringLiteral("Tab goes from %1 back to %2").arg(a->name, b->name);
    }
    // Round once: from the page's end back to its start.
    return backs.size() > 1 ? backs : QStringList();
}

QWidget *KeyboardTour::firstField(bool writtenIn) const
{
    QList<const Stop *> page;
    for (const Stop &stop : m_stops)
        if (!stop.floating && stop.widget)
            page << &stop;
    if (page.isEmpty())
        return nullptr;
    // The page starts at its topmost stop (the leftmost of those at the
    // top), whatever the order after it.
    qsizetype start = 0;
    for (qsizetype i = 1; i < page.size(); ++i) {
        const QRect r = page.at(i)->place;
        const QRect best = page.at(start)->place;
        if (r.top() < best.top() || (r.top() == best.top() && r.left() < best.left()))
            start = i;
    }
    for (qsizetype k = 0; k < page.size(); ++k) {
        QWidget *widget = page.at((start + k) % page.size())->widget;
        if (writtenIn ? isWrittenIn(widget) : isField(widget))
            return widget;
    }
    return nullptr;
}

QString KeyboardTour::firstFieldFault(QWidget *window)
{
    QPointer<QWidget> focus = QApplication::focusWidget();
    if (!focus || focus->window() != window)
        return QStringLiteral("the keyboard is not in the window when it opens (it is on %1)")
            .arg(focus ? describe(focus) : QStringLiteral("nothing"));
    if (!isWrittenIn(focus))
        return {};
    // A letter typed at once lands in the field, after what it holds.
    const QString before = writtenText(focus);
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_1}) {
        QTest::keyClick(focus, key);
        letPaint();
        if (!focus)
            return QStringLiteral("the field went as a letter was typed in it");
        const QString after = writtenText(focus);
        if (after == before)
            continue;
        QTest::keyClick(focus, Qt::Key_Backspace);
        letPaint();
        const QString letter = key == Qt::Key_A ? QStringLiteral("a") : QStringLiteral("1");
        if (after != before + letter)
            return QStringLiteral("a letter typed in %1 gives \"%2\" instead of \"%3\" (its text selected, or the "
                                  "caret not at its end)")
                .arg(describe(focus), after, before + letter);
        return {};
    }
    return QStringLiteral("a letter typed at once does not land in %1").arg(describe(focus));
}

// How long a key may take to show what it does: a screen or dialog it
// opens loads first, which a loaded machine (two cores, the sanitizers)
// takes seconds for. A key that acts ends the wait at once.
constexpr int kActedWithinMs = 6000;

QStringList KeyboardTour::activationFaults(const std::function<void()> &undo, const std::function<bool()> &acted,
                                           int perKind)
{
    QStringList faults;
    QHash<QString, int> tried;
    // What a key opens is seen and closed by a timer that runs through the
    // whole phase: a dialog run by exec() holds the key's delivery until it
    // closes, and one shown late (after its data came) is still closed
    // before the next stop is tried, not left holding the keyboard.
    QSet<QWidget *> shown;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible())
            shown.insert(top);
    bool opened = false;
    QTimer closer;
    closer.setInterval(50);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || shown.contains(top))
                continue;
            opened = true;
            if (auto *dialog = qobject_cast<QDialog *>(top))
                dialog->reject();
            else
                top->hide();
        }
    });
    closer.start();
    for (const Stop &stop : std::as_const(m_stops)) {
        QPointer<QWidget> widget = stop.widget;
        if (!widget || !widget->isVisible() || (isOwnControl(widget) && !qobject_cast<QAbstractButton *>(widget))
            || qobject_cast<QAbstractScrollArea *>(widget) || insideComposite(widget))
            continue;
        // A card, row or tile: a stop with visible widgets of its own inside.
        bool holdsWidgets = false;
        for (const QWidget *child : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            holdsWidgets = holdsWidgets || (child->isVisible() && child->objectName() != u"focusMark");
        if (!holdsWidgets)
            continue;
        const QString kind = QString::fromLatin1(widget->metaObject()->className());
        if (tried.value(kind) >= perKind)
            continue;
        tried[kind] += 1;
        for (const auto &[key, keyName] : {std::pair{Qt::Key_Return, QStringLiteral("Enter")},
                                           std::pair{Qt::Key_Space, QStringLiteral("space")}}) {
            if (!widget)
                break;
            // The key goes to the stop once it holds the keyboard: a window
            // the key before covered takes the activation back a moment
            // after what covered it closed (the X server tells it late on a
            // loaded machine).
            widget->setFocus(Qt::TabFocusReason);
            const bool holds = QTest::qWaitFor([&] {
                if (!widget)
                    return true;
                if (QApplication::activeWindow() == m_window && QApplication::focusWidget() != widget)
                    widget->setFocus(Qt::TabFocusReason);
                return QApplication::focusWidget() == widget;
            }, TestWait::boundMs);
            if (!widget)
                break;
            if (!holds) {
                faults << QStringLiteral("the window does not hold the keyboard to try %1 on %2 (it is on %3)")
                              .arg(keyName, stop.name, describe(QApplication::focusWidget()));
                break;
            }
            // A message the key before left would hide a second one alike.
            for (QWidget *message : QApplication::allWidgets())
                if (message->inherits("SnackBar") && message->isVisible())
                    message->hide();
            letPaint();
            if (acted)
                acted();
            const QRect whole = globalRect(m_window);
            const QImage before = screenPicture(whole);
            opened = false;
            QTest::keyClick(widget, key);
            const bool did = opened || QTest::qWaitFor([&] {
                return opened || (acted && acted()) || differingPixels(screenPicture(whole), before) > 0;
            }, kActedWithinMs);
            // What opens a moment after the first change (a menu shown on
            // the next turns) is let come and closed, not left over the next
            // stop.
            QTest::qWait(150);
            if (!did)
                faults << QStringLiteral("%1 on %2 does nothing").arg(keyName, stop.name);
            letPaint();
            if (undo)
                undo();
            letPaint();
        }
    }
    return faults;
}

void TourTurns::letPaint()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(5);
    }
}

// The screen at `area` once two pictures in a row agree. The window's
// paint reaches the X server before the request for its picture, on the
// same connection: after the turns that paint, the first two mostly agree.
QImage TourTurns::settled(const QRect &area)
{
    QImage before = RealScreen::screenPicture(area);
    for (int i = 0; i < 60; ++i) {
        QImage now = RealScreen::screenPicture(area);
        if (now == before)
            return now;
        before = now;
        QTest::qWait(10);
    }
    return before;
}
