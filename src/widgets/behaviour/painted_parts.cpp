/*
 * Moves a keyboard place, a row and a part in it, through what an item view paints, asking the
 * Source callbacks which parts exist, where they lie and what a press does. Events of the view and
 * its viewport enter through eventFilter(); an arrow, Home or End key becomes a target place that
 * moveTo() stores, reveals and repaints. Model signals lead to refresh(), which finds the place
 * again among the changed rows. m_currentId and m_neighbours describe m_current, so keepRecord()
 * has to follow a change of it.
 */
#include "widgets/behaviour/painted_parts.h"

#include "widgets/behaviour/activation_keys.h"
#include "widgets/behaviour/focus_mark.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// The dynamic property that carries the PaintedParts on its view, so of() finds it from the bare
// widget a delegate is given.
const char *const kKeys = "varenaPaintedParts";
// Room kept between a part brought into view and the edge.
constexpr int kMargin = 8;

// Scrolls `bar` (in pixels) so that [from, to] shows in [0, size): the
// start first where it does not fit.
void bringWithin(QScrollBar *bar, int from, int to, int size)
{
    if (!bar || bar->maximum() <= bar->minimum())
        return;
    // With size 200, a part from 180 to 220 gives 220 - 192 = 28, and the view scrolls by 28. A
    // part from 180 to 400 gives 208 at first, which would put its start at -28.
    int delta = 0;
    if (to > size - kMargin)
        delta = to - (size - kMargin);
    // Checked last so that the start wins over the end: in the second case delta becomes 180 - 8 =
    // 172 and the part starts at 8.
    if (from - delta < kMargin)
        delta = from - kMargin;
    if (delta != 0)
        bar->setValue(bar->value() + delta);
}

} // namespace

PaintedParts::PaintedParts(QAbstractItemView *view, Source source)
    : QObject(view), m_view(view), m_source(std::move(source))
{
    // Stored as a plain QObject pointer, the type of() reads back before it casts.
    view->setProperty(kKeys, QVariant::fromValue<QObject *>(this));
    FocusMark::setPaintedByControl(view);
    // Tab leaves the view; the view scrolls only to what the keys reach.
    if (auto *table = qobject_cast<QTableView *>(view))
        table->setTabKeyNavigation(false);
    view->setAutoScroll(false);
    // Both filters are needed: keys and focus changes come to the view, mouse presses to its
    // viewport.
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    // Only the model present now is connected; without one, rows that come later would not reach
    // refresh().
    if (QAbstractItemModel *model = view->model()) {
        connect(model, &QAbstractItemModel::modelReset, this, &PaintedParts::refresh);
        connect(model, &QAbstractItemModel::layoutChanged, this, &PaintedParts::refresh);
        connect(model, &QAbstractItemModel::rowsInserted, this, &PaintedParts::refresh);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &PaintedParts::refresh);
        connect(model, &QAbstractItemModel::dataChanged, this, &PaintedParts::refresh);
    }
    // Sets the focus policy from the start. No part is current yet: the first focus, key or click
    // chooses one.
    refresh();
}

PaintedParts *PaintedParts::attach(QAbstractItemView *view, Source source)
{
    return new PaintedParts(view, std::move(source));
}

// A view without the property yields an empty variant, hence a null pointer, which the cast passes
// on as null.
PaintedParts *PaintedParts::of(const QWidget *view)
{
    return view ? qobject_cast<PaintedParts *>(view->property(kKeys).value<QObject *>()) : nullptr;
}

bool PaintedParts::isMarked(const QWidget *view, int row, int part)
{
    const PaintedParts *keys = of(view);
    return keys && keys->m_current && *keys->m_current == Place{row, part} && FocusMark::isShown(view);
}

std::optional<PaintedParts::Place> PaintedParts::current() const { return m_current; }

int PaintedParts::rowCount() const
{
    return m_view && m_view->model() ? m_view->model()->rowCount(m_view->rootIndex()) : 0;
}

// The source is asked only about rows that exist. A row left over from before a removal has no
// parts, so holds() is false for it.
QList<int> PaintedParts::partsOf(int row) const
{
    return row >= 0 && row < rowCount() ? m_source.parts(row) : QList<int>();
}

bool PaintedParts::holds(const Place &place) const { return partsOf(place.row).contains(place.part); }

// Rows below win even when one above is closer: with parts only in rows 1 and 4, a search from row
// 2 ends at 4. The same part number is kept where the row has it, else the row's first part is
// taken.
std::optional<PaintedParts::Place> PaintedParts::nearest(Place place) const
{
    const int rows = rowCount();
    if (rows == 0)
        return std::nullopt;
    // The row may lie past the end after a removal: 9 among 5 rows becomes 4. The clamp needs at
    // least one row, so the empty view has returned above.
    place.row = std::clamp(place.row, 0, rows - 1);
    const auto inRow = [this, &place](int row) -> std::optional<Place> {
        const QList<int> parts = partsOf(row);
        if (parts.isEmpty())
            return std::nullopt;
        if (parts.contains(place.part))
            return Place{row, place.part};
        return Place{row, parts.first()};
    };
    for (int row = place.row; row < rows; ++row) {
        if (const auto found = inRow(row))
            return found;
    }
    for (int row = place.row - 1; row >= 0; --row) {
        if (const auto found = inRow(row))
            return found;
    }
    return std::nullopt;
}

// Part -1 stands for no part; as long as no row lists it, the search falls to the first part of
// the first row that has one.
std::optional<PaintedParts::Place> PaintedParts::first() const { return nearest({0, -1}); }

std::optional<PaintedParts::Place> PaintedParts::last() const
{
    for (int row = rowCount() - 1; row >= 0; --row) {
        const QList<int> parts = partsOf(row);
        if (!parts.isEmpty())
            return Place{row, parts.last()};
    }
    return std::nullopt;
}

// Returns nothing when no row in that direction has a part, and onKey() then leaves the place as
// it is.
std::optional<PaintedParts::Place> PaintedParts::vertical(int step) const
{
    if (!m_current)
        return first();
    const int rows = rowCount();
    for (int row = m_current->row + step; row >= 0 && row < rows; row += step) {
        const QList<int> parts = partsOf(row);
        if (parts.isEmpty())
            continue;
        if (parts.contains(m_current->part))
            return Place{row, m_current->part};
        // The part straight above or below the one left.
        const int x = m_source.rect(m_current->row, m_current->part).center().x();
        int best = parts.first();
        // Centres are compared: leaving a part at x 100 with parts at 40, 90 and 130 gives
        // distances 60, 10 and 30, so the one at 90 is taken. On a tie the earlier part stays, as
        // only a smaller distance replaces it.
        int distance = INT_MAX;
        for (int part : parts) {
            const int d = std::abs(m_source.rect(row, part).center().x() - x);
            if (d < distance) {
                distance = d;
                best = part;
            }
        }
        return Place{row, best};
    }
    return std::nullopt;
}

std::optional<PaintedParts::Place> PaintedParts::horizontal(int step) const
{
    if (!m_current)
        return first();
    const QList<int> parts = partsOf(m_current->row);
    // A current part no longer in its row has index -1: a step right then lands on the first part,
    // a step left finds nothing.
    const int at = int(parts.indexOf(m_current->part)) + step;
    if (at < 0 || at >= parts.size())
        return std::nullopt;
    return Place{m_current->row, parts.at(at)};
}

// The record is followed before the place is checked, because the old row number may by now belong
// to another record that has parts too.
void PaintedParts::refresh()
{
    // The rows drawn anew: the keyboard stays with its record.
    if (const std::optional<Place> kept = placeOfRecord(); kept && kept != m_current) {
        m_current = kept;
        // Without the focus the place moves silently, so a change in the background does not
        // scroll the view.
        if (m_view->hasFocus())
            reveal(*m_current);
    }
    // Reached by sources without ids, and by a record that kept its row but lost the part.
    if (m_current && !holds(*m_current))
        m_current = nearest(*m_current);
    // Needed even when the place did not change, since the rows around it may have.
    keepRecord();
    // A view with nothing to press is no stop (one holding the focus keeps
    // it parked).
    const bool any = first().has_value();
    m_view->setFocusPolicy(any ? Qt::StrongFocus : Qt::NoFocus);
    m_view->viewport()->update();
}

void PaintedParts::setCurrent(int row, int part)
{
    if (!holds({row, part}))
        return;
    moveTo({row, part}, true);
}

// Gives -1 for a source without ids, an invalid id or one not found; of rows sharing an id the
// first is taken.
int PaintedParts::rowWithId(const QVariant &id) const
{
    if (!m_source.id || !id.isValid())
        return -1;
    const int rows = rowCount();
    for (int row = 0; row < rows; ++row)
        if (m_source.id(row) == id)
            return row;
    return -1;
}

// Taken while the record is still there, because once it is removed the model cannot tell what
// stood beside it. For row 2 of 5 the neighbours are the ids of rows 3, 4, 1 and 0.
void PaintedParts::keepRecord()
{
    m_currentId = {};
    m_neighbours.clear();
    if (!m_source.id || !m_current)
        return;
    m_currentId = m_source.id(m_current->row);
    const int rows = rowCount();
    for (int row = m_current->row + 1; row < rows; ++row)
        m_neighbours.append(m_source.id(row));
    for (int row = m_current->row - 1; row >= 0; --row)
        m_neighbours.append(m_source.id(row));
}

std::optional<PaintedParts::Place> PaintedParts::placeOfRecord() const
{
    if (!m_source.id || !m_current || !m_currentId.isValid())
        return std::nullopt;
    // The record has not moved, so no search is needed. Its row may still have lost the part,
    // which refresh() settles through nearest().
    if (m_current->row < rowCount() && m_source.id(m_current->row) == m_currentId)
        return m_current;
    // The record itself comes before its neighbours. In rows A, B, C, D with B current the order
    // is B, C, D, A: when B is deleted the keyboard goes to C, or to D if C has no part.
    QList<QVariant> ids{m_currentId};
    ids.append(m_neighbours);
    for (const QVariant &id : std::as_const(ids)) {
        const int row = rowWithId(id);
        if (row < 0)
            continue;
        const QList<int> parts = partsOf(row);
        if (parts.isEmpty())
            continue;
        return Place{row, parts.contains(m_current->part) ? m_current->part : parts.first()};
    }
    return std::nullopt;
}

// Keys, clicks and setCurrent() change the place here. A click passes false for `show`: scrolling
// would move the part away from under the pointer.
void PaintedParts::moveTo(const Place &place, bool show)
{
    m_current = place;
    keepRecord();
    if (show)
        reveal(place);
    m_view->viewport()->update();
}

// Works from the inside out, first the view's own scroll bars, then each page around it.
// Source::rect answers in viewport coordinates, which scrolling shifts, so the rectangle is asked
// for again after a step that may scroll.
void PaintedParts::reveal(const Place &place)
{
    QRect rect = m_source.rect(place.row, place.part);
    if (rect.isEmpty())
        return;
    // In the view: scrolled by pixels, or row by row.
    if (m_view->verticalScrollMode() == QAbstractItemView::ScrollPerPixel)
        bringWithin(m_view->verticalScrollBar(), rect.top(), rect.bottom(), m_view->viewport()->height());
    else
        m_view->scrollTo(m_view->model()->index(place.row, 0, m_view->rootIndex()));
    if (m_view->horizontalScrollMode() == QAbstractItemView::ScrollPerPixel)
        bringWithin(m_view->horizontalScrollBar(), rect.left(), rect.right(), m_view->viewport()->width());
    // Clear of a button floating over the view (a floating add button).
    if (m_view->verticalScrollMode() == QAbstractItemView::ScrollPerPixel)
        FocusMark::clearOfFloating(m_view, m_view->viewport(), m_source.rect(place.row, place.part));
    // In every page that scrolls around it, clear of what floats over it.
    for (QWidget *w = m_view->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(w);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(m_view))
            continue;
        rect = m_source.rect(place.row, place.part);
        const QPoint centre = m_view->viewport()->mapTo(area->widget(), rect.center());
        // Takes a centre and a margin on each side, so half the part is added to the room: a part
        // of 40 by 24 asks for 28 and 20.
        area->ensureVisible(centre.x(), centre.y(), rect.width() / 2 + kMargin, rect.height() / 2 + kMargin);
        FocusMark::clearOfFloating(area, m_view->viewport(), m_source.rect(place.row, place.part));
    }
}

// True means the key is used up and the view does not see it; false hands it on to the view. The
// keypad flag is ignored, so the keypad's Enter counts as a plain one.
bool PaintedParts::onKey(int key, Qt::KeyboardModifiers modifiers)
{
    if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    std::optional<Place> to;
    switch (key) {
    case Qt::Key_Up:
        to = vertical(-1);
        break;
    case Qt::Key_Down:
        to = vertical(+1);
        break;
    case Qt::Key_Left:
        to = horizontal(-1);
        break;
    case Qt::Key_Right:
        to = horizontal(+1);
        break;
    case Qt::Key_Home:
        to = first();
        break;
    case Qt::Key_End:
        to = last();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // The part may have gone since it became current. The key is used up even then, so it does
        // not reach the view.
        if (m_current && holds(*m_current)) {
            // A press may change the model, and refresh() then m_current, so the place is copied
            // first.
            const Place pressed = *m_current;
            m_source.press(pressed.row, pressed.part);
        }
        return true;
    default:
        return false;
    }
    // At an end the key stays here (it does not scroll the view away).
    if (to)
        moveTo(*to, true);
    return true;
}

// Only moves the keyboard; the press goes on to the view. A press beside the parts leaves the
// place alone, and where two parts overlap the first in the row's order is taken.
void PaintedParts::onPress(QPoint pos)
{
    const QModelIndex index = m_view->indexAt(pos);
    if (!index.isValid())
        return;
    for (int part : partsOf(index.row())) {
        if (m_source.rect(index.row(), part).contains(pos)) {
            moveTo({index.row(), part}, false);
            return;
        }
    }
}

bool PaintedParts::eventFilter(QObject *watched, QEvent *event)
{
    // A view being destroyed is a plain widget by now (and sends its last
    // events as one): nothing of it is read then.
    if (!qobject_cast<QAbstractItemView *>(watched == m_view ? watched : watched->parent()))
        return false;
    if (watched != m_view) {
        if (event->type() == QEvent::MouseButtonPress)
            onPress(static_cast<QMouseEvent *>(event)->position().toPoint());
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        return onKey(key->key(), key->modifiers());
    }
    case QEvent::ShortcutOverride: {
        // Enter and space are the part's, before a default button or a
        // shortcut of the window.
        const auto *key = static_cast<QKeyEvent *>(event);
        // Accepting the override makes Qt send the key as an ordinary key press, which then
        // reaches onKey().
        const bool mine = ActivationKeys::presses(key->key(), key->modifiers());
        if (mine)
            event->accept();
        return false;
    }
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // A place that still holds is kept, which is how Tab returns to the part it left.
        if (!m_current || !holds(*m_current)) {
            m_current = m_current ? nearest(*m_current) : first();
            keepRecord();
        }
        // Focus from a click, a window activated again or a popup closed does not scroll: nobody
        // moved to the view by keyboard.
        if (m_current && reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason
            && reason != Qt::PopupFocusReason) {
            reveal(*m_current);
            // A page that scrolls brings the view itself into view once Tab
            // has given it the focus (its top, for a view taller than the
            // page): the part is brought back after that.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Tested again because this runs later from the event loop, when the focus or
                    // the part may be gone.
                    if (m_current && m_view->hasFocus() && holds(*m_current))
                        reveal(*m_current);
                },
                Qt::QueuedConnection);
        }
        m_view->viewport()->update();
        return false;
    }
    case QEvent::FocusOut:
        // isMarked() is asked only while painting, so the mark disappears only with a repaint.
        m_view->viewport()->update();
        return false;
    default:
        return false;
    }
}
