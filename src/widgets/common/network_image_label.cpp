/*
 * Shows a picture loaded from an address, moving between the states Empty, Loading, Loaded and
 * Failed. setAddress() starts a load whose callbacks fill in the image, the error or the progress,
 * and setState() then repaints and tells listeners. paintEvent() chooses by state between the
 * picture, the placeholder, the fallback and a drawn broken picture. A generation counter ties
 * each callback to the address it was started for.
 */
#include "widgets/common/network_image_label.h"

#include "platform/network_image_loader.h"
#include "utils/file_address.h"
#include "widgets/theme/theme.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
} // namespace

NetworkImageLabel::NetworkImageLabel(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void NetworkImageLabel::setTypedAddress(const QString &text)
{
    // Blank text also takes the setAddress() path, so it ends as Empty and not as a failure.
    if (text.trimmed().isEmpty() || FileAddress::typed(text)) {
        setAddress(text);
        return;
    }
    m_address = text;
    m_notAnAddress = true;
    // Outdates a load still under way, so that its late result cannot replace this error.
    ++m_generation;
    m_image = QImage();
    m_fraction.reset();
    m_error = QStringLiteral("Endereço inválido: ") + text.trimmed();
    setState(State::Failed);
}

void NetworkImageLabel::setAddress(const QString &address)
{
    m_address = address;
    m_notAnAddress = false;
    // Each load keeps the number it started with. If one address gets 1 and the next gets 2, a
    // late answer to the first compares 1 with 2 and is dropped.
    const quint64 generation = ++m_generation;
    m_image = QImage();
    m_error.clear();
    m_fraction.reset();
    if (address.trimmed().isEmpty()) {
        setState(State::Empty);
        return;
    }
    // Set before the load starts, so that a result delivered at once would not be overwritten by
    // Loading.
    setState(State::Loading);
    NetworkImageLoader::loadFor(
        this, address,
        [this, generation](const QImage &image) {
            if (generation != m_generation)
                return;
            m_image = image;
            setState(State::Loaded);
        },
        [this, generation](const QString &error) {
            if (generation != m_generation)
                return;
            m_error = error;
            setState(State::Failed);
        },
        [this, generation](qint64 received, qint64 total) {
            if (generation != m_generation || m_state != State::Loading)
                return;
            // Without a positive total the fraction is unknown and stays empty. 300 of 1200 bytes
            // gives 0.25, and more bytes than announced stops at 1.
            m_fraction = total > 0 ? std::optional<qreal>(qBound<qreal>(0, qreal(received) / qreal(total), 1))
                                   : std::nullopt;
            Q_EMIT progressChanged();
        },
        shownSize());
}

QSize NetworkImageLabel::shownSize() const
{
    const QSize largest = m_largestShown.isValid() ? m_largestShown : maximumSize();
    if (largest.isEmpty() || largest.width() >= QWIDGETSIZE_MAX || largest.height() >= QWIDGETSIZE_MAX)
        return {};
    const qreal ratio = devicePixelRatioF();
    return {int(std::ceil(largest.width() * ratio)), int(std::ceil(largest.height() * ratio))};
}

void NetworkImageLabel::setState(State state)
{
    // Callers set the image, error and fraction first, because directly connected slots run inside
    // the signal.
    m_state = state;
    update();
    Q_EMIT stateChanged(state);
}

void NetworkImageLabel::setPlaceholder(const QPixmap &pixmap)
{
    m_placeholder = pixmap;
    update();
}

void NetworkImageLabel::setFallback(const QPixmap &pixmap)
{
    m_fallback = pixmap;
    update();
}

void NetworkImageLabel::setFit(Fit fit)
{
    m_fit = fit;
    update();
}

void NetworkImageLabel::setCornerRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void NetworkImageLabel::drawPicture(QPainter &p, const QRectF &area, const QImage &image) const
{
    if (image.isNull() || area.isEmpty())
        return;
    const QSizeF source = image.deviceIndependentSize();
    // The cut has the area's shape at the largest size that fits in the source. A 400x200 picture
    // in a 100x100 area gives a 200x200 cut starting at x 100.
    if (m_fit == Fit::Cover) {
        // Fill the area and cut what sticks out, around the centre.
        QSizeF cut = area.size().scaled(source, Qt::KeepAspectRatio);
        const QRectF sourceRect(QPointF((source.width() - cut.width()) / 2, (source.height() - cut.height()) / 2), cut);
        // The cut was measured in device independent units, but drawImage() takes its source
        // rectangle in image pixels.
        const qreal dpr = image.devicePixelRatio();
        const QRectF pixels(sourceRect.topLeft() * dpr, sourceRect.size() * dpr);
        p.drawImage(area, image, pixels);
    } else {
        // The whole picture stays visible: 400x200 in a 100x100 area becomes 100x50, with 25 left
        // free above and below.
        QSizeF shown = source.scaled(area.size(), Qt::KeepAspectRatio);
        const QRectF target(area.center() - QPointF(shown.width() / 2, shown.height() / 2), shown);
        p.drawImage(target, image);
    }
}

void NetworkImageLabel::drawBrokenPicture(QPainter &p, const QRectF &area)
{
    p.fillRect(area, Theme::grey200);
    // Everything below is a share of this side, so the drawing scales with the area. When the
    // shorter edge is under 20 the side falls below 8 and only the grey fill remains.
    const qreal side = qMin(area.width(), area.height()) * 0.4;
    if (side < 8)
        return;
    const QRectF frame(area.center() - QPointF(side / 2, side * 0.4), QSizeF(side, side * 0.8));
    QPen pen(Theme::grey, qMax<qreal>(1.5, side / 14));
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame, side / 10, side / 10);
    // A hill and a sun inside the frame, and a stroke across it.
    QPainterPath hill;
    hill.moveTo(frame.left() + side * 0.1, frame.bottom() - side * 0.1);
    hill.lineTo(frame.left() + side * 0.4, frame.top() + side * 0.4);
    hill.lineTo(frame.left() + side * 0.6, frame.top() + side * 0.55);
    hill.lineTo(frame.right() - side * 0.1, frame.bottom() - side * 0.1);
    p.drawPath(hill);
    p.drawEllipse(QPointF(frame.right() - side * 0.25, frame.top() + side * 0.22), side * 0.08, side * 0.08);
    p.drawLine(frame.topLeft() + QPointF(-side * 0.1, -side * 0.1), frame.bottomRight() + QPointF(side * 0.1, side * 0.1));
}

void NetworkImageLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF area = rect();
    // Clipping comes before the switch, so every state gets the rounded corners.
    if (m_radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(area, m_radius, m_radius);
        p.setClipPath(clip);
    }
    switch (m_state) {
    case State::Loaded:
        drawPicture(p, area, m_image);
        break;
    case State::Loading:
        if (m_placeholder.isNull())
            p.fillRect(area, Theme::grey200);
        else
            drawPicture(p, area, m_placeholder.toImage());
        break;
    case State::Empty:
    case State::Failed:
        if (m_fallback.isNull())
            drawBrokenPicture(p, area);
        else
            drawPicture(p, area, m_fallback.toImage());
        break;
    }
}
