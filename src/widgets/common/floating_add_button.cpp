#include "widgets/common/floating_add_button.h"

#include "platform/glyphs.h"
#include "widgets/theme/theme.h"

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
    host->installEventFilter(this);
    place();
    raise();
}

bool FloatingAddButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded)) {
        place();
        raise();
    }
    return QToolButton::eventFilter(watched, event);
}

void FloatingAddButton::place()
{
    if (QWidget *host = parentWidget())
        move(host->width() - kSize - kMargin, host->height() - kSize - kMargin);
}

void FloatingAddButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isDown() ? Theme::brandRed.darker(115) : underMouse() ? Theme::brandRed.lighter(108) : Theme::brandRed);
    painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
    const QPixmap plus = IconFont::pixmap(Glyphs::add, Qt::white, 24, devicePixelRatioF());
    painter.drawPixmap(QRectF((width() - 24) / 2.0, (height() - 24) / 2.0, 24, 24), plus, QRectF(plus.rect()));
}
