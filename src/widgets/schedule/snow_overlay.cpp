/*
 * Paints falling flakes on a see-through child of the host. Everything follows from the animation
 * time m_nowMs: position() and opacity() work out a flake's look from it and the flake's start
 * time. tick() hands the real time passed to advance(), which moves the animation time, restarts
 * landed flakes and marks the areas that paintEvent() has to draw.
 */
#include "widgets/schedule/snow_overlay.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

namespace {

// The rounded Glyphs::rounded::acUnit of Material Symbols.

} // namespace

SnowOverlay::SnowOverlay(QWidget *host) : SnowOverlay(host, Settings{}, QRandomGenerator::global()->generate()) {}

SnowOverlay::SnowOverlay(QWidget *host, const Settings &settings, quint32 seed)
    : QWidget(host), m_settings(settings), m_random(seed)
{
    m_flakes.resize(static_cast<size_t>(qMax(0, m_settings.flakeCount)));
    for (Flake &flake : m_flakes)
        restart(flake, between(m_settings.firstTopMin, m_settings.bottom));
    init(host);
}

void SnowOverlay::init(QWidget *host)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    m_timer.setInterval(m_settings.frameIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &SnowOverlay::tick);
    if (host) {
        setGeometry(host->rect());
        host->installEventFilter(this);
    }
    lower();
    show();
}

int SnowOverlay::between(int low, int high)
{
    if (high <= low)
        return low;
    // bounded() leaves out its upper end, hence the + 1: between(90, 230) can return both 90 and
    // 230.
    return static_cast<int>(m_random.bounded(low, high + 1));
}

void SnowOverlay::restart(Flake &flake, int top)
{
    flake.left = between(m_settings.leftMin, m_settings.leftMax);
    flake.sway = between(m_settings.swayMin, m_settings.swayMax);
    // At least 1, because position() and opacity() divide by these times.
    flake.swayTimeMs = qMax(1, between(m_settings.swayTimeMinMs, m_settings.swayTimeMaxMs));
    flake.fallTimeMs = qMax(1, between(m_settings.fallTimeMinMs, m_settings.fallTimeMaxMs));
    flake.top = top;
    flake.startMs = m_nowMs;
}

QPointF SnowOverlay::position(const Flake &flake) const
{
    const qint64 age = m_nowMs - flake.startMs;
    const qreal fall = qBound(0.0, qreal(age) / flake.fallTimeMs, 1.0);
    const qreal y = flake.top + (m_settings.bottom - flake.top) * fall;

    // Back and forth: 0 → sway over one sway time, then back again.
    const qint64 swayPeriod = 2 * qint64(flake.swayTimeMs);
    // With a sway time of 5000 and an age of 7500 the phase is 1.5, which folds back to 0.5:
    // halfway on the return.
    qreal phase = qreal(age % swayPeriod) / flake.swayTimeMs;
    if (phase > 1.0)
        phase = 2.0 - phase;
    static const QEasingCurve sine(QEasingCurve::InOutSine);
    const qreal x = flake.left + flake.sway * sine.valueForProgress(phase);
    return {x, y};
}

qreal SnowOverlay::opacity(const Flake &flake) const
{
    const qreal fall = qBound(0.0, qreal(m_nowMs - flake.startMs) / flake.fallTimeMs, 1.0);
    static const QEasingCurve circ(QEasingCurve::InCirc);
    return 1.0 - circ.valueForProgress(fall);
}

void SnowOverlay::advance(qint64 ms)
{
    // Only where a flake was and where it is now needs repainting: the
    // content beneath the rest of the card stays as it is.
    const int side = m_settings.flakeSize + 2;
    // For a flake of 4 the square is 6 wide and starts one pixel early. A flake at x 10.7 reaches
    // into pixel 14, and the square covers 9 to 14.
    const auto around = [side](QPointF at) { return QRect(int(at.x()) - 1, int(at.y()) - 1, side, side); };
    QRegion dirty;
    for (const Flake &flake : m_flakes)
        dirty += around(position(flake));
    // The old places must be collected before this line, since position() depends on m_nowMs. A
    // negative step counts as 0.
    m_nowMs += qMax<qint64>(0, ms);
    for (Flake &flake : m_flakes) {
        if (m_nowMs - flake.startMs >= flake.fallTimeMs)
            restart(flake, m_settings.restartTop);
        dirty += around(position(flake));
    }
    update(dirty);
}

void SnowOverlay::tick()
{
    advance(m_clock.restart());
}

void SnowOverlay::paintEvent(QPaintEvent *event)
{
    if (m_flakes.empty())
        return;
    const qreal dpr = devicePixelRatioF();
    if (m_glyph.isNull() || !qFuzzyCompare(m_glyph.devicePixelRatio(), dpr))
        m_glyph = IconFont::pixmap(Glyphs::rounded::acUnit, m_settings.color, m_settings.flakeSize, dpr);

    QPainter p(this);
    // A flake is tested by its top-left corner, so the area grows up and left by one flake size;
    // otherwise flakes reaching in from there would be left out.
    const QRectF dirty = QRectF(event->rect()).adjusted(-m_settings.flakeSize, -m_settings.flakeSize, 0, 0);
    for (const Flake &flake : m_flakes) {
        const QPointF at = position(flake);
        if (!dirty.contains(at))
            continue;
        p.setOpacity(opacity(flake));
        p.drawPixmap(at, m_glyph);
    }
}

void SnowOverlay::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Starting the clock afresh keeps the hidden time out of the next step, so the flakes go on
    // from where they stopped.
    m_clock.start();
    m_timer.start();
}

void SnowOverlay::hideEvent(QHideEvent *event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

bool SnowOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}
