#include "widgets/behaviour/focus_return.h"

#include "widgets/behaviour/app_filter.h"
#include "widgets/behaviour/focus_keeper.h"
#include "widgets/behaviour/focus_mark.h"
#include "widgets/behaviour/modifier_key.h"
#include "widgets/behaviour/tab_chain.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

const char *const kRecord = "varenaRecordId";

std::function<bool(const QWidget *)> &stillDrawing()
{
    static std::function<bool(const QWidget *)> check;
    return check;
}

// A control the keyboard can be given: shown with `within` (or to be),
// enabled, taking the focus.
bool canTake(const QWidget *w, const QWidget *within)
{
    return w && w->focusPolicy() != Qt::NoFocus && (w == within || w->isVisibleTo(within)) && w->isEnabled();
}

// Whether the focus on `w` is a person's choice (a control Tab stops at),
// not a place it was parked at while something was drawn anew.
bool onControl(const QWidget *w)
{
    for (int depth = 0; w && w->focusProxy() && depth < 8; ++depth)
        w = w->focusProxy();
    return w && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// Whether the focus on `focus` waits for `list` to be drawn: it is
// nowhere, parked on no control, or on the list or a widget around it.
bool waitsIn(const QWidget *focus, const QWidget *list)
{
    return !focus || !onControl(focus) || focus == list || focus->isAncestorOf(list);
}

QList<QWidget *> shownStops(QWidget *within)
{
    QList<QWidget *> stops = TabChain::stops(within);
    stops.removeIf([within](const QWidget *w) { return !canTake(w, within); });
    return stops;
}

// The records of `kind` in `list` (the outermost marked widgets), in the
// order they are drawn.
QList<QWidget *> recordsIn(QWidget *list, const QString &kind)
{
    QList<QWidget *> records;
    if (!list)
        return records;
    for (QWidget *w : list->findChildren<QWidget *>()) {
        if (w->property(kRecord).isValid() && (kind.isEmpty() || w->objectName() == kind)
            && w->isVisibleTo(list))
            records.append(w);
    }
    std::stable_sort(records.begin(), records.end(), [list](QWidget *a, QWidget *b) {
        const QPoint pa = a->mapTo(list, QPoint(0, 0));
        const QPoint pb = b->mapTo(list, QPoint(0, 0));
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return records;
}

QWidget *recordWithId(QWidget *list, const QString &kind, const QVariant &id)
{
    for (QWidget *record : recordsIn(list, kind))
        if (record->property(kRecord) == id)
            return record;
    return nullptr;
}

// The control of `record` that stands where `place`'s stood in its own.
QWidget *partOf(QWidget *record, const FocusReturn::Place &place)
{
    const QList<QWidget *> stops = shownStops(record);
    if (!place.part.isEmpty())
        for (QWidget *stop : stops)
            if (stop->objectName() == place.part)
                return stop;
    if (place.partIndex >= 0 && place.partIndex < stops.size())
        return stops.at(place.partIndex);
    if (!stops.isEmpty())
        return stops.constFirst();
    return canTake(record, record) ? record : nullptr;
}

// How many times the person pressed a key (not a modifier alone) or a mouse
// button: a focus that moved while this stayed was moved by the program (a
// stack showing its page again hands the keyboard to the page's first
// control), not chosen.
class PersonInput : public QObject {
public:
    using QObject::QObject;
    static quint64 count()
    {
        const PersonInput *input = AppFilter::install<PersonInput>();
        return input ? input->m_count : 0;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (!isModifierKey(static_cast<QKeyEvent *>(event)->key()))
                ++m_count;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            ++m_count;
            break;
        default:
            break;
        }
        return false;
    }

private:
    quint64 m_count = 0;
};

// The reloads under way: a list marked with the place the focus left, put
// back once the list holds its records again.
class Reloads : public QObject {
public:
    using QObject::QObject;

    static Reloads *instance()
    {
        static QPointer<Reloads> one;
        if (!one && QCoreApplication::instance())
            one = new Reloads(QCoreApplication::instance());
        return one;
    }

    // `from` is the list the record lay in, inside the place's list (the
    // widgets between them may get the list drawn anew).
    void mark(const FocusReturn::Place &place, QWidget *from)
    {
        if (!place.list)
            return;
        drop(place.list);
        m_pending.append({place.list, place, false, {}, PersonInput::count()});
        for (QWidget *w = from; w && w != place.list && place.list->isAncestorOf(w); w = w->parentWidget())
            watch(m_pending.last(), w);
        watch(m_pending.last(), place.list);
    }

    // The mark of the list `place` lies in, or of its record.
    const FocusReturn::Place *pendingFor(const FocusReturn::Place &place) const
    {
        for (const Pending &p : m_pending) {
            if (!p.list)
                continue;
            if (place.list && (p.list == place.list || p.list->isAncestorOf(place.list)))
                return &p.place;
            if (place.id.isValid() && p.place.id == place.id && p.place.kind == place.kind)
                return &p.place;
        }
        return nullptr;
    }

    void settleNow(QWidget *list)
    {
        for (const Pending &p : std::as_const(m_pending))
            if (p.list && list && (p.list == list || p.list->isAncestorOf(list) || list->isAncestorOf(p.list))) {
                settle(p.list);
                return;
            }
    }

    // A control hidden while it had the focus, outside any record: when
    // another is shown in its place on the same turn (an answer's buttons
    // for "Mostrar Resposta"), that one takes the focus.
    void swap(const FocusReturn::Place &place)
    {
        QTimer::singleShot(0, this, [place] {
            QWidget *holder = place.list;
            if (!holder || !holder->isVisible() || holder->window()->focusWidget() != holder)
                return;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            const QList<QWidget *> stops = shownStops(holder);
            for (QWidget *stop : stops) {
                const QRect at(stop->mapTo(holder, QPoint(0, 0)), stop->size());
                if (at.intersects(place.rect)) {
                    stop->setFocus(Qt::OtherFocusReason);
                    return;
                }
            }
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::ChildAdded && type != QEvent::Show && type != QEvent::ShowToParent)
            return false;
        for (Pending &p : m_pending) {
            if (!p.watched.contains(watched))
                continue;
            // What is drawn inside it is followed too (rows added a few per
            // turn to a column made anew).
            if (type == QEvent::ChildAdded)
                if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
                    watch(p, child);
            if (!p.due) {
                p.due = true;
                // The list is drawn in one go: what it holds is there on
                // the next turn.
                QTimer::singleShot(0, this, [this, list = QPointer<QWidget>(p.list)] { settle(list); });
            }
        }
        return false;
    }

private:
    struct Pending {
        QPointer<QWidget> list;
        FocusReturn::Place place;
        bool due = false;
        QList<QPointer<QObject>> watched;
        quint64 input = 0;   // PersonInput::count() when marked
    };

    void watch(Pending &p, QWidget *widget)
    {
        p.watched.append(widget);
        widget->installEventFilter(this);
    }

    Pending *pendingOf(const QWidget *list)
    {
        for (Pending &p : m_pending)
            if (p.list && p.list == list)
                return &p;
        return nullptr;
    }

    void settle(QWidget *list)
    {
        Pending *p = list ? pendingOf(list) : nullptr;
        if (!p)
            return;
        p->due = false;
        QWidget *focus = list->window()->focusWidget();
        // The person put the focus on a control meanwhile: it stays there.
        // On a control in the list while the person did nothing, it was put
        // there with the list's new page, and goes to the record.
        const bool handed = focus && list->isAncestorOf(focus) && PersonInput::count() == p->input;
        if (!waitsIn(focus, list) && !handed) {
            drop(list);
            return;
        }
        // Nothing drawn yet (the ring of the load shows): later.
        if (!list->isVisible() || (recordsIn(list, p->place.kind).isEmpty() && shownStops(list).isEmpty()))
            return;
        // The record may come with a later piece of the list.
        if (!recordWithId(list, p->place.kind, p->place.id) && stillDrawing() && stillDrawing()(list))
            return;
        const FocusReturn::Place place = p->place;
        drop(list);
        if (QWidget *found = FocusReturn::find(place, list))
            FocusReturn::focusOn(found);
    }

    void drop(QWidget *list)
    {
        for (Pending &p : m_pending) {
            if (p.list != list && p.list)
                continue;
            for (const QPointer<QObject> &w : std::as_const(p.watched))
                if (w)
                    w->removeEventFilter(this);
        }
        m_pending.removeIf([list](const Pending &p) { return !p.list || p.list == list; });
    }

    QList<Pending> m_pending;
};

} // namespace

namespace FocusReturn {

void setRecord(QWidget *record, const QVariant &id)
{
    if (record)
        record->setProperty(kRecord, id);
}

QWidget *recordOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget())
        if (w->property(kRecord).isValid())
            return const_cast<QWidget *>(w);
    return nullptr;
}

Place placeOf(QWidget *control)
{
    Place place;
    place.control = control;
    if (!control)
        return place;
    QWidget *record = recordOf(control);
    QWidget *list = record ? record->parentWidget() : control->parentWidget();
    if (!list)
        return place;
    place.list = list;
    for (QWidget *w = list; w; w = w->isWindow() ? nullptr : w->parentWidget())
        place.around.append(w);
    place.rect = QRect(control->mapTo(list, QPoint(0, 0)), control->size());
    place.listIndex = int(shownStops(list).indexOf(control));
    place.part = control->objectName();
    if (!record)
        return place;
    place.kind = record->objectName();
    place.id = record->property(kRecord);
    place.partIndex = int(shownStops(record).indexOf(control));
    // A record inside another (a time slot in its weekday): that one is
    // where the focus goes when the record and its neighbours are gone.
    if (QWidget *outer = recordOf(list)) {
        place.outerKind = outer->objectName();
        place.outerId = outer->property(kRecord);
        place.outerIndex = int(shownStops(outer).indexOf(control));
    }
    const QList<QWidget *> records = recordsIn(list, place.kind);
    const qsizetype at = records.indexOf(record);
    if (at >= 0) {
        for (qsizetype i = at + 1; i < records.size(); ++i)
            place.neighbours.append(records.at(i)->property(kRecord));
        for (qsizetype i = at - 1; i >= 0; --i)
            place.neighbours.append(records.at(i)->property(kRecord));
    }
    return place;
}

namespace {

// Where the records of `place` are looked for: its list, else the nearest
// widget around it still there (the list was made anew), inside `within`.
QWidget *rootOf(const Place &place, const QWidget *within)
{
    for (const QPointer<QWidget> &w : place.around) {
        if (!w)
            continue;
        if (within && w != within && !within->isAncestorOf(w))
            return within->isVisible() && w->isAncestorOf(within) ? const_cast<QWidget *>(within) : nullptr;
        return w->isVisible() ? w.data() : nullptr;
    }
    return place.list && place.list->isVisible() ? place.list.data() : nullptr;
}

// The stop of `within` nearest to `rect` (in `from`'s frame).
QWidget *nearestStop(QWidget *within, QWidget *from, const QRect &rect, int index)
{
    const QList<QWidget *> stops = shownStops(within);
    if (stops.isEmpty())
        return nullptr;
    if (rect.isNull() || !from || (from != within && !from->isAncestorOf(within) && !within->isAncestorOf(from)))
        return stops.at(std::clamp(index, 0, int(stops.size()) - 1));
    const QPoint centre = rect.center();
    QWidget *best = nullptr;
    qint64 distance = 0;
    for (QWidget *stop : stops) {
        const QPoint at = stop->mapTo(from->window(), stop->rect().center()) - from->mapTo(from->window(), QPoint(0, 0));
        const qint64 d = qint64(at.x() - centre.x()) * (at.x() - centre.x()) + qint64(at.y() - centre.y()) * (at.y() - centre.y());
        if (!best || d < distance) {
            best = stop;
            distance = d;
        }
    }
    return best;
}

} // namespace

QWidget *find(const Place &place, const QWidget *within)
{
    if (canTake(place.control, place.control) && place.control->isVisible()
        && (!within || within->isAncestorOf(place.control)))
        return place.control;
    // A control outside any record is known by itself alone.
    QWidget *root = place.id.isValid() ? rootOf(place, within) : nullptr;
    if (!root)
        return nullptr;
    {
        if (QWidget *record = recordWithId(root, place.kind, place.id))
            if (QWidget *part = partOf(record, place))
                return part;
        for (const QVariant &id : place.neighbours)
            if (QWidget *record = recordWithId(root, place.kind, id))
                if (QWidget *part = partOf(record, place))
                    return part;
        if (place.outerId.isValid())
            if (QWidget *outer = recordWithId(root, place.outerKind, place.outerId)) {
                const QList<QWidget *> stops = shownStops(outer);
                if (!stops.isEmpty())
                    return stops.at(std::clamp(place.outerIndex, 0, int(stops.size()) - 1));
            }
    }
    // Neither the record nor a neighbour: the stop that took its place in
    // its list (a list made anew leaves no place to go by).
    if (root != place.list)
        return nullptr;
    return nearestStop(root, root, place.rect, place.listIndex);
}

QWidget *target(const Place &place, QWidget *within)
{
    if (QWidget *found = find(place, within))
        return found;
    QWidget *focus = within ? within->window()->focusWidget() : nullptr;
    // Its list is being drawn anew: the focus waits where it was parked, and
    // goes to the record once it is drawn.
    if (Reloads *reloads = Reloads::instance()) {
        if (const Place *pending = reloads->pendingFor(place)) {
            if (focus && waitsIn(focus, pending->list) && focus->isVisible())
                return focus;
            for (QWidget *w = pending->list; w; w = w->isWindow() ? nullptr : w->parentWidget())
                if (w->isVisible())
                    return w;
        }
    }
    // The record was drawn anew while what it opened was open: the list put
    // the focus on it then.
    if (focus && within && within->isAncestorOf(focus) && focus->isVisible() && focus->isEnabled()
        && onControl(focus))
        return focus;
    return FocusKeeper::firstControl(within);
}

bool giveBack(const Place &place, QWidget *within)
{
    QWidget *to = target(place, within);
    if (!to)
        to = within;
    if (to)
        focusOn(to);
    return to && to == find(place, within);
}

void focusOn(QWidget *control)
{
    control->setFocus(Qt::OtherFocusReason);
    // With the ring (the keyboard led there), where the person sees it: a
    // page scrolled on meanwhile (Tab went through it to a floating card)
    // keeps the control out of view otherwise.
    if (control->hasFocus() && FocusMark::isShown(control))
        FocusMark::bringIntoView(control);
}

void markReload(QWidget *list)
{
    if (!list)
        return;
    QWidget *focus = list->window()->focusWidget();
    if (!focus || !list->isAncestorOf(focus) || !recordOf(focus))
        return;
    Place place = placeOf(focus);
    QWidget *from = place.list;
    place.list = list;
    if (Reloads *reloads = Reloads::instance())
        reloads->mark(place, from);
}

void drawn(QWidget *list)
{
    if (Reloads *reloads = Reloads::instance())
        reloads->settleNow(list);
}

void leaving(QWidget *focused, QWidget *holder)
{
    if (!focused)
        return;
    Place place = placeOf(focused);
    if (!place.list)
        return;
    // The list may go with the part that leaves: its records are looked for
    // where the focus waits, which stays.
    QWidget *from = place.list;
    if (holder && holder->isAncestorOf(place.list) && (!place.id.isValid() || recordOf(holder) == nullptr)) {
        place.rect.translate(place.list->mapTo(holder, QPoint(0, 0)));
        place.list = holder;
    }
    Reloads *reloads = Reloads::instance();
    if (!reloads)
        return;
    if (place.id.isValid())
        reloads->mark(place, from);
    else
        reloads->swap(place);
}

void setStillDrawing(std::function<bool(const QWidget *)> check) { stillDrawing() = std::move(check); }

} // namespace FocusReturn
