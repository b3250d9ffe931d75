#include "widgets/theme/wheel_guard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QWheelEvent>

namespace {

constexpr const char *kPassesOn = "wheelPassesOn";

// The control marked with passOnAlways() that holds `widget`, if any.
QWidget *passingOn(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (w->property(kPassesOn).toBool())
            return w;
    }
    return nullptr;
}

bool holdsFocus(const QWidget *field)
{
    const QWidget *focused = QApplication::focusWidget();
    return field->hasFocus() || (focused && field->isAncestorOf(focused));
}

// Hands the wheel to the field's ancestors, nearest first, until one takes
// it: the same way Qt passes on a wheel that a widget leaves alone.
void passOn(QWidget *field, QWheelEvent *event)
{
    for (QWidget *w = field; !w->isWindow() && !w->testAttribute(Qt::WA_NoMousePropagation);) {
        w = w->parentWidget();
        if (!w)
            break;
        QWheelEvent copy(w->mapFromGlobal(event->globalPosition()), event->globalPosition(), event->pixelDelta(),
                         event->angleDelta(), event->buttons(), event->modifiers(), event->phase(),
                         event->inverted(), event->source(), event->pointingDevice());
        copy.setTimestamp(event->timestamp());
        copy.setAccepted(true);
        if (QCoreApplication::sendEvent(w, &copy) && copy.isAccepted())
            break;
    }
    event->accept();
}

} // namespace

void WheelGuard::install()
{
    static QPointer<WheelGuard> installed;
    auto *app = QCoreApplication::instance();
    if (!app || installed)
        return;
    installed = new WheelGuard(app);
    app->installEventFilter(installed);
}

void WheelGuard::passOnAlways(QWidget *control) { control->setProperty(kPassesOn, true); }

bool WheelGuard::covers(const QObject *object)
{
    return qobject_cast<const QComboBox *>(object) || qobject_cast<const QAbstractSpinBox *>(object);
}

bool WheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Polish && covers(watched)) {
        // Qt gives these fields the focus on a wheel turn; a click or Tab must do it.
        auto *field = static_cast<QWidget *>(watched);
        if (field->focusPolicy() == Qt::WheelFocus)
            field->setFocusPolicy(Qt::StrongFocus);
    } else if (event->type() == QEvent::Wheel && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        QWidget *control = passingOn(widget);
        if (!control && covers(widget) && !holdsFocus(widget))
            control = widget;
        if (control) {
            passOn(control, static_cast<QWheelEvent *>(event));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
