#include "widgets/common/suggestion_popup.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

#include <utility>

namespace SuggestionPopup {

namespace {

// Watches the popup before the completer does (a filter installed later
// runs first).
class OutsidePress : public QObject {
public:
    OutsidePress(QCompleter *completer, QAbstractItemView *popup) : QObject(completer), m_completer(completer)
    {
        // The press is passed on here, once: the platform must not replay it.
        popup->setAttribute(Qt::WA_NoMouseReplay);
        popup->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && watched == m_popupWindow && m_pressed) {
            // The window system gives the release to the list's window, which
            // had the press: it belongs to what the press went to.
            auto *release = static_cast<QMouseEvent *>(event);
            QPointer<QWidget> target = std::exchange(m_pressed, nullptr);
            const QPointF local = target->mapFromGlobal(release->globalPosition());
            const QPointF scene = target->window()->mapFromGlobal(release->globalPosition());
            QMouseEvent passed(QEvent::MouseButtonRelease, local, scene, release->globalPosition(), release->button(),
                               release->buttons(), release->modifiers(), release->pointingDevice());
            QApplication::sendEvent(target, &passed);
            return true;
        }
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        auto *popup = qobject_cast<QWidget *>(watched);
        QWidget *field = m_completer ? m_completer->widget() : nullptr;
        if (!popup || !popup->isVisible() || !field)
            return false;
        auto *press = static_cast<QMouseEvent *>(event);
        const QPoint global = press->globalPosition().toPoint();
        if (popup->rect().contains(popup->mapFromGlobal(global)))
            return false;
        if (QWindow *handle = popup->windowHandle(); handle && handle != m_popupWindow) {
            m_popupWindow = handle;
            handle->installEventFilter(this);
        }
        popup->hide();
        m_pressed = pass(field->window(), global, *press);
        return true;
    }

private:
    // What a press on `window` at `global` does: the focus goes to the
    // first widget under it that takes focus by click, and the widget
    // under it gets the press, and later its release. Gives that widget.
    static QWidget *pass(QWidget *window, const QPoint &global, const QMouseEvent &press)
    {
        const QPoint inWindow = window->mapFromGlobal(global);
        if (!window->rect().contains(inWindow))
            return nullptr;
        QPointer<QWidget> target = window->childAt(inWindow);
        if (!target)
            target = window;
        for (QWidget *w = target; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
                w->setFocus(Qt::MouseFocusReason);
                break;
            }
        }
        if (!target)
            return nullptr;
        const QPointF local = target->mapFromGlobal(press.globalPosition());
        const QPointF scene = window->mapFromGlobal(press.globalPosition());
        QMouseEvent passed(QEvent::MouseButtonPress, local, scene, press.globalPosition(), press.button(),
                           press.buttons(), press.modifiers(), press.pointingDevice());
        QApplication::sendEvent(target, &passed);
        return target;
    }

    QPointer<QCompleter> m_completer;
    QPointer<QWindow> m_popupWindow;
    QPointer<QWidget> m_pressed;   // what the last passed press went to, until its release
};

} // namespace

void passOutsidePresses(QCompleter *completer)
{
    if (completer)
        new OutsidePress(completer, completer->popup());
}

} // namespace SuggestionPopup
