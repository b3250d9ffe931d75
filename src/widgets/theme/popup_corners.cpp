#include "widgets/theme/popup_corners.h"

#include "widgets/behaviour/app_filter.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QLineEdit>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QTimer>

#include <algorithm>
#include <QWidget>

void PopupCorners::install() { AppFilter::install<PopupCorners>(); }

void PopupCorners::cut(QWidget *popup)
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(popup->rect()), radius, radius);
    popup->setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

bool PopupCorners::isSuggestionList(const QObject *object)
{
    const auto *view = qobject_cast<const QAbstractItemView *>(object);
    return view && view->isWindow() && view->windowType() == Qt::Popup;
}

namespace {

// As many whole entries as the completer shows (its field's, seven when
// it cannot be told), with the look's line and room above and below: the
// completer measured the list before the look gave its entries their room.
void fitEntries(QAbstractItemView *list)
{
    const int entry = list->sizeHintForRow(0);
    const int rows = list->model() ? list->model()->rowCount(list->rootIndex()) : 0;
    if (entry <= 0 || rows <= 0)
        return;
    const auto *field = qobject_cast<const QLineEdit *>(list->focusProxy());
    const int most = field && field->completer() ? field->completer()->maxVisibleItems() : 7;
    const int room = list->height() - list->viewport()->height();
    const int height = std::min(rows, most) * entry + room;
    if (height == list->height())
        return;
    QRect placed = list->geometry();
    // A list opened above its field keeps its foot on the field.
    const bool above = field && placed.bottom() < field->mapToGlobal(QPoint(0, 0)).y();
    if (above)
        placed.setTop(placed.bottom() - height + 1);
    else
        placed.setHeight(height);
    list->setGeometry(placed);
}

} // namespace

bool PopupCorners::eventFilter(QObject *watched, QEvent *event)
{
    // Marked before the style sheet dresses it: the toolkit polishes the
    // list as the completer first measures it.
    if (event->type() == QEvent::Polish && isSuggestionList(watched))
        watched->setProperty("suggestionList", true);
    if (isSuggestionList(watched) && watched->property("suggestionList").toBool()) {
        auto *list = static_cast<QAbstractItemView *>(watched);
        switch (event->type()) {
        case QEvent::Paint:
            QPainter(list).fillRect(list->rect(), Qt::white);
            break;
        case QEvent::Show:
            fitEntries(list);
            cut(list);
            break;
        case QEvent::Resize: {
            // The completer sets the list's size anew at every letter typed.
            QPointer<QAbstractItemView> popup = list;
            QTimer::singleShot(0, popup, [popup] {
                if (!popup)
                    return;
                fitEntries(popup);
                cut(popup);
            });
            break;
        }
        default:
            break;
        }
    }
    // The window Qt opens a drop-down's list in. It is cut as it shows (the
    // window system then never shows it square) and after every change of
    // its size (the list clears its mask when it handles one, after this
    // filter has seen it).
    const QEvent::Type type = event->type();
    if (type == QEvent::Paint && watched->inherits("QComboBoxPrivateContainer")) {
        // Under the list's rounded line, where it blends its edge with what
        // lies below: the list's white (the window is otherwise left
        // unpainted there, and the edge would blend with black).
        auto *popup = static_cast<QWidget *>(watched);
        QPainter(popup).fillRect(popup->rect(), Qt::white);
    }
    if ((type == QEvent::Show || type == QEvent::Resize) && watched->inherits("QComboBoxPrivateContainer")) {
        QPointer<QWidget> popup = static_cast<QWidget *>(watched);
        if (type == QEvent::Show)
            cut(popup);
        else
            QTimer::singleShot(0, popup, [popup] {
                if (popup)
                    cut(popup);
            });
    }
    return QObject::eventFilter(watched, event);
}
