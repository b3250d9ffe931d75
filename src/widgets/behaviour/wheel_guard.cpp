#include "widgets/behaviour/wheel_guard.h"

#include "widgets/behaviour/app_filter.h"
#include "widgets/behaviour/modifier_key.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QAbstractScrollArea>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>

namespace {

constexpr const char *kPassesOn = "wheelPassesOn";
// Set on a value field the person picked, until its focus leaves it.
constexpr const char *kPicked = "wheelPicked";

// The control that holds `widget` and passes every turn on, if any: one
// marked with passOnAlways(), or a tab bar (its own wheel step changes the
// tab).
QWidget *passingOn(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (w->property(kPassesOn).toBool() || qobject_cast<QTabBar *>(w))
            return w;
    }
    return nullptr;
}

// The value field that is, or holds, `widget` (a spin box's own line edit),
// within its window (a drop-down's open list is a window of its own).
QWidget *valueFieldOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (WheelGuard::covers(w))
            return w;
    }
    return nullptr;
}

bool barScrolls(const QScrollBar *bar) { return bar && bar->maximum() > bar->minimum(); }

// The nearest scroll area around `widget` (the turn reached what it holds,
// or its scroll bar) when it scrolls sideways only and lies in a page that
// scrolls upright (when its content is taller than it): a strip of cards
// in a page. Null for anything else.
QAbstractScrollArea *sidewaysStrip(QWidget *widget)
{
    QAbstractScrollArea *strip = nullptr;
    for (QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        auto *area = qobject_cast<QAbstractScrollArea *>(w);
        if (!area)
            continue;
        if (!strip) {
            if (barScrolls(area->verticalScrollBar()) || area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
                return nullptr;
            strip = area;
        } else if (area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
            // A page, whether or not its content is taller than it now.
            return strip;
        }
    }
    return nullptr;
}

// An upright turn with Shift held, given to `strip` as the sideways turn it
// stands for (up is to the left).
void turnSideways(QAbstractScrollArea *strip, QWheelEvent *event)
{
    const QPoint angle(event->angleDelta().y(), 0);
    const QPoint pixels(event->pixelDelta().y(), 0);
    QWidget *viewport = strip->viewport();
    QWheelEvent copy(viewport->mapFromGlobal(event->globalPosition()), event->globalPosition(), pixels, angle,
                     event->buttons(), event->modifiers() & ~Qt::ShiftModifier, event->phase(), event->inverted(),
                     event->source(), event->pointingDevice());
    copy.setTimestamp(event->timestamp());
    QCoreApplication::sendEvent(viewport, &copy);
    event->accept();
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

void WheelGuard::install() { AppFilter::install<WheelGuard>(); }

void WheelGuard::passOnAlways(QWidget *control) { control->setProperty(kPassesOn, true); }

bool WheelGuard::covers(const QObject *object)
{
    return qobject_cast<const QComboBox *>(object) || qobject_cast<const QAbstractSpinBox *>(object);
}

bool WheelGuard::isPicked(const QWidget *field) { return field && field->property(kPicked).toBool() && holdsFocus(field); }

bool WheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Polish:
        if (covers(watched)) {
            // Qt gives these fields the focus on a wheel turn; a click or Tab must do it.
            auto *field = static_cast<QWidget *>(watched);
            if (field->focusPolicy() == Qt::WheelFocus)
                field->setFocusPolicy(Qt::StrongFocus);
        }
        break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        notePicks(watched, event);
        break;
    case QEvent::Wheel:
        if (watched->isWidgetType() && wheel(static_cast<QWidget *>(watched), static_cast<QWheelEvent *>(event)))
            return true;
        break;
    default:
        break;
    }
    if (m_pageScrolledAt
        && (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress
            || event->type() == QEvent::FocusIn)) {
        // The pointer moves on its own (not a move Qt makes up when the page
        // slides under it), or the person clicks or tabs somewhere: what
        // lies under the pointer now is where they aim.
        if (event->type() != QEvent::MouseMove
            || static_cast<QMouseEvent *>(event)->globalPosition() != *m_pageScrolledAt)
            m_pageScrolledAt.reset();
    }
    return QObject::eventFilter(watched, event);
}

// Follows which value field the person picked: a press on it, a focus it
// got by Tab or Shift+Tab after a key, or a key it was given, picks it; a
// focus the program gives (a dialog opening on it, a control handing it on)
// does not. It stays picked while the window or a popup (its own list)
// takes the focus for a moment, and is let go once the focus leaves it.
void WheelGuard::notePicks(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return;
    auto *widget = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (isModifierKey(key))
            return;
        m_keyboard = true;
        // A key the field is worked with (not one that leaves it).
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape || widget != QApplication::focusWidget())
            return;
        if (QWidget *field = valueFieldOf(widget))
            field->setProperty(kPicked, true);
        return;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_keyboard = false;
        if (QWidget *field = valueFieldOf(widget))
            field->setProperty(kPicked, true);
        return;
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        QWidget *field = valueFieldOf(widget);
        if (!field)
            return;
        // Qt says "by Tab" also where it moves the focus on by itself (the
        // control that had it hidden after a click): a key must come first.
        if (reason == Qt::MouseFocusReason
            || (m_keyboard && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                               || reason == Qt::ShortcutFocusReason)))
            field->setProperty(kPicked, true);
        return;
    }
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return;
        QWidget *field = valueFieldOf(widget);
        if (!field || !field->property(kPicked).toBool())
            return;
        // The focus going on inside the field (a drop-down's own line edit),
        // or into the list it opens (a window of its own), keeps it.
        const QWidget *next = QApplication::focusWidget();
        while (next && next != field)
            next = next->parentWidget();
        if (!next)
            field->setProperty(kPicked, false);
        return;
    }
    default:
        return;
    }
}

bool WheelGuard::wheel(QWidget *widget, QWheelEvent *wheel)
{
    const WheelGesture::Turn turn = m_gesture.follow(*wheel);
    // A turn first reaches the widget under the pointer: where its gesture began.
    if (turn == WheelGesture::Turn::Begins) {
        m_origin = widget;
        m_originSlidUnder = m_pageScrolledAt == wheel->globalPosition();
    }
    const auto toPage = [&](QWidget *from) {
        passOn(from, wheel);
        m_pageScrolledAt = wheel->globalPosition();
        return true;
    };
    if (QWidget *control = passingOn(widget))
        return toPage(control);
    if (QWidget *field = valueFieldOf(widget); field == widget) {
        if (!isPicked(field) || !beganOver(field, m_origin) || m_originSlidUnder)
            return toPage(field);
        // The field steps.
        m_pageScrolledAt.reset();
        return false;
    }
    if (QAbstractScrollArea *strip = sidewaysStrip(widget)) {
        if (wheel->modifiers() & Qt::ShiftModifier) {
            turnSideways(strip, wheel);
            return true;
        }
        if (std::abs(wheel->angleDelta().y()) >= std::abs(wheel->angleDelta().x()))
            return toPage(strip);
    }
    // Anything else goes on towards the page.
    m_pageScrolledAt = wheel->globalPosition();
    return false;
}
