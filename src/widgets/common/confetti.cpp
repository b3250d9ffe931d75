/*
 * Animates a burst of particles on an overlay above the host widget. play empties the list, shows
 * the overlay and restarts clock and timer; each tick then runs step, which emits what is due,
 * moves every particle by the time really elapsed and asks for a repaint. m_lastMs is the time of
 * the previous step and has to go back to zero together with the clock. step itself ends the burst
 * by stopping the timer and hiding the overlay.
 */
#include "widgets/common/confetti.h"

#include <QEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QtMath>

namespace {

constexpr int kFrameMs = 16;
constexpr int kPerSecond = 120;          // particles emitted per second of the burst
constexpr qreal kGravity = 380.0;        // px per second squared
constexpr qreal kDrag = 0.6;             // share of the speed lost per second
constexpr int kLifeAfterBurstMs = 2500;  // the last particles have this long to fall

} // namespace

Confetti::Confetti(QWidget *host, QList<QColor> colors, int durationMs)
    : QWidget(host), m_host(host), m_colors(std::move(colors)), m_durationMs(durationMs)
{
    setObjectName(QStringLiteral("confetti"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // emitParticles picks a colour by random index, so the list must hold at least one.
    if (m_colors.isEmpty())
        m_colors = {Qt::red};
    m_timer.setInterval(kFrameMs);
    connect(&m_timer, &QTimer::timeout, this, &Confetti::step);
    if (host) {
        host->installEventFilter(this);
        setGeometry(host->rect());
    }
    hide();
}

void Confetti::play()
{
    ++m_plays;
    m_particles.clear();
    if (m_host)
        setGeometry(m_host->rect());
    raise();
    show();
    m_clock.start();
    m_lastMs = 0;
    m_timer.start();
}

bool Confetti::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        setGeometry(m_host->rect());
    return QWidget::eventFilter(watched, event);
}

void Confetti::emitParticles(int count)
{
    QRandomGenerator *random = QRandomGenerator::global();
    const QPointF origin(width() / 2.0, 0);
    for (int i = 0; i < count; ++i) {
        const qreal direction = random->bounded(2.0 * M_PI);
        const qreal speed = 120 + random->bounded(260.0);
        m_particles.append({origin, QPointF(qCos(direction) * speed, qSin(direction) * speed),
                            random->bounded(360.0), -360 + random->bounded(720.0),
                            m_colors.at(random->bounded(int(m_colors.size()))),
                            QSizeF(6 + random->bounded(6.0), 3 + random->bounded(4.0))});
    }
}

void Confetti::step()
{
    const qint64 now = m_clock.elapsed();
    const qreal dt = (now - m_lastMs) / 1000.0;
    if (now < m_durationMs) {
        // As many as are due since the burst began, so a slow frame loses none.
        const int due = int(now * kPerSecond / 1000) - int(m_lastMs * kPerSecond / 1000);
        // Ticks at 16 and 32 ms make totals of 1 and 3, so one particle is emitted and then two.
        // The first step emits at least one, even when it comes too early for any to be due.
        emitParticles(qMax(due, m_lastMs == 0 ? 1 : 0));
    }
    m_lastMs = now;
    // The room above lets particles thrown upwards fall back into view: at the top speed of 380
    // they rise at most 380² / (2 * 380) = 190 px.
    const QRectF area = QRectF(rect()).adjusted(-40, -200, 40, 40);
    // Backwards, so that removing one does not shift those still to be moved.
    for (qsizetype i = m_particles.size() - 1; i >= 0; --i) {
        Particle &p = m_particles[i];
        // Without the lower bound, a step longer than about 1.67 s would reverse the speed.
        p.velocity *= qMax(0.0, 1.0 - kDrag * dt);
        p.velocity.ry() += kGravity * dt;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
        if (!area.contains(p.position))
            m_particles.removeAt(i);
    }
    if (now >= m_durationMs && (m_particles.isEmpty() || now >= m_durationMs + kLifeAfterBurstMs)) {
        m_timer.stop();
        m_particles.clear();
        hide();
    }
    update();
}

void Confetti::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const Particle &p : std::as_const(m_particles)) {
        painter.save();
        // The origin moves to the particle's centre, so it turns about itself; restore undoes this
        // for the next one.
        painter.translate(p.position);
        painter.rotate(p.angle);
        painter.setBrush(p.color);
        painter.drawRect(QRectF(-p.size.width() / 2, -p.size.height() / 2, p.size.width(), p.size.height()));
        painter.restore();
    }
}
