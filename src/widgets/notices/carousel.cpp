/*
 * Turns pages one after another: the timer's signal reaches onTimeout, which drops the tick while
 * turnsPaused holds and otherwise calls turn. A turn takes pictures of the pages, hides the live
 * ones and animates from one whole position to the next; the values pass through setPosition, and
 * paintEvent draws from them. The position keeps growing over the rounds, and itemAt maps it back
 * to a page. Being shown or hidden starts or stops both the timer and the application-wide event
 * filter that watches for presses.
 */
#include "widgets/notices/carousel.h"

#include <QApplication>
#include <QDialog>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>

namespace {

// The timer of a carousel in use: a QTimer.
class IntervalTimer : public CarouselTimer {
public:
    explicit IntervalTimer(QObject *parent) : CarouselTimer(parent)
    {
        connect(&m_timer, &QTimer::timeout, this, &CarouselTimer::timeout);
    }
    void start(int ms) override { m_timer.start(ms); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

QEasingCurve cubicBezier(qreal x1, qreal y1, qreal x2, qreal y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The start (0, 0) is implied and the end is fixed at (1, 1), so callers give only the two
    // control points.
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

} // namespace

Carousel::Carousel(QWidget *parent, CarouselTimer *timer)
    : QWidget(parent), m_timer(timer ? timer : new IntervalTimer(this)), m_animation(new QVariantAnimation(this))
{
    // Makes a timer passed in a child too, so it is deleted with the carousel.
    m_timer->setParent(this);
    connect(m_timer, &CarouselTimer::timeout, this, &Carousel::onTimeout);
    m_animation->setDuration(turnDurationMs);
    m_animation->setEasingCurve(fastOutSlowIn());
    // Setting the next turn's values on a finished animation also reports a
    // value: only a running turn moves the pages.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        if (isTurning())
            setPosition(v.toReal());
    });
    // Runs only when a turn reaches its end. The animation already counts as stopped here, so
    // showLivePage does not return early. A stop() part way sends no such signal, so turn and
    // setPages tidy up themselves.
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        setPosition(m_animation->endValue().toReal());
        m_pictures.clear();
        showLivePage();
        update();
    });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

Carousel::~Carousel()
{
    if (m_filtering)
        qApp->removeEventFilter(this);
}

void Carousel::setPages(const QList<QWidget *> &pages)
{
    // The old pages are deleted before the new ones are adopted, so no page may be in both lists.
    m_animation->stop();
    qDeleteAll(m_pages);
    m_pages = pages;
    m_pictures.clear();
    for (QWidget *p : std::as_const(m_pages))
        p->setParent(this);
    m_position = 0;
    const bool changed = m_currentIndex != 0;
    m_currentIndex = 0;
    layoutPages();
    showLivePage();
    if (changed)
        Q_EMIT currentIndexChanged(0);
}

bool Carousel::isTurning() const { return m_animation->state() == QAbstractAnimation::Running; }

QRect Carousel::pageRect() const
{
    // At 1000 x 360 the 16:9 width is 640, so the page starts at 180 + 5 = 185 and is 630 wide.
    const int h = height();
    const int w = qMin(width(), int(std::lround(h * 16.0 / 9.0)));
    const int left = (width() - w) / 2 + pageMargin;
    return QRect(left, 0, qMax(0, w - 2 * pageMargin), h);
}

void Carousel::turn()
{
    if (m_pages.isEmpty())
        return;
    if (isTurning()) {
        // A turn due before the last one ended: finish that one first.
        const qreal end = m_animation->endValue().toReal();
        // Cut at 2.6 on its way to 3, the turn would stay part way; setting the end by hand lets
        // the next one run from 3 to 4.
        m_animation->stop();
        setPosition(end);
    }
    const qreal from = std::round(m_position);
    m_pictures.clear();
    for (int i = 0; i < m_pages.size(); ++i)
        m_pictures.append(pictureOf(i));
    // Children paint above their parent, so a page left visible would cover the pictures.
    for (QWidget *p : std::as_const(m_pages))
        p->hide();
    m_animation->setStartValue(from);
    m_animation->setEndValue(from + 1);
    m_animation->start();
}

bool Carousel::turnsPaused() const
{
    if (m_pressed || !isVisible())
        return true;
    QWidget *own = window();
    for (QDialog *d : own->findChildren<QDialog *>()) {
        if (d != own && d->isVisible())
            return true;
    }
    // Catches modal windows that are not children of this one; a modal that contains the carousel
    // does not pause it.
    QWidget *modal = QApplication::activeModalWidget();
    return modal && modal != own && !modal->isAncestorOf(this);
}

qreal Carousel::pageScale(qreal distance)
{
    // A neighbour at distance 1 gives the ratio 0.7, which is then eased; from 10/3 pages away the
    // size is 0.
    const qreal ratio = qBound(0.0, 1.0 - std::abs(distance) * 0.3, 1.0);
    return easeOut().valueForProgress(ratio);
}

QEasingCurve Carousel::easeOut() { return cubicBezier(0.0, 0.0, 0.58, 1.0); }

QEasingCurve Carousel::fastOutSlowIn() { return cubicBezier(0.4, 0.0, 0.2, 1.0); }

void Carousel::onTimeout()
{
    if (!turnsPaused())
        turn();
}

void Carousel::setPosition(qreal position)
{
    m_position = position;
    if (!m_pages.isEmpty()) {
        // Rounding changes the index half way: going from 0 to 1, the signal is sent once, when
        // the position reaches 0.5.
        const int index = itemAt(std::llround(position));
        if (index != m_currentIndex) {
            m_currentIndex = index;
            Q_EMIT currentIndexChanged(index);
        }
    }
    update();
}

int Carousel::itemAt(qint64 slot) const
{
    // The second modulo brings negative slots into range: with 3 pages, slot -1 gives 2 and slot 3
    // gives 0. There must be at least one page, which the callers check.
    const qint64 n = m_pages.size();
    return int(((slot % n) + n) % n);
}

QPixmap Carousel::pictureOf(int item)
{
    QWidget *p = m_pages[item];
    p->setGeometry(pageRect());
    // Applies a pending layout now, so the picture has the contents in place at the new size.
    if (QLayout *l = p->layout())
        l->activate();
    return p->grab();
}

void Carousel::layoutPages()
{
    const QRect area = pageRect();
    for (QWidget *p : std::as_const(m_pages))
        p->setGeometry(area);
}

void Carousel::showLivePage()
{
    if (isTurning())
        return;
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages[i]->setVisible(i == m_currentIndex);
}

void Carousel::paintEvent(QPaintEvent *)
{
    if (!isTurning() || m_pictures.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect area = pageRect();
    // At 2.25, slots 2 and 3 are drawn, their centres a quarter of the view's width to the left
    // and three quarters to the right.
    const qint64 first = qint64(std::floor(m_position));
    for (qint64 slot = first; slot <= first + 1; ++slot) {
        const qreal d = qreal(slot) - m_position;
        const qreal scale = pageScale(d);
        if (scale <= 0)
            continue;
        const QPixmap &picture = m_pictures[itemAt(slot)];
        const QPointF centre = QRectF(area).center() + QPointF(d * width(), 0);
        const QSizeF size = QSizeF(area.size()) * scale;
        painter.drawPixmap(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size), picture,
                           QRectF(picture.rect()));
    }
}

void Carousel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPages();
}

void Carousel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
    m_timer->start(turnIntervalMs);
}

void Carousel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_filtering) {
        qApp->removeEventFilter(this);
        m_filtering = false;
    }
    // With the filter gone, the release of a held press would not be seen and the carousel would
    // stay paused.
    m_pressed = false;
    m_timer->stop();
}

bool Carousel::eventFilter(QObject *watched, QEvent *event)
{
    // Presses anywhere on the carousel, its pages included.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (!m_pressed && (w == this || isAncestorOf(w))) {
            m_pressed = true;
            m_timer->stop();
        }
    } else if (event->type() == QEvent::MouseButtonRelease && m_pressed) {
        // The release counts wherever it happens, even outside the carousel, as long as the press
        // began on it.
        m_pressed = false;
        if (isVisible())
            m_timer->start(turnIntervalMs);
    }
    return QWidget::eventFilter(watched, event);
}
