/*
 * Shows the headset controls in a card that floats on a TopLayer and can be dragged or moved by
 * keys. showIn(), hideIn() and toggleIn() keep at most one card per layer, found under layerName.
 * The widget is larger than the visible card by shadowMargin on each side, so positions are
 * converted between the two. A drag moves only a picture; the card itself, faded meanwhile, is
 * placed when the drag ends.
 */
#include "widgets/headset/floating_headset_control.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/behaviour/keyboard_move.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "widgets/common/top_layer.h"
#include "widgets/headset/headset_control_content.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"
#include "platform/clear_pixmap.h"
#include "widgets/common/glyph_label.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kRadius = 12;
constexpr int kHeader = 48;
const QColor kHeaderColor{0x33, 0x33, 0x33};
const QString kDragType = QStringLiteral("application/x-varena-floating-control");

// A soft shadow under a rounded card, deeper for a higher elevation.
void paintShadow(QPainter &p, const QRectF &card, int elevation)
{
    p.setPen(Qt::NoPen);
    // Stacks faint layers from the widest inwards, so they add up to the darkest tone near the
    // card. For elevation 8 there are four, and the widest reaches 4 to each side, 2 up and 6
    // down.
    for (int i = elevation; i > 0; i -= 2) {
        p.setBrush(QColor(0, 0, 0, 7));
        p.drawRoundedRect(card.adjusted(-i / 2.0, -i / 4.0, i / 2.0, i * 0.75), kRadius + i / 2.0, kRadius + i / 2.0);
    }
}

QToolButton *headerButton(const IconFont::Glyph &glyph, const QString &tooltip, const QString &name)
{
    auto *button = IconFont::glyphButton(glyph, Qt::white, 20, tooltip, name);
    button->setAccessibleName(tooltip);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 16px; padding: 6px; }"
                                         " QToolButton:hover { background: rgba(255,255,255,40); }"
                                         " QToolButton:pressed { background: rgba(255,255,255,70); }"));
    return button;
}

} // namespace

FloatingHeadsetControl::FloatingHeadsetControl(HeadsetTimerProvider *timer, std::function<void()> onClose,
                                               QWidget *parent)
    : QWidget(parent), m_onClose(std::move(onClose)), m_content(new HeadsetControlContent(timer)),
      m_fullScreen(headerButton(Glyphs::fullscreen, QStringLiteral("Tela Completa"), QStringLiteral("fullScreen"))),
      m_close(headerButton(Glyphs::close, QStringLiteral("Fechar"), QStringLiteral("close")))
{
    setObjectName(QStringLiteral("floatingHeadsetControl"));
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::OpenHandCursor);
    auto *column = Layouts::column(this, {shadowMargin, shadowMargin, shadowMargin, shadowMargin}, 0);

    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("floatingHeadsetHeader"));
    header->setFixedHeight(kHeader);
    auto *row = Layouts::row(header, {16, 0, 8, 0}, 2);
    auto *title = Theme::label(QStringLiteral("Controle de Fone"), 16, QFont::Bold, Qt::white);
    title->setObjectName(QStringLiteral("floatingHeadsetTitle"));
    row->addWidget(title, 1);
    auto *grip = new QLabel;
    QColor gripColor(Qt::white);
    gripColor.setAlphaF(0.7f);
    grip->setPixmap(IconFont::pixmap(Glyphs::dragHandle, gripColor, 20, devicePixelRatioF()));
    grip->setContentsMargins(0, 0, 6, 0);
    row->addWidget(grip);
    row->addWidget(m_fullScreen);
    row->addWidget(m_close);
    // Presses on the title and the grip pass through to what lies beneath and reach the card's own
    // handlers, so the header can be dragged by them.
    for (QWidget *w : {static_cast<QWidget *>(title), static_cast<QWidget *>(grip)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(header);
    column->addWidget(m_content);
    m_content->setCursor(Qt::ArrowCursor);
    setFixedWidth(cardWidth + 2 * shadowMargin);
    // Gives the card its full size now, before showIn() places it.
    adjustSize();

    // What the drag does, the keyboard does: a step at a time.
    using KeyboardMove::Step;
    const auto direction = [](Step step) {
        switch (step) {
        case Step::Up:
            return QPoint(0, -1);
        case Step::Down:
            return QPoint(0, 1);
        case Step::Left:
            return QPoint(-1, 0);
        case Step::Right:
            return QPoint(1, 0);
        }
        return QPoint();
    };
    // The first function says whether a step would change the position, the second makes it. Both
    // use stepTarget(), so a step stopped by the window's edge counts as not possible.
    KeyboardMove::Movable::install(this, layerName)
        ->setSteps({Step::Up, Step::Down, Step::Left, Step::Right},
                   [this, direction](Step step) { return stepTarget(direction(step)) != pos(); },
                   [this, direction](Step step) { move(stepTarget(direction(step))); });

    connect(m_close, &QToolButton::clicked, this, [this] {
        if (m_onClose)
            m_onClose();
    });
    connect(m_fullScreen, &QToolButton::clicked, this, [this] {
        // The navigator is the window's: ask before the card goes.
        TopLayer *layer = TopLayer::of(this);
        QPointer<Navigator> navigator = layer ? layer->navigator() : nullptr;
        if (m_onClose)
            m_onClose();
        // m_onClose may have destroyed the card, so only the local pointer is used here, and it is
        // null if the navigator went too.
        if (navigator)
            navigator->pushNamed(Routes::headsetControl);
    });
}

FloatingHeadsetControl *FloatingHeadsetControl::current(const TopLayer *layer)
{
    // Gives null for a null layer, for an empty place, and for an element of another type under
    // the same name.
    return layer ? qobject_cast<FloatingHeadsetControl *>(layer->element(layerName)) : nullptr;
}

void FloatingHeadsetControl::showIn(TopLayer *layer, HeadsetTimerProvider *timer)
{
    if (!layer || current(layer))
        return;
    // The closure holds the layer weakly, so closing does nothing once the layer is gone.
    QPointer<TopLayer> owner(layer);
    auto *control = new FloatingHeadsetControl(timer, [owner] {
        if (owner)
            owner->remove(layerName);
    });
    // startPosition is meant for the visible card, so the widget goes one margin further up and
    // left.
    layer->put(layerName, control, startPosition - QPoint(shadowMargin, shadowMargin));
}

void FloatingHeadsetControl::hideIn(TopLayer *layer)
{
    if (layer)
        layer->remove(layerName);
}

void FloatingHeadsetControl::toggleIn(TopLayer *layer, HeadsetTimerProvider *timer)
{
    if (current(layer))
        hideIn(layer);
    else
        showIn(layer, timer);
}

QRect FloatingHeadsetControl::cardRect() const
{
    return rect().adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
}

QPoint FloatingHeadsetControl::cardPosition() const { return pos() + QPoint(shadowMargin, shadowMargin); }

void FloatingHeadsetControl::moveCard(QPoint windowPos) { move(windowPos - QPoint(shadowMargin, shadowMargin)); }

// Works out where one key step would put the widget. The limits apply to the visible card, so its
// shadow may hang over the window's edge.
QPoint FloatingHeadsetControl::stepTarget(QPoint direction) const
{
    const QWidget *layer = parentWidget();
    const QRect card = cardRect().translated(pos());
    const QPoint wanted = card.topLeft() + direction * keyStep;
    if (!layer)
        return wanted - QPoint(shadowMargin, shadowMargin);
    // Inside the window, or no further out than the card is now.
    const QRect room = layer->rect();
    // With a card 300 wide in a window of 1000, high is 700 and a wish for 710 ends at 700. If the
    // card was dropped at 760, it cannot go further out but can step back to 750. In a window
    // narrower than the card, high would be negative, and the inner max keeps the clamp's bounds
    // in order.
    const auto within = [](int value, int now, int low, int high) {
        return std::clamp(value, std::min(now, low), std::max(now, std::max(low, high)));
    };
    const QPoint placed(within(wanted.x(), card.left(), room.left(), room.right() + 1 - card.width()),
                        within(wanted.y(), card.top(), room.top(), room.bottom() + 1 - card.height()));
    return placed - QPoint(shadowMargin, shadowMargin);
}

void FloatingHeadsetControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardRect();
    // Elevation 8, and flat while the copy travels.
    if (!m_dragged && !m_flat)
        paintShadow(p, card, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(card, kRadius, kRadius);
    // The dark header, its top corners rounded.
    QPainterPath header;
    const QRectF strip(card.left(), card.top(), card.width(), kHeader);
    header.addRoundedRect(strip, kRadius, kRadius);
    QPainterPath squareBottom;
    // The plain rectangle starts 12 below the top and covers the strip's lower corners, leaving
    // only the upper two round.
    squareBottom.addRect(strip.adjusted(0, kRadius, 0, 0));
    p.setBrush(kHeaderColor);
    p.drawPath(header.united(squareBottom));
}

QPixmap FloatingHeadsetControl::dragPicture() const
{
    // The card as it stands, raised less (elevation 4), on a clear ground.
    const qreal dpr = devicePixelRatioF();
    QPixmap picture = clearPixmap(size(), dpr);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        paintShadow(p, cardRect(), 4);
    }
    auto *self = const_cast<FloatingHeadsetControl *>(this);
    // render() calls paintEvent() at once, and the flag makes it leave out the deeper shadow, so
    // only the one painted above shows. The flag must be back to false before the next ordinary
    // repaint.
    self->m_flat = true;
    self->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::IgnoreMask);
    self->m_flat = false;
    return picture;
}

void FloatingHeadsetControl::setDragged(bool dragged)
{
    if (m_dragged == dragged)
        return;
    m_dragged = dragged;
    if (dragged) {
        auto *fade = new QGraphicsOpacityEffect(this);
        fade->setOpacity(0.5);
        // The widget owns its effect, so setting nullptr later also deletes this one.
        setGraphicsEffect(fade);
    } else {
        setGraphicsEffect(nullptr);
    }
    update();
}

void FloatingHeadsetControl::dropAt(QPoint globalRelease, QPoint grab)
{
    QWidget *layer = parentWidget();
    // The grab point is measured from the widget's corner, shadow included. A release at (500,
    // 400) with a grab of (60, 30) puts that corner at (440, 370) on the screen.
    const QPoint topLeft = globalRelease - grab;
    // Anywhere, also partly outside the window.
    move(layer ? layer->mapFromGlobal(topLeft) : topLeft);
}

void FloatingHeadsetControl::mousePressEvent(QMouseEvent *event)
{
    // The shadow margin is part of the widget but not of the card, so a press there is passed on.
    if (event->button() != Qt::LeftButton || !cardRect().contains(event->position().toPoint())) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_pressPos = event->position().toPoint();
    event->accept();
}

void FloatingHeadsetControl::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // Until the pointer has gone the platform's drag distance, this is still a click.
    if ((event->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the drag starts, because the drag takes over the mouse and the usual release
    // may not arrive here.
    m_pressed = false;
    startDrag(m_pressPos);
}

void FloatingHeadsetControl::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
}

void FloatingHeadsetControl::startDrag(QPoint grab)
{
    // exec() below runs its own event loop, in which the card can be removed; this pointer tells
    // whether it still exists.
    QPointer<FloatingHeadsetControl> self(this);
    auto *mime = new QMimeData;
    // QDrag will not start without mime data, so an empty entry under the card's own type is
    // enough.
    mime->setData(kDragType, QByteArray());
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    // Taken before setDragged(true), or the picture would be faded as well. It is as large as the
    // widget, so the grab point serves unchanged as its hot spot.
    drag->setPixmap(dragPicture());
    drag->setHotSpot(grab);
    setDragged(true);
    // Nothing takes the card: it goes where the copy was let go.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
    if (!self)
        return;
    setDragged(false);
    dropAt(QCursor::pos(), grab);
}
