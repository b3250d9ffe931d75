#pragma once

#include "models/convenio.h"
#include "widgets/common/under_construction.h"

// The details of one insurance plan. Shown inside a dialog by the
// notification bell and by the plan cards.
class ConvenioDetailsScreen : public UnderConstructionPanel {
    Q_OBJECT
public:
    explicit ConvenioDetailsScreen(Convenio convenio, QWidget *parent = nullptr)
        : UnderConstructionPanel(QStringLiteral("ConvenioDetailsScreen"), parent), m_convenio(std::move(convenio))
    {
    }

    const Convenio &convenio() const { return m_convenio; }

private:
    Convenio m_convenio;
};
