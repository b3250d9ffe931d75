#include "widgets/behaviour/tab_chain.h"

#include "widgets/behaviour/app_filter.h"
#include "widgets/behaviour/focus_return.h"
#include "widgets/behaviour/page_with_stops.h"
#include "widgets/behaviour/tab_stop.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QChildEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

// The dynamic property of a page whose Tab bit this rule took off.
const char *const kPassed = "varenaPassedByTab";

// A widget made of parts that hands the focus to one of them (a field and
// its box, a tab widget and its bar): Tab stops at it as one, and Qt keeps
// its parts together behind it in the order.
QWidget *partTakingFocus(const QWidget *w)
{
    QWidget *part = w->focusProxy();
    if (!part || !w->isAncestorOf(part))
        return nullptr;
    for (int depth = 0; part->focusProxy() && depth < 8; ++depth)
        part = part->focusProxy();
    return part;
}

// What Tab stops at: a control, or a widget made of parts whose focus goes
// to a control.
bool isStop(const QWidget *w)
{
    if (const QWidget *part = partTakingFocus(w))
        return (part->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
    return isTabStop(w);
}

// Popups go round their own entries; Qt's own dialogs (the file and colour
// dialogs) are laid out by their own forms, whose order they set.
bool keepsOwnOrder(const QWidget *window)
{
    if (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
        return true;
    for (const QMetaObject *meta = window->metaObject(); meta; meta = meta->superClass()) {
        const char *name = meta->className();
        if (qstrcmp(name, "QDialog") == 0 || qstrcmp(name, "QWidget") == 0 || qstrcmp(name, "QMainWindow") == 0)
            return false;
        // The first class that is Qt's own and more than a plain window.
        if (name[0] == 'Q')
            return true;
        break;
    }
    return false;
}

// Whether `w` has been given a place (by its layout or by hand).
bool placed(const QWidget *w) { return w->testAttribute(Qt::WA_Moved) || w->testAttribute(Qt::WA_Resized); }

// Whether `w` is a stop or holds one that is shown.
bool holdsStop(const QWidget *w)
{
    if (w->isHidden())
        return false;
    if (isStop(w))
        return true;
    const QList<QWidget *> inside = w->findChildren<QWidget *>();
    return std::any_of(inside.begin(), inside.end(),
                       [w](const QWidget *c) { return !c->isWindow() && isStop(c) && c->isVisibleTo(w); });
}

// The first of `widgets` that is or holds a stop, placed by its layout.
const QWidget *firstHolding(const QList<QWidget *> &widgets)
{
    for (const QWidget *w : widgets)
        if (holdsStop(w))
            return placed(w) ? w : nullptr;
    return nullptr;
}

// Whether `w`, of the same parent as `below`, is drawn on a line above it:
// it ends above `below`'s middle (two controls side by side on one line,
// one a little taller, are not).
bool drawnAbove(const QWidget *w, const QWidget *below)
{
    return placed(w) && w->parentWidget() == below->parentWidget()
           && w->geometry().bottom() < below->geometry().center().y();
}

// The widgets a layout manages, in the order it draws them; nested layouts
// in their place.
void layoutWidgets(QLayout *layout, QList<QWidget *> &out)
{
    QList<int> order;
    for (int i = 0; i < layout->count(); ++i)
        order.append(i);
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        const auto cell = [grid](int index) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            return std::pair(row, column);
        };
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return cell(a) < cell(b); });
    } else if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        const auto cell = [form](int index) {
            int row = 0;
            QFormLayout::ItemRole role = QFormLayout::LabelRole;
            form->getItemPosition(index, &row, &role);
            return std::pair(row, int(role));
        };
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return cell(a) < cell(b); });
    } else if (auto *box = qobject_cast<QBoxLayout *>(layout)) {
        if (box->direction() == QBoxLayout::RightToLeft || box->direction() == QBoxLayout::BottomToTop)
            std::reverse(order.begin(), order.end());
    }
    QList<QList<QWidget *>> items;
    for (int index : std::as_const(order)) {
        QLayoutItem *item = layout->itemAt(index);
        if (!item)
            continue;
        QList<QWidget *> widgets;
        if (QWidget *widget = item->widget())
            widgets.append(widget);
        else if (QLayout *inner = item->layout())
            layoutWidgets(inner, widgets);
        if (!widgets.isEmpty())
            items.append(widgets);
    }
    const auto *box = qobject_cast<QBoxLayout *>(layout);
    const bool row = box && (box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft);
    for (qsizetype i = 0; i < items.size(); ++i) {
        // In a row, what a later item draws above the first control of an
        // earlier one (a card's buttons on its title's line, a column of
        // fields beside them) is read before that control.
        if (row && i + 1 < items.size()) {
            const QWidget *first = firstHolding(items.at(i));
            for (qsizetype j = i + 1; first && j < items.size(); ++j) {
                QList<QWidget *> &later = items[j];
                while (!later.isEmpty() && (later.first()->isHidden() || drawnAbove(later.first(), first)))
                    out.append(later.takeFirst());
            }
        }
        out += items.at(i);
    }
}

// Whether `floating`, a widget placed by hand, is drawn before `item` of
// the layout in reading order: above it, or beside it on its left. A layer
// that covers the whole item comes after it, and so does a widget laid over
// it below its top (an entry's details over its list; a header laid over a
// page's top still comes first).
bool readsBefore(const QWidget *floating, const QWidget *item)
{
    if (!placed(floating) || !placed(item))
        return false;
    const QRect f = floating->geometry();
    const QRect i = item->geometry();
    if (f.contains(i) || (i.contains(f.topLeft()) && f.top() > i.top()))
        return false;
    if (f.bottom() < i.top())
        return true;
    const bool sameBand = f.top() <= i.bottom() && i.top() <= f.bottom();
    return sameBand && f.left() <= i.left();
}

// The children of `w` in the order they are drawn.
QList<QWidget *> drawnChildren(QWidget *w)
{
    if (w->children().isEmpty())
        return {};
    QList<QWidget *> laidOut;
    if (QLayout *layout = w->layout())
        layoutWidgets(layout, laidOut);
    const QSet<QWidget *> inLayout(laidOut.cbegin(), laidOut.cend());
    QList<QWidget *> floating;
    for (QObject *child : w->children()) {
        if (!child->isWidgetType())
            continue;
        auto *widget = static_cast<QWidget *>(child);
        if (!widget->isWindow() && !inLayout.contains(widget))
            floating.append(widget);
    }
    if (floating.isEmpty())
        return laidOut;
    // Widgets placed by hand, without a layout to follow: top to bottom,
    // left to right.
    std::stable_sort(floating.begin(), floating.end(), [](const QWidget *a, const QWidget *b) {
        if (placed(a) != placed(b))
            return placed(a);
        if (!placed(a))
            return false;
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    // Each floating widget before the first item it reads before, whatever
    // the others do (a layer over the whole of `w`, the focus ring around a
    // control, reads before none: it holds back no bin in a corner).
    QList<QList<QWidget *>> before(laidOut.size() + 1);
    for (QWidget *f : std::as_const(floating)) {
        qsizetype at = 0;
        while (at < laidOut.size() && !readsBefore(f, laidOut.at(at)))
            ++at;
        before[at].append(f);
    }
    QList<QWidget *> out;
    out.reserve(laidOut.size() + floating.size());
    for (qsizetype i = 0; i < laidOut.size(); ++i) {
        out += before.at(i);
        out.append(laidOut.at(i));
    }
    out += before.last();
    return out;
}

// Every widget of `w`'s tree that its window shows (or will show), in the
// order they are drawn, `w` first; with `withHidden`, a hidden one too, at
// its place (without what it holds).
void drawnOrder(QWidget *w, QList<QWidget *> &out, bool withHidden = false)
{
    // A widget made of parts orders them itself.
    if (partTakingFocus(w)) {
        out.append(w);
        return;
    }
    // A list's rows lie below the controls drawn in it (its header's, the
    // fields of a filter row over its first rows): it is reached after them.
    const bool rowsLast = qobject_cast<QAbstractItemView *>(w);
    if (!rowsLast)
        out.append(w);
    for (QWidget *child : drawnChildren(w)) {
        if (!child->isHidden())
            drawnOrder(child, out, withHidden);
        else if (withHidden)
            out.append(child);
    }
    if (rowsLast)
        out.append(w);
}

// Where the focus was parked last: the widget it left and the one holding
// it since.
struct Parked {
    QPointer<QWidget> from;
    QPointer<QWidget> on;
};

Parked &parked()
{
    static Parked place;
    return place;
}

// A page with more than it shows: its arrow keys scroll it.
bool scrolls(const QScrollArea *area)
{
    return area->verticalScrollBar()->maximum() > area->verticalScrollBar()->minimum()
           || area->horizontalScrollBar()->maximum() > area->horizontalScrollBar()->minimum();
}

// Takes the Tab bit off a page that holds stops or has nothing to scroll
// (a short list, an empty one: the keys would do nothing there, and its
// ring would go round the whole area), gives it back to one that no longer
// does. A page whose policy had no Tab bit is left as it is.
void passOrStop(QScrollArea *area)
{
    const bool passed = area->property(kPassed).toBool();
    if (!passed && !(area->focusPolicy() & Qt::TabFocus))
        return;
    const bool pass = holdsStops(area) || !scrolls(area);
    if (pass == passed)
        return;
    area->setProperty(kPassed, pass);
    area->setFocusPolicy(pass ? Qt::FocusPolicy(area->focusPolicy() & ~Qt::TabFocus)
                              : Qt::FocusPolicy(area->focusPolicy() | Qt::TabFocus));
}

class OrderKeeper : public QObject {
public:
    using QObject::QObject;

    // Brings the pages of `window` up to date with their content.
    void settlePages(QWidget *window)
    {
        for (auto it = m_pages.begin(); it != m_pages.end();) {
            QScrollArea *area = it.value();
            if (!area) {
                m_changed.remove(it.key());
                it = m_pages.erase(it);
                continue;
            }
            if (area->window() == window) {
                passOrStop(area);
                m_changed.remove(area);
            }
            ++it;
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::KeyPress:
            return onKey(widget, static_cast<QKeyEvent *>(event));
        case QEvent::Polish:
            if (auto *area = qobject_cast<QScrollArea *>(widget); area && !m_pages.value(area)) {
                m_pages.insert(area, area);
                passOrStop(area);
            }
            break;
        case QEvent::Show:
            if (widget->isWindow() && !event->spontaneous()) {
                settlePages(widget);
                TabChain::sync(widget);
            }
            break;
        case QEvent::Hide:
            // (Not while its window closes: that gives the keyboard back
            // its own way.)
            if (!widget->isWindow() && !event->spontaneous() && widget->window()->isVisible())
                keepPlace(widget);
            break;
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
            if (static_cast<QChildEvent *>(event)->child()->isWidgetType())
                changed(widget);
            break;
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::EnabledChange:
            if (!m_pages.isEmpty())
                changed(widget);
            break;
        default:
            break;
        }
        return false;
    }

private:
    // `widget` changed: the pages around it are brought up to date on the
    // next turn (and at once when Tab is pressed before).
    void changed(QWidget *widget)
    {
        bool any = false;
        for (QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget()) {
            if (auto *area = qobject_cast<QScrollArea *>(w); area && m_pages.value(area)) {
                m_changed.insert(area, area);
                any = true;
            }
        }
        if (any && !m_due) {
            m_due = true;
            QTimer::singleShot(0, this, [this] { settle(); });
        }
    }

    void settle()
    {
        m_due = false;
        const auto pages = std::exchange(m_changed, {});
        for (const QPointer<QScrollArea> &area : pages) {
            if (area)
                passOrStop(area);
        }
    }

    // `leaving` is being hidden: a focus inside it stays at its place, on the
    // nearest ancestor still shown. Qt sends the hide first and only then
    // hands the focus on along its order (scrolling every page around to
    // the control it reaches), which it no longer does once the focus left.
    static void keepPlace(QWidget *leaving)
    {
        if (QWidget *parent = leaving->parentWidget())
            TabChain::park(leaving, parent);
    }

    bool onKey(QWidget *receiver, const QKeyEvent *key)
    {
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        if (!forward && key->key() != Qt::Key_Backtab && key->key() != Qt::Key_Tab)
            return false;
        QWidget *window = receiver->window();
        if (keepsOwnOrder(window))
            return false;
        settlePages(window);
        TabChain::sync(window);
        // A focus that no stop holds: Tab goes on from its place.
        QWidget *focus = QApplication::focusWidget();
        if (!focus || focus != receiver || focus->window() != window || isTabStop(focus)
            || focus->testAttribute(Qt::WA_InputMethodEnabled))
            return false;
        // Parked: from the place of what it left, when that is still there.
        QWidget *from = parked().on == focus && parked().from ? parked().from.data() : focus;
        QList<QWidget *> drawn;
        drawnOrder(window, drawn, from != focus);
        qsizetype at = drawn.indexOf(from);
        if (at < 0)
            at = drawn.indexOf(focus);
        if (at < 0)
            return false;
        const qsizetype n = drawn.size();
        for (qsizetype step = 1; step < n; ++step) {
            QWidget *w = drawn.at(((forward ? at + step : at - step) % n + n) % n);
            if (isStop(w) && w->isEnabled() && w->isVisible()) {
                w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
        }
        return false;
    }

    // Keyed by address, the pointer telling whether it is still there.
    QHash<QScrollArea *, QPointer<QScrollArea>> m_pages;
    QHash<QScrollArea *, QPointer<QScrollArea>> m_changed;
    bool m_due = false;
};

} // namespace

namespace TabChain {

void install() { AppFilter::install<OrderKeeper>(); }

QList<QWidget *> stops(QWidget *within)
{
    QList<QWidget *> drawn;
    if (!within)
        return drawn;
    drawnOrder(within, drawn);
    drawn.removeIf([](const QWidget *w) { return !isStop(w); });
    return drawn;
}

bool park(QWidget *leaving, QWidget *holder)
{
    if (!leaving || !holder)
        return false;
    QWidget *focused = leaving->window()->focusWidget();
    if (!focused || (focused != leaving && !leaving->isAncestorOf(focused)))
        return false;
    QWidget *place = holder;
    while (place && (place == leaving || leaving->isAncestorOf(place) || !place->isVisible() || !place->isEnabled())
           && !place->isWindow())
        place = place->parentWidget();
    if (!place || place == leaving || leaving->isAncestorOf(place))
        return false;
    // A record's control: its list puts the focus back on the record once
    // drawn anew.
    FocusReturn::leaving(focused, place);
    // setFocus moves the focus without asking any scroll area to follow it.
    place->setFocus(Qt::OtherFocusReason);
    parked() = {leaving, place};
    return true;
}

// Qt moves nothing in its chain that takes no focus itself, and Tab
// reaches a widget made of parts (a field's frame handing the focus to its
// line edit) at the frame's own place in the chain. Such a widget is lent
// its part's policy while it is moved, so that Qt moves it with its parts,
// and its own is given back after.
static void setTabOrderOf(QWidget *first, QWidget *second)
{
    // Each lent widget and the parts its policy passes on to, with the
    // policies they had.
    QList<std::pair<QWidget *, Qt::FocusPolicy>> kept;
    for (QWidget *w : {first, second}) {
        QWidget *part = partTakingFocus(w);
        if (!part || w->focusPolicy() != Qt::NoFocus)
            continue;
        for (QWidget *p = w; p; p = p->focusProxy()) {
            kept.append({p, p->focusPolicy()});
            if (p == part)
                break;
        }
        // (Setting a policy passes it on to the focus proxy.)
        w->setFocusPolicy(part->focusPolicy());
    }
    QWidget::setTabOrder(first, second);
    for (const auto &[widget, policy] : std::as_const(kept))
        widget->setFocusPolicy(policy);
}

void sync(QWidget *window)
{
    if (!window || keepsOwnOrder(window))
        return;
    const QList<QWidget *> order = stops(window);
    if (order.size() < 2)
        return;
    // Left alone when Qt's order already agrees.
    const QSet<QWidget *> members(order.cbegin(), order.cend());
    QList<QWidget *> current;
    current.reserve(order.size());
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (members.contains(w))
            current.append(w);
    }
    if (current == order)
        return;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrderOf(order.at(i - 1), order.at(i));
}

} // namespace TabChain
