/*
 * Wraps one waiting flag around the unit load of ReferenceData: openHorarios raises it, and
 * whichever of settled and cancelHorarios comes first lowers it.
 */
#include "controllers/admin/admin_panel_controller.h"

AdminPanelController::AdminPanelController(QObject *parent) : QObject(parent), m_units(new ReferenceData(this))
{
    connect(m_units, &ReferenceData::unitsSettled, this, &AdminPanelController::settled);
}

void AdminPanelController::openHorarios()
{
    if (m_waiting)
        return;
    // Raised before the reload, so a load that settled within the call would still find the wait
    // open.
    m_waiting = true;
    Q_EMIT waitingChanged(true);
    m_units->reloadUnits();
}

void AdminPanelController::cancelHorarios()
{
    if (!m_waiting)
        return;
    m_waiting = false;
    Q_EMIT waitingChanged(false);
}

void AdminPanelController::settled()
{
    if (!m_waiting)
        return;
    // Lowered before the results go out, so a slot may open again at once.
    m_waiting = false;
    Q_EMIT waitingChanged(false);
    if (m_units->unitsState() == ReferenceData::State::Failed) {
        Q_EMIT feedback({QStringLiteral("Erro ao carregar unidades: ") + m_units->unitsError(), Feedback::Error});
        return;
    }
    if (!m_units->units().isEmpty())
        Q_EMIT horariosReady(m_units->units());
}
