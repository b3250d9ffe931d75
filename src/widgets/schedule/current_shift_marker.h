#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

// The live marking of the duty schedule: the weekday cells
// (EscalaWidgets::ShiftCell) whose shift is under way by the clock lit, the
// others dim. It ticks every minute from its making; at each tick its owner
// marks the cells it shows again.
//
//     m_marker.mark({card}, false);   // a card just built: at once
//     connect(&m_marker, &CurrentShiftMarker::tick, this, [this] { m_marker.mark(shownCards()); });
class CurrentShiftMarker : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    static constexpr int intervalMs = 60 * 1000;

    explicit CurrentShiftMarker(Clock clock, QObject *parent = nullptr);

    // The clock's time now.
    QDateTime now() const { return m_clock(); }
    const QTimer &timer() const { return m_timer; }

    // Every weekday cell inside `roots` lit or dimmed for now, fading to it
    // or, without `animate`, at once.
    void mark(const QList<QWidget *> &roots, bool animate = true) const;

Q_SIGNALS:
    // A minute went by.
    void tick();

private:
    Clock m_clock;
    QTimer m_timer;
};
