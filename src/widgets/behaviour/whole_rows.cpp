#include "widgets/behaviour/whole_rows.h"

#include "widgets/behaviour/app_filter.h"

#include "widgets/behaviour/dialog_place.h"
#include "widgets/theme/theme.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QItemDelegate>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

namespace {

// The window Qt opens a drop-down's list in.
bool isListPopup(const QObject *object) { return object->inherits("QComboBoxPrivateContainer"); }

// The fewest entries a list opened inside its window shows.
constexpr int kLeastEntries = 3;

// QComboBox's own step for its look, which it keeps protected; named here
// through a class that makes it public, it is called on any drop-down.
struct ComboLook : QComboBox {
    using QComboBox::initStyleOption;
};

QStyleOptionComboBox lookOf(const QComboBox *combo)
{
    QStyleOptionComboBox option;
    (combo->*(&ComboLook::initStyleOption))(&option);
    return option;
}

bool showsPlaceholder(const QComboBox *combo)
{
    return combo->currentIndex() < 0 && !combo->placeholderText().isEmpty();
}

// The width the closed field's box gives its text: the edit field (the
// style sheet draws the text across it), less the entry's icon.
int textRoom(const QComboBox *combo, const QStyleOptionComboBox &option)
{
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    int room = field.width();
    if (!option.currentIcon.isNull())
        room -= option.iconSize.width() + 4;
    return std::max(0, room);
}

// A delegate that draws an entry's text alone, cut with the view's elide
// mode where it is too long: the toolkit's plain ones, a drop-down's.
bool drawsPlainText(const QAbstractItemDelegate *delegate)
{
    if (!delegate)
        return false;
    const QMetaObject *kind = delegate->metaObject();
    return kind == &QStyledItemDelegate::staticMetaObject || kind == &QItemDelegate::staticMetaObject
           || delegate->inherits("QComboBoxDelegate") || delegate->inherits("QComboMenuDelegate");
}

} // namespace

void WholeRows::install() { AppFilter::install<WholeRows>(); }

void WholeRows::fit(QWidget *popup)
{
    auto *view = popup->findChild<QListView *>();
    auto *combo = qobject_cast<QComboBox *>(popup->parentWidget());
    if (!view || !view->model() || !combo)
        return;
    // Nothing chosen, nothing current: otherwise the list, taking the focus,
    // makes its first entry current without showing it, and the first Down
    // goes to the second.
    if (combo->currentIndex() < 0)
        view->setCurrentIndex(QModelIndex());
    const bool shortened = placeInWindow(popup);
    widen(popup, shortened || combo->count() > combo->maxVisibleItems());
}

bool WholeRows::placeInWindow(QWidget *popup)
{
    auto *view = popup->findChild<QListView *>();
    auto *combo = qobject_cast<QComboBox *>(popup->parentWidget());
    const QWidget *application = DialogPlace::applicationWindow(combo);
    if (!application || application == popup)
        return false;
    const QRect room = application->geometry();
    QRect placed = popup->geometry();
    if (placed.top() >= room.top() && placed.bottom() <= room.bottom())
        return false;
    // The toolkit's places: the list's top on the field's last line, or its
    // bottom on the field's first.
    const QRect field(combo->mapToGlobal(QPoint(0, 0)), combo->size());
    const int below = room.bottom() - field.bottom() + 1;
    const int above = field.top() - room.top() + 1;
    const int entry = std::max(1, view->sizeHintForRow(0));
    const int chrome = std::max(0, placed.height() - combo->count() * entry);
    const int least = std::min(placed.height(), chrome + kLeastEntries * entry);
    if (std::max(below, above) < least)
        return false;
    const int wanted = placed.height();
    if (wanted <= below) {
        placed.moveTop(field.bottom());
    } else if (wanted <= above) {
        placed.moveBottom(field.top());
    } else if (below >= above) {
        placed = QRect(placed.left(), field.bottom(), placed.width(), below);
    } else {
        placed = QRect(placed.left(), room.top(), placed.width(), above);
    }
    popup->setGeometry(placed);
    return placed.height() < wanted;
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

void WholeRows::widen(QWidget *popup, bool scrolls)
{
    auto *view = popup->findChild<QListView *>();
    auto *combo = qobject_cast<QComboBox *>(popup->parentWidget());
    // What does not fit ends in "…" (the toolkit cuts it in the middle).
    view->setTextElideMode(Qt::ElideRight);
    // The entries, the list's line and padding, the scroll bar when the
    // entries are more than it shows, and the window around the list.
    int needed = view->sizeHintForColumn(view->modelColumn()) + view->width() - view->contentsRect().width()
                 + popup->width() - popup->contentsRect().width();
    if (scrolls)
        needed += view->verticalScrollBar()->sizeHint().width();
    if (needed <= popup->width())
        return;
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

QString WholeRows::shownText(const QComboBox *combo)
{
    const QStyleOptionComboBox option = lookOf(combo);
    const QString text = showsPlaceholder(combo) ? combo->placeholderText() : option.currentText;
    return combo->fontMetrics().elidedText(text, Qt::ElideRight, textRoom(combo, option));
}

bool WholeRows::paintShortened(QComboBox *combo)
{
    if (combo->isEditable())
        return false;
    // As the drop-down paints itself, with its text cut to its box.
    QStyleOptionComboBox option = lookOf(combo);
    const bool placeholder = showsPlaceholder(combo);
    const QString text = placeholder ? combo->placeholderText() : option.currentText;
    const QString shown = combo->fontMetrics().elidedText(text, Qt::ElideRight, textRoom(combo, option));
    if (shown == text)
        return false;
    QStylePainter painter(combo);
    painter.setPen(combo->palette().color(QPalette::Text));
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (placeholder)
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
    option.currentText = shown;
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    return true;
}

bool WholeRows::showWholeEntry(QAbstractItemView *view, QHelpEvent *event)
{
    const QModelIndex entry = view->indexAt(event->pos());
    if (!entry.isValid() || entry.data(Qt::ToolTipRole).isValid() || !drawsPlainText(view->itemDelegateForIndex(entry)))
        return false;
    const QString text = entry.data(Qt::DisplayRole).toString();
    // An entry may be laid out wider than the list (a drop-down's entries
    // are as wide as the widest): what shows of it is what counts.
    const QRect shown = view->visualRect(entry) & view->viewport()->rect();
    if (text.isEmpty() || view->sizeHintForIndex(entry).width() <= shown.width()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(event->globalPos(), Theme::plainToolTip(text), view->viewport(), shown);
    return true;
}

bool WholeRows::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        if (auto *combo = qobject_cast<QComboBox *>(watched); combo && !combo->isEditable() && combo->toolTip().isEmpty()) {
            const QString text = showsPlaceholder(combo) ? combo->placeholderText() : combo->currentText();
            if (shownText(combo) != text) {
                QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), Theme::plainToolTip(text), combo);
                return true;
            }
        } else if (auto *view = qobject_cast<QAbstractItemView *>(watched->parent());
                   view && view->viewport() == watched && showWholeEntry(view, static_cast<QHelpEvent *>(event))) {
            return true;
        }
        break;
    case QEvent::Paint:
        if (auto *combo = qobject_cast<QComboBox *>(watched); combo && paintShortened(combo))
            return true;
        break;
    case QEvent::Show:
        if (isListPopup(watched)) {
            fit(static_cast<QWidget *>(watched));
            // Qt lays out the list once it is shown.
            QPointer<QWidget> popup = static_cast<QWidget *>(watched);
            QTimer::singleShot(0, popup, [popup] {
                if (popup && popup->isVisible())
                    trim(popup);
            });
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
