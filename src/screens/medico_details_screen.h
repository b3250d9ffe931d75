#pragma once

#include "models/medico_model.h"
#include "widgets/common/under_construction.h"

// The details of one doctor: hours and ordered info items. Shown inside a
// dialog by the notification bell.
class MedicoDetailsScreen : public UnderConstructionPanel {
    Q_OBJECT
public:
    explicit MedicoDetailsScreen(Medico medico, QWidget *parent = nullptr)
        : UnderConstructionPanel(QStringLiteral("MedicoDetailsScreen"), parent), m_medico(std::move(medico))
    {
    }

    const Medico &medico() const { return m_medico; }

private:
    Medico m_medico;
};
