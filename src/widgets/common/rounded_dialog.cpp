#include "widgets/common/rounded_dialog.h"

#include "widgets/behaviour/dialog_place.h"
#include "widgets/behaviour/dialog_scrim.h"
#include "widgets/theme/theme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

constexpr int kShadowMargin = 24;

// Rounded, anti-aliased edges need a compositing window system; elsewhere
// (X11 without a compositor, the offscreen platform) the corners are cut
// with a mask instead.
bool platformBlendsWindows()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("windows") || platform == QLatin1String("cocoa")
        || platform.startsWith(QLatin1String("wayland"));
}

QWidget *mainWindowOf(QWidget *parent) { return parent ? parent->window() : nullptr; }

} // namespace

RoundedDialog::RoundedDialog(QWidget *parent)
    : QDialog(mainWindowOf(parent), Qt::Dialog | Qt::FramelessWindowHint), m_surface(new QFrame(this)),
      m_translucent(platformBlendsWindows())
{
    setModal(true);
    m_surface->setObjectName(QStringLiteral("dialogSurface"));
    m_surface->setAttribute(Qt::WA_StyledBackground);
    restyleSurface();
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    if (m_translucent) {
        setAttribute(Qt::WA_TranslucentBackground);
        outer->setContentsMargins(kShadowMargin, kShadowMargin, kShadowMargin, kShadowMargin);
        // Elevation 24: a wide, soft shadow.
        Theme::addShadow(m_surface, 40, QColor(0, 0, 0, 70), QPointF(0, 8), m_radius);
    } else {
        outer->setContentsMargins(0, 0, 0, 0);
    }
    outer->addWidget(m_surface);
    followOpener(parent);
}

void RoundedDialog::followOpener(QWidget *opener)
{
    disconnect(m_openerGone);
    m_opener = opener;
    // The window takes the dialog with it; a widget inside it does not.
    if (!opener || opener == parentWidget())
        return;
    // Queued: the opener is half destroyed when it says so, and the focus
    // going back as the dialog closes must not land in it.
    m_openerGone = connect(
        opener, &QObject::destroyed, this,
        [this] {
            if (isVisible())
                reject();
        },
        Qt::QueuedConnection);
}

RoundedDialog::~RoundedDialog()
{
    for (QWidget *window : {m_watchedHost.data(), m_watchedWindow.data()}) {
        if (window)
            window->removeEventFilter(this);
    }
}

int RoundedDialog::preferredHeight(int width) const
{
    QLayout *layout = m_surface->layout();
    if (!layout)
        return m_surface->sizeHint().height();
    const int wanted = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
    return std::max(wanted, layout->totalMinimumSize().height());
}

void RoundedDialog::setCornerRadius(int radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    restyleSurface();
    cutCorners();
    if (m_translucent)
        Theme::addShadow(m_surface, 40, QColor(0, 0, 0, 70), QPointF(0, 8), m_radius);
}

void RoundedDialog::setSurfaceColor(const QColor &color)
{
    m_surfaceColor = color;
    restyleSurface();
}

void RoundedDialog::restyleSurface()
{
    m_surface->setStyleSheet(QStringLiteral("#dialogSurface { background-color: %1; border-radius: %2px; }")
                                 .arg(m_surfaceColor.name())
                                 .arg(m_radius));
}

int RoundedDialog::shadowMargin() const { return m_translucent ? kShadowMargin : 0; }

void RoundedDialog::place()
{
    // Within the application's window (less its margin), whatever dialog it
    // opens over, and centred over the window below.
    const QRect area = DialogPlace::room(this);
    const int margin = shadowMargin();
    const int surfaceWidth = std::max(200, std::min(m_maxWidth, area.width()));
    const int surfaceHeight = std::max(120, std::min(preferredHeight(surfaceWidth), area.height()));
    resize(surfaceWidth + 2 * margin, surfaceHeight + 2 * margin);
    // Centred at the size it took: content that cannot shrink keeps it larger.
    move(DialogPlace::centredCorner(this, size()));
}

void RoundedDialog::followContent(QWidget *content) { content->installEventFilter(this); }

void RoundedDialog::placeSoon()
{
    if (m_placeDue)
        return;
    m_placeDue = true;
    QTimer::singleShot(0, this, [this] {
        m_placeDue = false;
        if (isVisible())
            place();
    });
}

bool RoundedDialog::event(QEvent *event)
{
    // Given a parent after it was made (a screen built elsewhere, handed to
    // the window): it belongs to that one now.
    if (event->type() == QEvent::ParentChange)
        followOpener(parentWidget());
    const bool handled = QDialog::event(event);
    // The surface's wishes changed: a widget came, went or grew.
    if (event->type() == QEvent::LayoutRequest && isVisible())
        placeSoon();
    return handled;
}

bool RoundedDialog::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_exposing && type == QEvent::Expose && m_exposing->isExposed()) {
        // The window draws itself for this expose first; then the cover.
        QWindow *handle = m_exposing;
        handle->removeEventFilter(this);
        m_exposing = nullptr;
        const bool handled = static_cast<QObject *>(handle)->event(event);
        if (isVisible())
            DialogScrim::cover(this);
        return handled;
    }
    const bool window = watched == m_watchedHost || watched == m_watchedWindow;
    if (window && isVisible() && (type == QEvent::Resize || type == QEvent::Move)) {
        place();
    } else if (!window && type == QEvent::LayoutRequest && isVisible()) {
        placeSoon();
    }
    return QDialog::eventFilter(watched, event);
}

void RoundedDialog::showEvent(QShowEvent *event)
{
    place();
    // The window below and the application's window: the dialog follows
    // their size and place.
    QWidget *host = parentWidget();
    QWidget *window = DialogPlace::applicationWindow(this);
    if (window == this || window == host)
        window = nullptr;
    if (host != m_watchedHost || window != m_watchedWindow) {
        for (QWidget *old : {m_watchedHost.data(), m_watchedWindow.data()}) {
            if (old)
                old->removeEventFilter(this);
        }
        m_watchedHost = host;
        m_watchedWindow = window;
        for (QWidget *now : {host, window}) {
            if (now)
                now->installEventFilter(this);
        }
    }
    // Dim the window below while the dialog is open, once the dialog is
    // drawn on the screen.
    QWindow *handle = windowHandle();
    if (handle && !handle->isExposed()) {
        // What the window below still has to draw is drawn before the dialog
        // is mapped: until the dialog's first frame, its place shows what the
        // screen held there (X11 without a compositor), and that must be the
        // window as it is now (not the sign-in card just after signing in).
        if (QWidget *below = host ? host->window() : nullptr)
            QCoreApplication::sendPostedEvents(below, QEvent::UpdateRequest);
        if (m_exposing != handle) {
            m_exposing = handle;
            handle->installEventFilter(this);
        }
    } else {
        DialogScrim::cover(this);
    }
    QDialog::showEvent(event);
}

void RoundedDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    cutCorners();
}

void RoundedDialog::cutCorners()
{
    if (m_translucent)
        return;
    if (m_radius <= 0) {
        clearMask();
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

DialogScrollArea::DialogScrollArea(QWidget *content, QWidget *parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(content);
    // After setWidget, which gives the content a background of its own.
    Theme::makeTransparent(this);
}

int DialogScrollArea::heightForWidth(int width) const
{
    const QWidget *content = widget();
    if (!content)
        return 0;
    const int inner = width - 2 * frameWidth();
    const int wanted = content->hasHeightForWidth() ? content->heightForWidth(inner) : content->sizeHint().height();
    return wanted + 2 * frameWidth();
}

QSize DialogScrollArea::sizeHint() const
{
    const QWidget *content = widget();
    const QSize wanted = content ? content->sizeHint() : QSize();
    return {wanted.width() + 2 * frameWidth(), heightForWidth(wanted.width() + 2 * frameWidth())};
}

// Shorter than its content where the window is: it scrolls.
QSize DialogScrollArea::minimumSizeHint() const { return {100, 80}; }

bool DialogScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    // The content asks for another size: so does the scrolling part, which
    // its layout (and the dialog after it) hears of.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}
