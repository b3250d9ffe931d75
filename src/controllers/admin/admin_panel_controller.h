#pragma once

#include "controllers/feedback.h"
#include "controllers/reference_data.h"
#include "models/unidade_model.h"

#include <QList>
#include <QObject>

// The administration panel's one load: the units the time-slot editor is
// opened with, read afresh on every request.
//
//     auto *panel = new AdminPanelController(this);
//     connect(panel, &AdminPanelController::horariosReady, this, [this](const QList<Unidade> &units) { ... });
//     panel->openHorarios();          // waitingChanged(true) ... waitingChanged(false)
//
// Only a load that gave at least one unit hands them over; an empty list or
// a failure ends the wait and nothing else (the failure is still said as
// feedback, for whoever wants it). A wait given up (cancelHorarios) hands
// nothing over when its load ends.
class AdminPanelController : public QObject {
    Q_OBJECT
public:
    explicit AdminPanelController(QObject *parent = nullptr);

    bool isWaiting() const { return m_waiting; }
    void openHorarios();
    void cancelHorarios();

Q_SIGNALS:
    void waitingChanged(bool waiting);
    // The units, in the backend's order.
    void horariosReady(const QList<Unidade> &units);
    void feedback(const Feedback &message);

private:
    void settled();

    ReferenceData *m_units;
    bool m_waiting = false;
};
