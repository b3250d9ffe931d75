#include "widgets/behaviour/wheel_guard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QMouseEvent>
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

// The field is, or holds, the widget the gesture began over.
bool beganOver(const QWidget *field, const QWidget *origin)
{
    return origin && (origin == field || field->isAncestorOf(origin));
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

WheelGesture::Turn WheelGesture::follow(const QWheelEvent &event)
{
    const quint64 time = event.timestamp();
    const int phase = int(event.phase());
    if (m_seen && time != 0 && time == m_time && event.globalPosition() == m_position
        && event.angleDelta() == m_angle && event.pixelDelta() == m_pixels && phase == m_phase)
        return Turn::Repeat;

    bool begins = !m_seen || time == 0 || event.phase() == Qt::ScrollBegin || time < m_time;
    if (!begins) {
        if (event.phase() == Qt::ScrollUpdate || event.phase() == Qt::ScrollEnd)
            begins = m_ended;   // a touchpad says where its gestures end
        else if (event.phase() == Qt::NoScrollPhase)
            begins = m_ended || time - m_time > quint64(pauseMs);
        // Momentum goes on with the gesture that set it going.
    }
    m_seen = true;
    m_time = time;
    m_position = event.globalPosition();
    m_angle = event.angleDelta();
    m_pixels = event.pixelDelta();
    m_phase = phase;
    m_ended = event.phase() == Qt::ScrollEnd;
    return begins ? Turn::Begins : Turn::Continues;
}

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
    } else if (m_pageScrolledAt
               && (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress
                   || event->type() == QEvent::FocusIn)) {
        // The pointer moves on its own (not a move Qt makes up when the page
        // slides under it), or the person clicks or tabs somewhere: what
        // lies under the pointer now is where they aim.
        if (event->type() != QEvent::MouseMove
            || static_cast<QMouseEvent *>(event)->globalPosition() != *m_pageScrolledAt)
            m_pageScrolledAt.reset();
    } else if (event->type() == QEvent::Wheel && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        auto *wheel = static_cast<QWheelEvent *>(event);
        const WheelGesture::Turn turn = m_gesture.follow(*wheel);
        // A turn first reaches the widget under the pointer: where its gesture began.
        if (turn == WheelGesture::Turn::Begins) {
            m_origin = widget;
            m_originSlidUnder = m_pageScrolledAt == wheel->globalPosition();
        }
        QWidget *control = passingOn(widget);
        const bool field = covers(widget);
        const bool aimed = holdsFocus(widget) && beganOver(widget, m_origin) && !m_originSlidUnder;
        if (!control && field && !aimed)
            control = widget;
        if (control) {
            passOn(control, wheel);
            m_pageScrolledAt = wheel->globalPosition();
            return true;
        }
        // The field steps; anything else goes on towards the page.
        if (field)
            m_pageScrolledAt.reset();
        else
            m_pageScrolledAt = wheel->globalPosition();
    }
    return QObject::eventFilter(watched, event);
}
