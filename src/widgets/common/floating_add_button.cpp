/*
 * Draws a round button in the bottom-right corner of a host widget and keeps it there, above the
 * host's other children. The constructor filters the events of the host and of its child widgets.
 * A host resize or a new child, or a sibling that changes its z-order, then leads to place() or
 * raise().
 */
#include "widgets/common/floating_add_button.h"

#include "platform/glyphs.h"
#include "widgets/theme/theme.h"

#include "widgets/common/floating_room.h"
#include "widgets/common/snack_bar.h"

#include <QChildEvent>
#include <QEvent>
#include <QPainter>

namespace {
constexpr int kSize = 56;
constexpr int kMargin = 16;
} // namespace

FloatingAddButton::FloatingAddButton(QWidget *host, const QString &tooltip) : QToolButton(host)
{
    setObjectName(QStringLiteral("floatingAddButton"));
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(kSize, kSize);
    Theme::addShadow(this, 8, QColor(0, 0, 0, 70), QPointF(0, 3), kSize / 2);
    // Installed on the host as well as its present children, since children added later are learnt
    // of through the host's ChildAdded events.
    host->installEventFilter(this);
    for (QObject *child : host->children())
        watchSibling(child);
    place();
    raise();
    FloatingRoom::keep(this, host);
    // A message never covers it.
    SnackBar::keepAbove(this);
}

void FloatingAddButton::watchSibling(QObject *child)
{
    // Another floating element keeps its own place: two that raised each
    // other in turn would never stop.
    if (child == this || !child->isWidgetType() || qobject_cast<FloatingAddButton *>(child)
        || qobject_cast<SnackBar *>(child))
        return;
    child->installEventFilter(this);
}

// Raising the button sends ZOrderChange to the button itself, which is not watched, so raise()
// here does not call itself again.
bool FloatingAddButton::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *host = parentWidget();
    if (watched == host) {
        switch (event->type()) {
        case QEvent::ChildAdded:
            watchSibling(static_cast<QChildEvent *>(event)->child());
            raise();
            break;
        case QEvent::Resize:
            place();
            raise();
            break;
        default:
            break;
        }
    } else if (event->type() == QEvent::ZOrderChange && watched->parent() == host) {
        // A sibling was raised (a stacked widget's new page): back on top.
        raise();
    }
    return QToolButton::eventFilter(watched, event);
}

void FloatingAddButton::place()
{
    // In a host of 400 by 600 the button goes to (328, 528), and its right edge lies at 384.
    if (QWidget *host = parentWidget())
        move(host->width() - kSize - kMargin, host->height() - kSize - kMargin);
}

void FloatingAddButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isDown() ? Theme::brandRed.darker(115) : underMouse() ? Theme::brandRed.lighter(108) : Theme::brandRed);
    // One pixel in on each side, so the antialiased edge is not cut off by the widget's rectangle.
    painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
    const QPixmap plus = IconFont::pixmap(Glyphs::add, Qt::white, 24, devicePixelRatioF());
    painter.drawPixmap(QRectF((width() - 24) / 2.0, (height() - 24) / 2.0, 24, 24), plus, QRectF(plus.rect()));
}
