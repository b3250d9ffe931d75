#include "widgets/behaviour/whole_rows.h"

#include "widgets/theme/theme.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QListView>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

namespace {

// The window Qt opens a drop-down's list in.
bool isListPopup(const QObject *object) { return object->inherits("QComboBoxPrivateContainer"); }

} // namespace

void WholeRows::install()
{
    static QPointer<WholeRows> installed;
    auto *app = QCoreApplication::instance();
    if (!app || installed)
        return;
    installed = new WholeRows(app);
    app->installEventFilter(installed);
}

void WholeRows::trim(QWidget *popup)
{
    auto *view = popup->findChild<QListView *>();
    if (!view || !view->model())
        return;
    const QModelIndex first = view->indexAt(QPoint(1, 0));
    if (!first.isValid())
        return;
    // The bottom of the last entry that shows whole, from the first one shown.
    const int room = view->viewport()->height();
    int whole = view->visualRect(first).top();
    if (whole < 0)
        return;
    const int rows = view->model()->rowCount(view->rootIndex());
    int row = first.row();
    for (; row < rows; ++row) {
        const QRect entry = view->visualRect(view->model()->index(row, view->modelColumn(), view->rootIndex()));
        if (view->isRowHidden(row))
            continue;
        if (entry.bottom() >= room)
            break;
        whole = entry.bottom() + 1;
    }
    if (row >= rows || whole <= 0 || whole >= room)
        return;
    const int cut = room - whole;
    QRect placed = popup->geometry();
    placed.setHeight(placed.height() - cut);
    // A list opened above its field keeps touching it.
    if (const QWidget *field = popup->parentWidget(); field && placed.bottom() < field->mapToGlobal(QPoint(0, 0)).y())
        placed.translate(0, cut);
    popup->setGeometry(placed);
    view->scrollTo(view->currentIndex());
}

void WholeRows::widen(QWidget *popup)
{
    auto *view = popup->findChild<QListView *>();
    auto *combo = qobject_cast<QComboBox *>(popup->parentWidget());
    if (!view || !view->model() || !combo)
        return;
    // The entries, the list's line and padding, the scroll bar when the
    // entries are more than it shows, and the window around the list.
    int needed = view->sizeHintForColumn(view->modelColumn()) + view->width() - view->contentsRect().width()
                 + popup->width() - popup->contentsRect().width();
    if (combo->count() > combo->maxVisibleItems())
        needed += view->verticalScrollBar()->sizeHint().width();
    if (needed <= popup->width())
        return;
    // What still does not fit ends in "…" (the toolkit cuts it in the middle).
    view->setTextElideMode(Qt::ElideRight);
    // Within the window the field is in (a dialog, the main window): to the
    // right of the field first, then to its left; an entry longer than that
    // is elided, whole in its tool tip.
    const QRect room = combo->window()->geometry();
    QRect placed = popup->geometry();
    placed.setRight(std::min(placed.left() + needed - 1, std::max(placed.right(), room.right())));
    if (placed.width() < needed)
        placed.setLeft(std::max(placed.right() - needed + 1, std::min(placed.left(), room.left())));
    if (placed != popup->geometry())
        popup->setGeometry(placed);
}

bool WholeRows::showWholeEntry(QWidget *viewport, QHelpEvent *event)
{
    auto *view = qobject_cast<QListView *>(viewport->parentWidget());
    if (!view || !view->model())
        return false;
    const QModelIndex entry = view->indexAt(event->pos());
    if (!entry.isValid() || entry.data(Qt::ToolTipRole).isValid())
        return false;
    const QString text = entry.data(Qt::DisplayRole).toString();
    // The list's entries are as wide as its widest one, wider than the list
    // where that one is cut.
    const QRect shown = view->visualRect(entry) & viewport->rect();
    if (view->sizeHintForIndex(entry).width() <= viewport->width() || text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(event->globalPos(), Theme::plainToolTip(text), viewport, shown);
    return true;
}

bool WholeRows::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
        auto *viewport = static_cast<QWidget *>(watched);
        const QWidget *popup = viewport->window();
        if (popup && isListPopup(popup) && showWholeEntry(viewport, static_cast<QHelpEvent *>(event)))
            return true;
    }
    if (event->type() == QEvent::Show && isListPopup(watched)) {
        widen(static_cast<QWidget *>(watched));
        // Qt places and lays out the list once it is shown.
        QPointer<QWidget> popup = static_cast<QWidget *>(watched);
        QTimer::singleShot(0, popup, [popup] {
            if (popup && popup->isVisible())
                trim(popup);
        });
    }
    return QObject::eventFilter(watched, event);
}
