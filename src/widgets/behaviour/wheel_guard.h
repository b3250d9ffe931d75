#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <optional>

class QWheelEvent;
class QWidget;

// The turns of a wheel that belong together. A gesture begins with the first
// turn after a pause of more than `pauseMs`, or where a touchpad says it
// begins; a turn that carries no time (sent by code) is a gesture of its
// own. One turn reaches several widgets on its way up to the window, each
// time as the same event or as a copy with the same time and position:
// those repeats are told apart from new turns.
//
//     switch (m_gesture.follow(*wheel)) {
//     case WheelGesture::Turn::Repeat: return false;   // seen already
//     case WheelGesture::Turn::Begins: m_origin = widget; break;
//     case WheelGesture::Turn::Continues: break;
//     }
class WheelGesture {
public:
    static constexpr int pauseMs = 400;
    enum class Turn { Begins, Continues, Repeat };

    Turn follow(const QWheelEvent &event);

private:
    bool m_seen = false;
    bool m_ended = true;
    quint64 m_time = 0;
    QPointF m_position;
    QPoint m_angle;
    QPoint m_pixels;
    int m_phase = 0;
};

// The mouse wheel changes only what the person picked; otherwise it scrolls
// the page. Three rules, one filter for the whole application:
//
// - A value field (drop-down, spin box, date or time field) steps its value
//   only when the person aims at it: they picked it (clicked it, reached it
//   by Tab or Shift+Tab, or worked it by keys: not a focus its dialog or the
//   program gave it), it still has the focus, the wheel gesture began over
//   it, and the pointer was brought there (moved or pressed since the wheel
//   last scrolled the page). Otherwise the wheel goes on to what scrolls
//   around the field, so neither opening a dialog on a drop-down nor
//   scrolling a page ever changes a field on the way, not even a focused
//   field that the page brings under the pointer while it scrolls, nor when
//   the person pauses and turns on without moving. The wheel alone never
//   gives such a field the focus. A drop-down's open list takes the wheel as
//   usual.
// - A tab bar never changes its tab under the wheel: the wheel scrolls what
//   lies around it.
// - A strip that scrolls sideways only (a row of cards in a page) lets an
//   upright turn scroll the page (or nothing, while the page fits its
//   window); it scrolls by a sideways turn, or by an upright one with Shift
//   held. A strip in no page (the dashboard's navigation row) keeps the
//   wheel.
//
// Behaviour::install installs it:
//
//     WheelGuard::install();
class WheelGuard : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Installs the filter on the application once; later calls do nothing.
    static void install();
    // True for the fields the rule covers.
    static bool covers(const QObject *object);
    // Every wheel turned over `control` goes on to what scrolls around it,
    // focused or not: for a control whose own wheel step would change what
    // it shows on the way (a month calendar turning its pages).
    static void passOnAlways(QWidget *control);
    // Whether the person picked `field` (see above) and it still has the focus.
    static bool isPicked(const QWidget *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void notePicks(QObject *watched, QEvent *event);
    bool wheel(QWidget *widget, QWheelEvent *wheel);

    WheelGesture m_gesture;
    QPointer<QWidget> m_origin;   // where the current gesture began
    bool m_originSlidUnder = false;   // ... a field the page brought under a resting pointer
    std::optional<QPointF> m_pageScrolledAt;   // the pointer's place when a turn last went to the page
    bool m_keyboard = false;   // the person's last act was a key press
};
