#include "widgets/behaviour/dialog_place.h"

#include "widgets/behaviour/app_filter.h"
#include "widgets/behaviour/title_bar.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>

namespace {

// The room a message keeps free at the bottom of a dialog's room, in pixels.
constexpr const char *kFreeBottom = "dialogPlaceFreeBottom";

bool isDialogWindow(const QObject *object)
{
    const auto *dialog = qobject_cast<const QDialog *>(object);
    return dialog && dialog->isWindow();
}

bool isFramed(const QWidget *dialog) { return !dialog->windowFlags().testFlag(Qt::FramelessWindowHint); }

// What the window system's frame adds to the dialog (nothing before it has
// framed it, nor without a window manager). The toolkit reads a frame when
// first asked and keeps it until the dialog's next move or resize; read
// while the window manager was still building it (openbox on a loaded
// machine: a frame of a few pixels around no dialog), it is smaller than the
// dialog and adds nothing: the dialog is fitted as if unframed (the margin
// leaves its frame room) until a later move or resize brings it up to date.
QSize frameExtra(const QWidget *dialog)
{
    return (dialog->frameGeometry().size() - dialog->geometry().size()).expandedTo(QSize(0, 0));
}

// A dialog whose content cannot shrink to its room (the toolkit's print
// dialog with its options unfolded, in a small window) gets its content in
// a scrolling area, once: it can then be fitted, and scrolls. A button row
// at the foot of its layout stays below the area, in sight.
void scrollContent(QDialog *dialog)
{
    QLayout *layout = dialog->layout();
    if (!layout || dialog->findChild<QScrollArea *>(QStringLiteral("dialogPlaceScroll"), Qt::FindDirectChildrenOnly))
        return;
    QWidget *buttons = nullptr;
    const QMargins margins = layout->contentsMargins();
    if (auto *box = qobject_cast<QBoxLayout *>(layout); box && box->count() > 0) {
        QWidget *last = box->itemAt(box->count() - 1)->widget();
        if (qobject_cast<QDialogButtonBox *>(last)) {
            box->removeWidget(last);
            buttons = last;
        }
    }
    auto *content = new QWidget;
    content->setLayout(layout);   // takes the layout and its widgets over
    auto *scroll = new QScrollArea(dialog);
    scroll->setObjectName(QStringLiteral("dialogPlaceScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(scroll, 1);
    if (buttons) {
        auto *row = new QVBoxLayout;
        row->setContentsMargins(margins.left(), layout->spacing() > 0 ? layout->spacing() : margins.top(),
                                margins.right(), margins.bottom());
        row->addWidget(buttons);
        outer->addLayout(row);
    }
    // Its new minimum before it is fitted.
    outer->activate();
}

// Whether `dialog` cannot be as small as its room.
bool largerThanRoom(const QWidget *dialog)
{
    const QSize room = DialogPlace::room(dialog).size() - frameExtra(dialog);
    const QSize least = dialog->minimumSize().expandedTo(dialog->minimumSizeHint());
    return least.width() > room.width() || least.height() > room.height();
}

// Keeps one framed dialog fitted: its size when first shown is what it asks
// for, and so is a size it takes of itself later (options unfolded); it is
// fitted again when shown, when it changes its size, when the application's
// window or the window below it is resized or moved, and when its frame
// arrives.
class DialogFollower : public QObject {
public:
    static void attach(QDialog *dialog)
    {
        DialogFollower *follower = of(dialog);
        if (!follower)
            follower = new DialogFollower(dialog);
        follower->shown();
    }
    static DialogFollower *of(const QWidget *dialog)
    {
        return dynamic_cast<DialogFollower *>(
            dialog->findChild<QObject *>(QStringLiteral("dialogFollower"), Qt::FindDirectChildrenOnly));
    }

    void fitNow()
    {
        m_fitting = true;
        m_frame = frameExtra(m_dialog);
        if (largerThanRoom(m_dialog))
            scrollContent(m_dialog);
        DialogPlace::fit(m_dialog, m_wanted);
        m_placed = m_dialog->size();
        m_fitting = false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched == m_dialog) {
            // The frame came (or changed) around the dialog.
            if ((type == QEvent::Move || type == QEvent::Resize) && m_dialog->isVisible()
                && frameExtra(m_dialog) != m_frame) {
                fitNow();
            } else if (type == QEvent::LayoutRequest && m_dialog->isVisible()) {
                // Before its layout grows it (options unfolded): it asks
                // for that much more, within its room, scrolling where it
                // cannot shrink to it.
                growing();
            } else if (type == QEvent::Resize && !m_fitting && m_dialog->isVisible() && m_dialog->size() != m_placed) {
                // It took another size of itself: what it asks for now
                // (once for a size the window system insists on), placed
                // again once that resize is over.
                QTimer::singleShot(0, this, [this] {
                    if (m_dialog->isVisible() && m_dialog->size() != m_placed && m_dialog->size() != m_wanted) {
                        m_wanted = m_dialog->size();
                        fitNow();
                    }
                });
            }
        } else if ((type == QEvent::Resize || type == QEvent::Move) && m_dialog->isVisible()) {
            fitNow();
        }
        return false;
    }

private:
    void growing()
    {
        QLayout *layout = m_dialog->layout();
        if (!layout)
            return;
        const QSize least = layout->totalMinimumSize();
        if (least.width() <= m_dialog->width() && least.height() <= m_dialog->height())
            return;
        m_wanted = m_dialog->size().expandedTo(least);
        fitNow();
    }

    explicit DialogFollower(QDialog *dialog) : QObject(dialog), m_dialog(dialog)
    {
        setObjectName(QStringLiteral("dialogFollower"));
        dialog->installEventFilter(this);
    }

    void shown()
    {
        if (!m_wanted.isValid())
            m_wanted = m_dialog->size();
        watchWindows();
        fitNow();
        // A dialog that sizes itself as it shows (the toolkit's message box)
        // has done so once control is back in the event loop.
        QTimer::singleShot(0, this, [this] {
            if (!m_dialog->isVisible())
                return;
            if (m_dialog->size() != m_placed)
                m_wanted = m_dialog->size();
            fitNow();
        });
    }

    // The windows whose size and place the dialog follows.
    void watchWindows()
    {
        QWidget *below = m_dialog->parentWidget() ? m_dialog->parentWidget()->window() : nullptr;
        QWidget *application = DialogPlace::applicationWindow(m_dialog);
        for (QPointer<QWidget> *held : {&m_below, &m_application}) {
            if (*held)
                (*held)->removeEventFilter(this);
        }
        m_below = below;
        m_application = application != m_dialog ? application : nullptr;
        for (QWidget *window : {m_below.data(), m_application.data()}) {
            if (window)
                window->installEventFilter(this);
        }
    }

    QDialog *m_dialog;
    QPointer<QWidget> m_below;
    QPointer<QWidget> m_application;
    QSize m_wanted;
    QSize m_placed;
    QSize m_frame;
    bool m_fitting = false;
};

// Raises `dialog` and makes it the active window once it is shown, unless a
// window opened over it meanwhile (that one stays on top).
bool offscreen()
{
    return QGuiApplication::platformName() == u"offscreen";
}

void raiseSoon(QDialog *dialog)
{
    QPointer<QDialog> held(dialog);
    QTimer::singleShot(0, dialog, [held] {
        if (!held || !held->isVisible())
            return;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top == held || !top->isVisible())
                continue;
            for (QWidget *w = top->parentWidget(); w; w = w->parentWidget()) {
                if (w == held)
                    return;
            }
        }
        if (!held->testAttribute(Qt::WA_ShowWithoutActivating)
            && !held->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
            DialogPlace::bringToFront(held);
        else if (!offscreen())
            held->raise();
    });
}

class Placer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType() || !isDialogWindow(watched))
            return false;
        auto *dialog = static_cast<QDialog *>(watched);
        if (!dialog->parentWidget())
            return false;
        // Before the message box sets its own size as it shows: wide
        // enough for its title in the window manager's bar.
        if (auto *box = qobject_cast<QMessageBox *>(dialog); box && isFramed(box))
            TitleBar::widen(box, DialogPlace::room(box).width());
        if (isFramed(dialog))
            DialogFollower::attach(dialog);
        raiseSoon(dialog);
        return false;
    }
};

} // namespace

namespace DialogPlace {

void bringToFront(QWidget *window)
{
    if (!offscreen())
        window->raise();
    window->activateWindow();
}

QWidget *applicationWindow(const QWidget *widget)
{
    QWidget *window = widget ? widget->window() : nullptr;
    while (window && qobject_cast<QDialog *>(window) && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

namespace {

// The application window's area (the screen's available area without one).
QRect applicationArea(const QWidget *dialog)
{
    const QWidget *application = applicationWindow(dialog);
    if (application && application != dialog->window())
        return application->geometry();
    const QScreen *screen = dialog->screen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

int bottomKeptFree(const QWidget *dialog) { return std::max(0, dialog->property(kFreeBottom).toInt()); }

QRect room(const QWidget *dialog)
{
    const QRect area = applicationArea(dialog);
    QRect inside = area.adjusted(margin, margin, -margin, -margin);
    if (!inside.isValid())
        inside = area;
    if (const int free = bottomKeptFree(dialog); free > 0)
        inside.setBottom(std::max(inside.top() + inside.height() / 2, inside.bottom() - free));
    return inside;
}

QPoint centredCorner(const QWidget *dialog, QSize frameSize)
{
    // Placed anywhere inside the window (above the room a message keeps
    // free); sized by the room, so the margin stays but for rounding.
    QRect bounds = applicationArea(dialog);
    if (bottomKeptFree(dialog) > 0)
        bounds.setBottom(room(dialog).bottom());
    const QWidget *below = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    const QPoint centre = below && below != dialog ? below->geometry().center() : bounds.center();
    // Centred over the window below, kept inside the window; larger than
    // the window, centred on it.
    const auto along = [](int middle, int length, int start, int span) {
        if (length > span)
            return start + (span - length) / 2;
        return std::clamp(middle - length / 2, start, start + span - length);
    };
    return {along(centre.x(), frameSize.width(), bounds.x(), bounds.width()),
            along(centre.y(), frameSize.height(), bounds.y(), bounds.height())};
}

void fit(QWidget *dialog, QSize wanted)
{
    const QSize frame = frameExtra(dialog);
    const QSize size = wanted.boundedTo(room(dialog).size() - frame)
                           .expandedTo(dialog->minimumSize())
                           .boundedTo(dialog->maximumSize());
    if (size != dialog->size())
        dialog->resize(size);
    const QPoint corner = centredCorner(dialog, size + frame);
    if (corner != dialog->frameGeometry().topLeft())
        dialog->move(corner);
}

void keepBottomFree(QWidget *dialog, int height)
{
    if (dialog->property(kFreeBottom).toInt() == height)
        return;
    dialog->setProperty(kFreeBottom, height > 0 ? QVariant(height) : QVariant());
    if (!dialog->isVisible())
        return;
    if (DialogFollower *follower = DialogFollower::of(dialog))
        follower->fitNow();
    else
        // The application's frameless dialogs place themselves again when
        // their wishes change.
        QCoreApplication::postEvent(dialog, new QEvent(QEvent::LayoutRequest));
}

void install() { AppFilter::install<Placer>(); }

} // namespace DialogPlace
