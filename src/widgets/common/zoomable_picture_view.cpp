/*
 * Shows one picture with zoom, pan and quarter turns, either loaded through a hidden
 * NetworkImageLabel or handed in directly. The label's state changes arrive in followSource(),
 * which copies the finished image and goes on to setState(), where the spinner is started or
 * stopped. Wheel, pinch, keys and drags change only the scale and the offset; the painted geometry
 * is derived from these, the turns and the widget size at each use. clampOffset() brings the
 * offset back within its limits after a zoom, pan, turn, resize or load.
 */
#include "widgets/common/zoomable_picture_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace {
const QColor kRing(0xFF, 0xFF, 0xFF);
// One wheel notch (120 units) zooms by about 20 %.
constexpr qreal kWheelBase = 1.0015;
constexpr qreal kKeyStep = 1.25;
} // namespace

ZoomablePictureView::ZoomablePictureView(QWidget *parent)
    : QWidget(parent), m_source(new NetworkImageLabel(this)), m_spin(new QTimer(this))
{
    m_source->hide();
    connect(m_source, &NetworkImageLabel::stateChanged, this, &ZoomablePictureView::followSource);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    m_spin->setInterval(16);
    connect(m_spin, &QTimer::timeout, this, [this] {
        // Steps of 6 degrees every 16 ms make a full turn in 60 ticks, a little under a second.
        m_spinAngle = (m_spinAngle + 6) % 360;
        update();
    });
}

// Emits stateChanged() even when the state stays the same, as when setImage() replaces one picture
// with another.
void ZoomablePictureView::setState(State state)
{
    m_state = state;
    if (state == State::Loading)
        m_spin->start();
    else
        m_spin->stop();
    update();
    Q_EMIT stateChanged(state);
}

void ZoomablePictureView::setAddress(const QString &address)
{
    m_address = address;
    // Cleared before the label gets the address, so that a state it reports from within
    // setAddress() is not overwritten here.
    m_image = QImage();
    resetView();
    // The hidden label loads and shows only the last address set.
    m_source->setAddress(address);
}

void ZoomablePictureView::followSource(NetworkImageLabel::State state)
{
    switch (state) {
    case NetworkImageLabel::State::Loading:
        setState(State::Loading);
        break;
    case NetworkImageLabel::State::Loaded:
        m_image = m_source->image();
        clampOffset();
        setState(State::Loaded);
        break;
    // An empty address counts as failed; the view's own Empty state comes only from its initial
    // value or from setImage() with a null image.
    case NetworkImageLabel::State::Empty:
    case NetworkImageLabel::State::Failed:
        setState(State::Failed);
        break;
    }
}

void ZoomablePictureView::setImage(const QImage &image)
{
    m_address.clear();
    {
        // The blocker also keeps the cleared address from reaching followSource(), which would
        // announce Failed to listeners before the new picture is set.
        const QSignalBlocker quiet(m_source);   // forgets a picture still loading
        m_source->setAddress(QString());
    }
    m_image = image;
    resetView();
    setState(image.isNull() ? State::Empty : State::Loaded);
}

void ZoomablePictureView::setQuarterTurns(int turns)
{
    // Kept as given, not reduced to 0..3: four clockwise turns from 0 read as 4.
    m_quarterTurns = turns;
    clampOffset();
    update();
}

QSizeF ZoomablePictureView::turnedSize() const
{
    const QSizeF size = m_image.deviceIndependentSize();
    // Comparing with 0 covers negative turns too, since -1 % 2 is -1 in C++.
    return (m_quarterTurns % 2 == 0) ? size : size.transposed();
}

qreal ZoomablePictureView::fitFactor() const
{
    const QSizeF size = turnedSize();
    if (size.isEmpty() || width() <= 0 || height() <= 0)
        return 1.0;
    // The smaller ratio lets both sides fit: a 1600 x 600 picture in an 800 x 600 view gives
    // min(0.5, 1) = 0.5 and is shown at 800 x 300.
    return qMin(width() / size.width(), height() / size.height());
}

QRectF ZoomablePictureView::pictureRect() const
{
    const QSizeF shown = turnedSize() * (fitFactor() * m_scale);
    const QPointF centre = QRectF(rect()).center() + m_offset;
    return QRectF(centre - QPointF(shown.width() / 2, shown.height() / 2), shown);
}

void ZoomablePictureView::clampOffset()
{
    const QSizeF shown = turnedSize() * (fitFactor() * m_scale);
    // Half of what overhangs the view is the furthest the centre may move: 1000 shown in a width
    // of 800 allows -100 to 100, while 600 gives a negative spare and the offset becomes 0.
    const qreal spareX = (shown.width() - width()) / 2;
    const qreal spareY = (shown.height() - height()) / 2;
    m_offset.setX(spareX > 0 ? qBound(-spareX, m_offset.x(), spareX) : 0.0);
    m_offset.setY(spareY > 0 ? qBound(-spareY, m_offset.y(), spareY) : 0.0);
}

void ZoomablePictureView::setScale(qreal scale) { setScale(scale, QRectF(rect()).center()); }

void ZoomablePictureView::setScale(qreal scale, QPointF anchor)
{
    // Clamped before the comparison, so zooming on at a limit changes nothing and emits nothing.
    const qreal next = qBound(minimumScale, scale, maximumScale);
    if (qFuzzyCompare(next, m_scale))
        return;
    // The picture point under the anchor stays under it.
    const QPointF centre = QRectF(rect()).center() + m_offset;
    const QPointF fromCentre = anchor - centre;
    // With the centre at 400, the anchor at 500 and the scale going from 1 to 2, the offset
    // changes by 100 - 200 = -100; the centre lands on 300 and the anchored point on 300 + 200 =
    // 500 again. The clamp below may still shift it.
    m_offset += fromCentre - fromCentre * (next / m_scale);
    m_scale = next;
    clampOffset();
    update();
    Q_EMIT scaleChanged(m_scale);
}

void ZoomablePictureView::panBy(QPointF delta)
{
    m_offset += delta;
    clampOffset();
    update();
}

void ZoomablePictureView::resetView()
{
    const bool changed = !qFuzzyCompare(m_scale, 1.0);
    m_scale = 1.0;
    m_offset = {};
    update();
    if (changed)
        Q_EMIT scaleChanged(m_scale);
}

void ZoomablePictureView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    clampOffset();
}

void ZoomablePictureView::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y();
    if (steps == 0) {
        event->ignore();
        return;
    }
    // As a power, the zoom of several small deltas multiplies up to that of one large delta, and
    // -120 undoes 120 as long as no limit is hit.
    setScale(m_scale * std::pow(kWheelBase, steps), event->position());
    event->accept();
}

void ZoomablePictureView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    m_lastDragPos = event->position();
    setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void ZoomablePictureView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    panBy(event->position() - m_lastDragPos);
    // Updated even when the clamp held the picture back, so reversing the drag moves it at once.
    m_lastDragPos = event->position();
    event->accept();
}

void ZoomablePictureView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        unsetCursor();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// Qt delivers the second press of a double click here and not to mousePressEvent(), so it starts
// no drag.
void ZoomablePictureView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        resetView();
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void ZoomablePictureView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        setScale(m_scale * kKeyStep);
        break;
    case Qt::Key_Minus:
        setScale(m_scale / kKeyStep);
        break;
    case Qt::Key_0:
        resetView();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool ZoomablePictureView::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture reports an increment: 0.1 multiplies the scale by 1.1.
            setScale(m_scale * (1.0 + gesture->value()), gesture->position());
            return true;
        }
    }
    return QWidget::event(event);
}

void ZoomablePictureView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    switch (m_state) {
    case State::Loaded: {
        const QRectF area = pictureRect();
        p.translate(area.center());
        p.rotate(90.0 * (m_quarterTurns % 4));
        // The painter is already rotated, so the unturned size is drawn, though fitFactor()
        // measures the turned one. A 600 x 1600 picture turned once in an 800 x 600 view is drawn
        // at 300 x 800 and covers 800 x 300.
        const QSizeF size = m_image.deviceIndependentSize() * (fitFactor() * m_scale);
        p.drawImage(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), m_image);
        break;
    }
    case State::Loading: {
        const qreal d = 36;
        const QRectF ring(QRectF(rect()).center() - QPointF(d / 2, d / 2), QSizeF(d, d));
        QPen pen(kRing, 3.5);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        // drawArc() takes sixteenths of a degree, counted counterclockwise, so the negated angle
        // turns the ring clockwise; the span leaves a quarter open.
        p.drawArc(ring, -m_spinAngle * 16, 270 * 16);
        break;
    }
    case State::Failed: {
        const QSizeF box(qMin(160, width()), qMin(120, height()));
        const QPointF corner = QRectF(rect()).center() - QPointF(box.width() / 2, box.height() / 2);
        NetworkImageLabel::drawBrokenPicture(p, QRectF(corner, box));
        break;
    }
    case State::Empty:
        break;
    }
}
