#include "widgets/common/snack_bar.h"

#include "widgets/behaviour/dialog_place.h"
#include "widgets/theme/theme.h"
#include "widgets/common/navigator.h"

#include <QApplication>
#include <QRect>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <tuple>

namespace {
constexpr int kMargin = 24;
constexpr int kMaxWidth = 640;
constexpr int kAboveBar = 8;         // between a message and a bar kept clear, or a dialog
constexpr int kSnackEdge = 8;        // the least room between a message and the window's edge
constexpr int kSnackNarrowest = 280; // the narrowest a message beside a dialog may be

// Every message on screen, whichever widget holds it at the moment.
QList<QPointer<SnackBar>> &shown()
{
    static QList<QPointer<SnackBar>> bars;
    return bars;
}

// The bars that messages keep clear of.
QList<QPointer<QWidget>> &bottomBars()
{
    static QList<QPointer<QWidget>> bars;
    return bars;
}

bool isBottomBar(const QObject *object)
{
    return std::any_of(bottomBars().cbegin(), bottomBars().cend(),
                       [object](const QPointer<QWidget> &bar) { return bar == object; });
}

// How many windows lie below `window`: a dialog opened from another dialog
// lies above it.
int windowDepth(const QWidget *window)
{
    int depth = 0;
    for (const QWidget *w = window->parentWidget(); w; w = w->parentWidget()) {
        if (w->isWindow())
            ++depth;
    }
    return depth;
}
} // namespace

QWidget *SnackBar::hostWindow(const QWidget *context)
{
    QWidget *win = context ? context->window() : nullptr;
    // From inside a dialog, the message belongs to the window below it.
    while (win && qobject_cast<QDialog *>(win) && win->parentWidget())
        win = win->parentWidget()->window();
    return win;
}

QColor SnackBar::colorFor(Kind kind)
{
    switch (kind) {
    case Kind::Success:
        return QColor(0x4C, 0xAF, 0x50);
    case Kind::Error:
        return QColor(0xF4, 0x43, 0x36);
    case Kind::Warning:
        return QColor(0xFF, 0x98, 0x00);
    case Kind::Info:
        return QColor(0x21, 0x96, 0xF3);
    case Kind::Default:
        break;
    }
    return QColor(0x32, 0x32, 0x32);
}

QWidget *SnackBar::dialogOver(QWidget *host, const QWidget *context)
{
    const auto over = [host](QWidget *window) {
        // A dialog of this window, or one without a window that blocks them all.
        return window && window != host && window->isVisible()
            && (hostWindow(window) == host || !window->parentWidget());
    };
    // Every dialog open over the window counts, modal or not (one that a
    // press outside closes is not modal), whether or not it is the active
    // window at this moment: the window system may not have handed the
    // focus back yet after a dialog above it closed.
    QList<QWidget *> open;
    QWidget *modal = QApplication::activeModalWidget();
    if (over(modal))
        open << modal;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != modal && qobject_cast<QDialog *>(window) && over(window))
            open << window;
    }
    if (open.isEmpty())
        return nullptr;
    // The top-most: the one opened from the most others; between equals, the
    // modal one, the active one, the one the message comes from.
    QWidget *active = QApplication::activeWindow();
    QWidget *own = context ? context->window() : nullptr;
    const auto rank = [&](QWidget *window) {
        return std::tuple(windowDepth(window), window == modal, window == active, window == own);
    };
    return *std::max_element(open.cbegin(), open.cend(),
                             [&](QWidget *a, QWidget *b) { return rank(a) < rank(b); });
}

SnackBar *SnackBar::show(QWidget *context, const QString &text, Kind kind, int durationMs)
{
    QWidget *host = hostWindow(context);
    if (!host)
        return nullptr;
    if (SnackBar *old = current(host)) {
        old->hide();
        old->deleteLater();
    }
    auto *bar = new SnackBar(host, text, kind, durationMs);
    if (QWidget *dialog = dialogOver(host, context))
        bar->floatAbove(dialog);
    bar->place();
    bar->QFrame::show();
    bar->raise();
    return bar;
}

SnackBar *SnackBar::show(QWidget *context, const Feedback &feedback)
{
    // A screen that has left its navigator has nothing more to say.
    if (!Navigator::isMounted(context))
        return nullptr;
    Kind kind = Kind::Info;
    if (feedback.kind == Feedback::Success)
        kind = Kind::Success;
    else if (feedback.kind == Feedback::Error)
        kind = Kind::Error;
    else if (feedback.kind == Feedback::Warning)
        kind = Kind::Warning;
    else if (feedback.kind == Feedback::Plain)
        kind = Kind::Default;
    return show(context, feedback.text, kind);
}

void SnackBar::keepAbove(QWidget *bottomBar)
{
    if (!bottomBar || isBottomBar(bottomBar))
        return;
    bottomBars().removeAll(nullptr);
    bottomBars().append(bottomBar);
}

SnackBar *SnackBar::current(const QWidget *context)
{
    QWidget *host = hostWindow(context);
    if (!host)
        return nullptr;
    for (const QPointer<SnackBar> &bar : std::as_const(shown())) {
        if (bar && bar->m_host == host && bar->isVisible())
            return bar;
    }
    return nullptr;
}

SnackBar::SnackBar(QWidget *host, const QString &text, Kind kind, int durationMs)
    : QFrame(host), m_host(host), m_label(Theme::plainLabel(text, this)), m_kind(kind)
{
    shown().removeAll(nullptr);
    shown().append(this);
    setObjectName(QStringLiteral("snackBar"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#snackBar { background: %1; border-radius: 4px; }"
                                 " QLabel { color: white; background: transparent; }")
                      .arg(colorFor(kind).name()));
    m_label->setWordWrap(true);
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Theme::setTextStyle(m_label, 14);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(m_label);
    host->installEventFilter(this);
    for (const QPointer<QWidget> &bar : std::as_const(bottomBars())) {
        if (bar)
            bar->installEventFilter(this);
    }

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        hide();
        deleteLater();
    });
    m_timer->start(durationMs);
}

QString SnackBar::text() const { return m_label->text(); }

bool SnackBar::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_host && (type == QEvent::Resize || type == QEvent::Move || type == QEvent::LayoutRequest))
        place();
    if (watched == m_host && type == QEvent::ChildAdded && !m_dialog)
        QTimer::singleShot(0, this, [this] { raise(); });
    if (watched == m_dialog && m_dialog && type == QEvent::Hide)
        land();
    // The dialog below moved or changed its size (it follows its window).
    else if (watched == m_dialog && m_dialog && (type == QEvent::Move || type == QEvent::Resize))
        place();
    // A bar kept clear came, went or moved: once its layout has settled.
    if ((type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move || type == QEvent::Resize)
        && isBottomBar(watched))
        QMetaObject::invokeMethod(this, &SnackBar::place, Qt::QueuedConnection);
    return QFrame::eventFilter(watched, event);
}

void SnackBar::floatAbove(QWidget *dialog)
{
    m_dialog = dialog;
    // A window of its own that belongs to the dialog stays above it. Where
    // it covers the dialog's edge, presses go through to the dialog.
    setParent(dialog, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus
                          | Qt::WindowTransparentForInput);
    setAttribute(Qt::WA_ShowWithoutActivating);
    dialog->installEventFilter(this);
}

void SnackBar::land()
{
    m_dialog->removeEventFilter(this);
    m_dialog = nullptr;
    // Replaced or timed out: hidden on purpose, and gone soon.
    const bool stillDue = !isHidden() && m_timer->isActive();
    hide();
    deleteLater();
    if (!stillDue || !m_host)
        return;
    // The dialog may be going with its window: the message goes on in the
    // window only once control is back in the event loop, not at all when
    // the window is gone by then, and never over a newer message.
    const QString text = m_label->text();
    const Kind kind = m_kind;
    const int remaining = std::max(1, m_timer->remainingTime());
    QWidget *host = m_host;
    QMetaObject::invokeMethod(
        host,
        [host, text, kind, remaining] {
            if (!SnackBar::current(host))
                SnackBar::show(host, text, kind, remaining);
        },
        Qt::QueuedConnection);
}

int SnackBar::barLimit(const QRect &span) const
{
    int limit = std::numeric_limits<int>::max();
    // The bars of the window the message is over (a dialog's, while it
    // floats above one), and those of the window below that the dialog
    // leaves in sight (a floating button beside it).
    const QWidget *over = m_dialog ? m_dialog.data() : m_host.data();
    const QRect dialog = m_dialog ? QRect(m_host->mapFromGlobal(m_dialog->frameGeometry().topLeft()),
                                          m_dialog->frameGeometry().size())
                                  : QRect();
    for (const QPointer<QWidget> &bar : std::as_const(bottomBars())) {
        if (!bar || !bar->isVisible())
            continue;
        const QRect area(m_host->mapFromGlobal(bar->mapToGlobal(QPoint(0, 0))), bar->size());
        const bool inSight = bar->window() == over || (m_dialog && bar->window() == m_host && !dialog.intersects(area));
        if (!inSight || area.right() < span.left() || area.left() > span.right() || area.bottom() < span.top())
            continue;
        limit = std::min(limit, area.top() - kAboveBar);
    }
    return limit;
}

int SnackBar::bottomLimit(const QRect &span) const { return std::min(m_host->height() - kMargin, barLimit(span)); }

void SnackBar::keepRoomIn(QWidget *dialog, int height)
{
    giveRoomBack();
    m_roomKept = dialog;
    DialogPlace::keepBottomFree(dialog, height);
}

void SnackBar::giveRoomBack()
{
    if (m_roomKept)
        DialogPlace::keepBottomFree(m_roomKept, 0);
    m_roomKept = nullptr;
}

void SnackBar::hideEvent(QHideEvent *event)
{
    giveRoomBack();
    QFrame::hideEvent(event);
}

QRect SnackBar::clearOf(const QRect &spot) const
{
    const QRect dialog(m_host->mapFromGlobal(m_dialog->frameGeometry().topLeft()), m_dialog->frameGeometry().size());
    if (!spot.intersects(dialog))
        return spot;
    const QRect window = m_host->rect().adjusted(kSnackEdge, kSnackEdge, -kSnackEdge, -kSnackEdge);
    // Below the dialog, then above it; neither over a bar kept clear.
    const auto fits = [&](const QRect &r) { return window.contains(r) && r.bottom() < barLimit(r); };
    QRect below = spot;
    below.moveTop(dialog.bottom() + 1 + kAboveBar);
    if (fits(below))
        return below;
    QRect above = spot;
    above.moveBottom(dialog.top() - 1 - kAboveBar);
    if (fits(above))
        return above;
    // Beside it, at the usual height, narrower where it must.
    const int right = window.right() - dialog.right() - kAboveBar;
    const int left = dialog.left() - window.left() - kAboveBar;
    const int room = std::max(right, left);
    if (room >= kSnackNarrowest) {
        const int width = std::min(spot.width(), room);
        const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
        const int x = right >= left ? dialog.right() + 1 + kAboveBar + (room - width) / 2
                                    : window.left() + (room - width) / 2;
        // At the usual height, above a bar kept clear there.
        const int bars = barLimit(QRect(x, 0, width, m_host->height())) - 1;
        const int bottom = std::min({spot.bottom(), window.bottom(), bars});
        return {x, std::max(window.top(), bottom - height + 1), width, height};
    }
    // The dialog leaves no such room.
    return {};
}

void SnackBar::place()
{
    if (!m_host)
        return;
    const int width = std::min(kMaxWidth, m_host->width() - 2 * kMargin);
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    const int left = (m_host->width() - width) / 2;
    const int bottom = bottomLimit(QRect(left, 0, width, 1));
    QRect spot(left, std::max(0, bottom - height), width, height);
    // A message about a dialog does not cover it. Where the dialog leaves no
    // room for it, the dialog makes some (higher, or shorter) while the
    // message stands at its usual place.
    if (m_dialog) {
        if (const QRect clear = clearOf(spot); clear.isValid())
            spot = clear;
        else if (m_roomKept != m_dialog)
            keepRoomIn(m_dialog, spot.height() + kAboveBar);
    }
    if (isWindow())
        spot.moveTopLeft(m_host->mapToGlobal(spot.topLeft()));
    setGeometry(spot);
}
