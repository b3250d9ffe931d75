#include "widgets/theme/popup_corners.h"

#include "widgets/behaviour/app_filter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>

void PopupCorners::install() { AppFilter::install<PopupCorners>(); }

void PopupCorners::cut(QWidget *popup)
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(popup->rect()), radius, radius);
    popup->setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

bool PopupCorners::eventFilter(QObject *watched, QEvent *event)
{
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
