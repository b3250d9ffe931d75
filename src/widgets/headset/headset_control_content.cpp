/*
 * Draws the headset timer with its two buttons and keeps both in step with a HeadsetTimerProvider.
 * The provider's changed signal runs redraw(), which reads the timer and hands its state to the
 * ring through showRound(); the ring stores the share and the running flag, and paintEvent() draws
 * from those stored values alone. A click only calls the provider, so the picture follows from the
 * provider's signal and not from the click handler. The timer is held by a QPointer and tested
 * before use, so the panel can outlive it and then keeps its last picture.
 */
#include "widgets/headset/headset_control_content.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "providers/headset_timer_provider.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"
#include "platform/clear_pixmap.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBellHeight = 100;
const QColor kStopped{0xBD, 0xBD, 0xBD};

// The object name is set here because paint() builds its style rules around it.
QPushButton *roundedButton(const QString &name)
{
    auto *button = new QPushButton;
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    button->setIconSize(QSize(24, 24));
    Theme::setTextStyle(button, 18, QFont::Bold);
    return button;
}

void paint(QPushButton *button, const QString &text, const IconFont::Glyph &glyph, const QColor &color)
{
    button->setText(text);
    button->setIcon(IconFont::icon(glyph, Qt::white, 24));
    // Padding and minimum height add up to 12 + 24 + 12 = 48, so a radius of 24 makes the ends
    // half circles. The hover and pressed shades derive from the one colour given.
    button->setStyleSheet(QStringLiteral("QPushButton#%1 { background: %2; color: white; border: none; "
                                         "border-radius: 24px; padding: 12px 28px; min-height: 24px; }"
                                         "QPushButton#%1:hover { background: %3; }"
                                         "QPushButton#%1:pressed { background: %4; }")
                              .arg(button->objectName(), color.name(), color.darker(108).name(),
                                   color.darker(118).name()));
}

} // namespace

// ------------------------------------------------------------------ ring

HeadsetTimerRing::HeadsetTimerRing(QWidget *parent)
    : QWidget(parent), m_bell(new QLabel), m_side(new QLabel), m_time(new QLabel)
{
    setObjectName(QStringLiteral("headsetTimerRing"));
    setFixedSize(side, side);
    // The margin of 12 + 16 = 28 on each side keeps the labels off the ring and leaves them a
    // square of 280 - 56 = 224.
    auto *column = Layouts::column(this, {stroke + 16, stroke + 16, stroke + 16, stroke + 16}, 4);
    column->addStretch(1);
    m_bell->setAlignment(Qt::AlignCenter);
    m_bell->setFixedHeight(kBellHeight);
    column->addWidget(m_bell);
    m_side->setObjectName(QStringLiteral("headsetSide"));
    m_side->setAlignment(Qt::AlignCenter);
    Theme::setTextStyle(m_side, 24, QFont::Bold);
    Theme::setTextColor(m_side, Theme::textPrimary);
    column->addWidget(m_side);
    m_time->setObjectName(QStringLiteral("headsetTime"));
    m_time->setAlignment(Qt::AlignCenter);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The families are tried in order, with the system's fixed font as the second choice. Digits
    // of equal width keep the time from shifting as it counts.
    mono.setFamilies({QStringLiteral("monospace"), mono.family()});
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(32);
    mono.setWeight(QFont::Black);
    m_time->setFont(mono);
    Theme::setTextColor(m_time, Theme::textPrimary);
    column->addWidget(m_time);
    column->addStretch(1);
    // Presses on the labels go to the ring, which has no mouse handling and leaves them to its
    // parents, so a card dragged by its whole surface can be grabbed here too.
    for (QLabel *label : {m_bell, m_side, m_time})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor HeadsetTimerRing::ringColor() const { return m_running ? Theme::brandRed : kStopped; }

QPixmap HeadsetTimerRing::bell(const QColor &tint) const
{
    const qreal dpr = devicePixelRatioF();
    QSvgRenderer svg(QStringLiteral(":/assets/icons/notification_icon.svg"));
    QPixmap pixmap = clearPixmap(QSize(kBellHeight, kBellHeight), dpr);
    QPainter p(&pixmap);
    svg.render(&p, QRectF(0, 0, kBellHeight, kBellHeight));
    // The drawing's own colour gives way to the tint.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // SourceIn scales the tint by the alpha already drawn, so the clear ground stays clear; over
    // an opaque ground the whole square would take the tint.
    p.fillRect(QRect(0, 0, kBellHeight, kBellHeight), tint);
    return pixmap;
}

void HeadsetTimerRing::showRound(qint64 remainingMs, bool running, const QString &sideName, const QString &time)
{
    // The inner division is between integers and drops part seconds: 1,799,999 ms gives 1799 s, a
    // share of about 0.4997. The clamp shows more than an hour as a full ring and a negative time
    // as an empty one.
    const qreal fraction = std::clamp(qreal(remainingMs / 1000) / 3600.0, 0.0, 1.0);
    // Compared before m_running is overwritten below. The null pixmap covers the first call, where
    // `running` may equal the initial false; after that the SVG is rendered again only when the
    // state flips.
    const bool runningChanged = running != m_running || m_bell->pixmap().isNull();
    m_fraction = fraction;
    m_running = running;
    if (runningChanged) {
        QColor body = Theme::textPrimary;
        body.setAlphaF(body.alphaF() * 0.7f);
        m_bell->setPixmap(bell(running ? body : kStopped));
    }
    m_side->setText(sideName);
    m_time->setText(time);
    update();
}

void HeadsetTimerRing::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen straddles its path, so the box moves in by half the stroke, 6 on each side, from 280
    // to 268. Without this the widget's edge would cut the outer half of the ring.
    const QRectF box = QRectF(rect()).adjusted(stroke / 2.0, stroke / 2.0, -stroke / 2.0, -stroke / 2.0);
    QColor track = Theme::brandRed;
    track.setAlphaF(0.15f);
    p.setPen(QPen(track, stroke));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(box);
    if (m_fraction <= 0)
        return;
    // Clockwise from the top.
    p.setPen(QPen(ringColor(), stroke, Qt::SolidLine, Qt::FlatCap));
    // Angles count in sixteenths of a degree and a negative span runs clockwise: a share of 0.25
    // gives -1440, a quarter that ends at three o'clock.
    p.drawArc(box, 90 * 16, -int(std::lround(m_fraction * 360 * 16)));
}

// --------------------------------------------------------------- content

HeadsetControlContent::HeadsetControlContent(HeadsetTimerProvider *timer, QWidget *parent)
    : QWidget(parent), m_timer(timer), m_ring(new HeadsetTimerRing), m_startPause(roundedButton(QStringLiteral("headsetStartPause"))),
      m_reset(roundedButton(QStringLiteral("headsetReset")))
{
    setObjectName(QStringLiteral("headsetControlContent"));
    setMaximumWidth(maximumWidth);
    auto *column = Layouts::column(this, {16, 16, 16, 16}, 32);
    column->addWidget(m_ring, 0, Qt::AlignHCenter);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    buttons->addWidget(m_startPause);
    buttons->addWidget(m_reset);
    buttons->addStretch(1);
    column->addLayout(buttons);
    paint(m_reset, QStringLiteral("Resetar"), Glyphs::refresh, Theme::red700);

    connect(m_startPause, &QPushButton::clicked, this, [this] {
        if (!m_timer)
            return;
        if (m_timer->isRunning())
            m_timer->stopTimer();
        else
            m_timer->startTimer();
    });
    connect(m_reset, &QPushButton::clicked, this, [this] {
        if (m_timer)
            m_timer->resetTimer();
    });
    if (m_timer)
        connect(m_timer, &HeadsetTimerProvider::changed, this, &HeadsetControlContent::redraw);
    // The timer may already be running when this view is made, and the signal tells only of later
    // changes.
    redraw();
}

void HeadsetControlContent::redraw()
{
    if (!m_timer)
        return;
    const bool running = m_timer->isRunning();
    m_ring->showRound(m_timer->remainingMs(), running, m_timer->currentSide(), m_timer->formattedRemainingTime());
    // m_buttonState starts at -1, which matches neither state, so the first pass styles the
    // button. Later passes stop here until the state flips, which spares a new style sheet on each
    // change of the time.
    if (int(running) == m_buttonState)
        return;
    m_buttonState = int(running);
    if (running)
        paint(m_startPause, QStringLiteral("Pausar"), Glyphs::pause, Theme::orange700);
    else
        paint(m_startPause, QStringLiteral("Iniciar"), Glyphs::playArrow, Theme::green600);
}
