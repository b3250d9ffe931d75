#pragma once

#include <QObject>

// Whether a drag started by one of the application's own widgets is running
// right now. While a drag runs, the widget it started from must stay alive
// (the platform's drag loop returns into it): owners that rebuild their
// widgets wait for finished() instead.
//
//     DragTracker::instance()->begin();
//     drag->exec(Qt::MoveAction);
//     DragTracker::instance()->end();
class DragTracker : public QObject {
    Q_OBJECT
public:
    static DragTracker *instance();
    bool isActive() const { return m_active > 0; }
    void begin() { ++m_active; }
    void end();

Q_SIGNALS:
    // A drag ended (dropped or abandoned); emitted once the drag loop is over.
    void finished();

private:
    int m_active = 0;
};
