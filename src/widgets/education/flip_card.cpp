/*
 * Swaps two stacked widgets with a turning animation. turn() takes a picture of both, hides them
 * and starts the animation, whose values drive paintEvent(); when it finishes, the live face
 * returns and turned() is emitted. isFrontUp() gives the new side as soon as a turn starts.
 */
#include "widgets/education/flip_card.h"

#include <QPainter>
#include <QStackedLayout>
#include <QTransform>
#include <QVariantAnimation>

FlipCard::FlipCard(QWidget *front, QWidget *back, QWidget *parent)
    : QWidget(parent), m_front(front), m_back(back), m_faces(new QStackedLayout(this)),
      m_turn(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("flipCard"));
    m_faces->setContentsMargins(0, 0, 0, 0);
    m_faces->addWidget(front);
    m_faces->addWidget(back);
    m_faces->setCurrentWidget(front);
    m_turn->setDuration(durationMs);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(180.0);
    m_turn->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angle = value.toDouble();
        update();
    });
    connect(m_turn, &QVariantAnimation::finished, this, [this] {
        m_leaving = QPixmap();
        m_arriving = QPixmap();
        QWidget *up = m_frontUp ? m_front : m_back;
        m_faces->setCurrentWidget(up);
        // turn() hid both faces. After a turn reversed midway, the face may still be the layout's
        // current one, so setCurrentWidget() changes nothing and only show() brings it back.
        up->show();
        update();
        Q_EMIT turned();
    });
}

bool FlipCard::isTurning() const { return m_turn->state() == QAbstractAnimation::Running; }

void FlipCard::turnToBack()
{
    if (m_frontUp)
        turn(false);
}

void FlipCard::turnToFront()
{
    if (!m_frontUp)
        turn(true);
}

void FlipCard::turn(bool toFront)
{
    QWidget *leaving = m_frontUp ? m_front : m_back;
    QWidget *arriving = toFront ? m_front : m_back;
    // Stopping midway does not emit finished, so an interrupted turn sends no turned().
    m_turn->stop();
    // Both faces at the card's size, pictured before the live one hides.
    arriving->resize(size());
    m_leaving = leaving->grab();
    m_arriving = arriving->grab();
    m_frontUp = toFront;
    m_angle = 0;
    leaving->hide();
    arriving->hide();
    m_turn->start();
    update();
}

void FlipCard::paintEvent(QPaintEvent *)
{
    if (!isTurning() || m_leaving.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    // The first half turns the leaving face away, the second brings the
    // other face round.
    const bool firstHalf = m_angle < 90;
    // The second half runs from -90 to 0, so at 120 the arriving face stands at -60 and ends flat,
    // not mirrored.
    const qreal angle = firstHalf ? m_angle : m_angle - 180;
    const QPointF centre = QRectF(rect()).center();
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(angle, Qt::YAxis);
    t.translate(-centre.x(), -centre.y());
    p.setTransform(t);
    p.drawPixmap(0, 0, firstHalf ? m_leaving : m_arriving);
}
