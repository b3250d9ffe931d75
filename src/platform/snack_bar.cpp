/*
 * Shows a short message at the bottom of a window and removes it after a time. show finds the host
 * window, retires the bar visible there, then creates and places the new one as a child of the
 * host. From then on the bar follows the host through an event filter, and its own timer ends it.
 */
#include "platform/snack_bar.h"

#include "app/theme.h"
#include "platform/navigator.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

namespace {
constexpr int kMargin = 24;
constexpr int kMaxWidth = 640;
} // namespace

// Climbs through nested dialogs: one opened from another over the main window leads to the main
// window. A dialog without a parent is its own host.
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

// The host owns the bar, which also deletes itself, so callers must not keep the pointer beyond
// its display time. Without a context there is no host, and the result is null.
SnackBar *SnackBar::show(QWidget *context, const QString &text, Kind kind, int durationMs)
{
    QWidget *host = hostWindow(context);
    if (!host)
        return nullptr;
    if (SnackBar *old = current(host)) {
        // deleteLater waits for the event loop; hiding first takes the bar off the screen now and
        // makes current skip it.
        old->hide();
        old->deleteLater();
    }
    auto *bar = new SnackBar(host, text, kind, durationMs);
    bar->place();
    // Qualified, because the static show overloads hide the inherited one.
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
    return show(context, feedback.text, kind);
}

SnackBar *SnackBar::current(const QWidget *context)
{
    QWidget *host = hostWindow(context);
    if (!host)
        return nullptr;
    // Direct children only, so a bar deeper in the window's widget tree is not taken for this
    // host's.
    const auto bars = host->findChildren<SnackBar *>(Qt::FindDirectChildrenOnly);
    for (SnackBar *bar : bars) {
        if (bar->isVisible())
            return bar;
    }
    return nullptr;
}

SnackBar::SnackBar(QWidget *host, const QString &text, Kind kind, int durationMs)
    : QFrame(host), m_label(new QLabel(text, this)), m_kind(kind)
{
    // The name must match the #snackBar selector below, which keeps the bar's background off its
    // children.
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

    // As a child of the bar, the timer dies with it, so a replaced bar gets no late call.
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this] {
        hide();
        deleteLater();
    });
    timer->start(durationMs);
}

QString SnackBar::text() const { return m_label->text(); }

bool SnackBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        place();
    // ChildAdded arrives while the new child may still be under construction, so raising waits for
    // the next turn of the event loop. Passing `this` cancels the call if the bar is deleted
    // first.
    if (watched == parent() && event->type() == QEvent::ChildAdded)
        QTimer::singleShot(0, this, [this] { raise(); });
    return QFrame::eventFilter(watched, event);
}

void SnackBar::place()
{
    auto *host = parentWidget();
    // A host 1000 wide gives a bar of 640 starting at 180; one 400 wide gives 352 starting at 24.
    const int width = std::min(kMaxWidth, host->width() - 2 * kMargin);
    // The wrapped label makes the height depend on the width; the size hint serves when no such
    // height is given.
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    setGeometry((host->width() - width) / 2, host->height() - height - kMargin, width, height);
}
