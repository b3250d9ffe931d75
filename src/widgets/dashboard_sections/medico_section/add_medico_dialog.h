#pragma once

#include "models/medico_model.h"
#include "models/unidade_model.h"
#include "widgets/common/under_construction.h"

#include <QList>

#include <optional>

// The doctor form: `medico` to edit (none for a new one) and the units to
// choose from. Closes with a positive result once saved.
class AddMedicoDialog : public UnderConstructionDialog {
    Q_OBJECT
public:
    explicit AddMedicoDialog(std::optional<Medico> medico, QList<Unidade> unidades, QWidget *parent = nullptr)
        : UnderConstructionDialog(QStringLiteral("AddMedicoDialog"), parent), m_medico(std::move(medico)),
          m_unidades(std::move(unidades))
    {
    }

    const std::optional<Medico> &medico() const { return m_medico; }
    const QList<Unidade> &unidades() const { return m_unidades; }

private:
    std::optional<Medico> m_medico;
    QList<Unidade> m_unidades;
};
