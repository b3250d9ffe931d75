#include "widgets/behaviour/focus_keeper.h"

#include "widgets/behaviour/app_filter.h"
#include "widgets/behaviour/dialog_place.h"
#include "widgets/behaviour/dialog_scrim.h"
#include "widgets/behaviour/focus_return.h"
#include "widgets/behaviour/tab_chain.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>

namespace {

// The window under every dialog opened over it, down to the application
// window (the one without a parent).
QWidget *rootOf(QWidget *window)
{
    while (window && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

// A control the keyboard can be given back to.
bool canTakeFocus(const QWidget *widget)
{
    return widget && widget->focusPolicy() != Qt::NoFocus && widget->isVisible() && widget->isEnabled()
           && widget->window()->isVisible();
}

class Keeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        // A window the window system maps or unmaps again (a minimised
        // window) opens or closes nothing.
        switch (event->type()) {
        case QEvent::Show:
            if (!event->spontaneous())
                opened(static_cast<QWidget *>(watched));
            break;
        case QEvent::Hide:
            if (!event->spontaneous())
                closed(watched);
            break;
        case QEvent::WindowActivate:
            activated(static_cast<QWidget *>(watched));
            break;
        default:
            break;
        }
        return false;
    }

private:
    struct Opened {
        QPointer<QDialog> dialog;
        QPointer<QWidget> host;       // the window it opened over
        FocusReturn::Place returnTo;  // the control that had the keyboard then
    };

    void opened(QWidget *widget)
    {
        auto *dialog = qobject_cast<QDialog *>(widget);
        if (!dialog || !dialog->isWindow() || !dialog->parentWidget())
            return;
        prune();
        QWidget *host = dialog->parentWidget()->window();
        // The keyboard's place now: in the window below, or in the dialog
        // that opens this one (a picture viewer opened from the carousel has
        // the application window as its parent).
        QWidget *focus = QApplication::focusWidget();
        if (!focus || focus->window() == dialog || !focus->window()->isVisible())
            focus = host->focusWidget();
        m_open.append({dialog, host, FocusReturn::placeOf(focus)});
    }

    void closed(QObject *object)
    {
        for (qsizetype i = 0; i < m_open.size(); ++i) {
            if (m_open.at(i).dialog == object) {
                const Opened entry = m_open.takeAt(i);
                // A dialog beside its window leaves the keyboard where the
                // person put it since.
                if (FocusKeeper::holdsWindow(entry.dialog))
                    giveBack(entry);
                return;
            }
        }
    }

    void giveBack(const Opened &entry)
    {
        QWidget *host = entry.host;
        if (!host || !host->isVisible())
            return;
        // The control, or its record's drawn anew; else where the host's
        // focus went meanwhile; else where the rule finds it (a list still
        // being drawn keeps it, or the window's first control).
        QWidget *target = FocusReturn::find(entry.returnTo);
        if (!target) {
            QWidget *kept = host->focusWidget();
            target = canTakeFocus(kept) && (kept->focusPolicy() & Qt::TabFocus) ? kept
                                                                                : FocusReturn::target(entry.returnTo, host);
        }
        QWidget *window = target ? target->window() : host;
        // Another dialog still holds that window: the keyboard stays with it.
        if (QDialog *top = topDialog(rootOf(window)); top && top != window) {
            activate(top);
            return;
        }
        // Asked even when the window counts as active still: the window
        // system may have given the keyboard to the dialog a moment before
        // it closed, without telling yet, and then to nobody.
        window->activateWindow();
        if (target)
            target->setFocus(Qt::OtherFocusReason);
    }

    void activated(QWidget *window)
    {
        if (!window->isWindow())
            return;
        QDialog *top = topDialog(rootOf(window));
        if (!top || top == window || !blockedBy(window, top))
            return;
        // After the window system's own step: it may still be activating
        // the window the person clicked.
        QTimer::singleShot(0, this, [this, top = QPointer<QDialog>(top), window = QPointer<QWidget>(window)] {
            if (top && window && top->isVisible() && QApplication::activeWindow() == window
                && topDialog(rootOf(window)) == top)
                activate(top);
        });
    }

    // Whether `window` lies below `top`: a window `top` opened over (through
    // the dialogs between them), or a dialog holding the same window that
    // opened before it.
    bool blockedBy(QWidget *window, QDialog *top) const
    {
        for (QWidget *below = top->parentWidget(); below; below = below->parentWidget()) {
            below = below->window();
            if (below == window)
                return true;
        }
        for (const Opened &entry : m_open) {
            if (entry.dialog == top)
                return false;
            if (entry.dialog == window)
                return true;
        }
        return false;
    }

    // The last opened dialog still holding a window of `root`.
    QDialog *topDialog(QWidget *root) const
    {
        for (qsizetype i = m_open.size() - 1; i >= 0; --i) {
            QDialog *dialog = m_open.at(i).dialog;
            if (dialog && dialog->isVisible() && FocusKeeper::holdsWindow(dialog) && rootOf(dialog) == root)
                return dialog;
        }
        return nullptr;
    }

    static void activate(QDialog *dialog)
    {
        DialogPlace::bringToFront(dialog);
    }

    void prune()
    {
        m_open.removeIf([](const Opened &entry) { return !entry.dialog; });
    }

    QList<Opened> m_open;
};

} // namespace

namespace FocusKeeper {

void install() { AppFilter::install<Keeper>(); }

QWidget *firstControl(QWidget *within)
{
    if (!within)
        return nullptr;
    QWidget *window = within->window();
    for (QWidget *stop : TabChain::stops(within)) {
        QWidget *control = stop;
        for (int depth = 0; control->focusProxy() && depth < 8; ++depth)
            control = control->focusProxy();
        if (control->isVisibleTo(window) && control->isEnabled())
            return control;
    }
    return nullptr;
}

bool holdsWindow(const QDialog *dialog)
{
    return dialog->isModal() || dialog->windowModality() != Qt::NonModal || DialogScrim::of(dialog);
}

} // namespace FocusKeeper
