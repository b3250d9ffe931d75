#pragma once

#include "models/convenio.h"
#include "widgets/common/under_construction.h"

#include <optional>

// The plan form: `convenio` to edit, none for a new one. Closes with a
// positive result once saved.
class AddEditConvenioDialog : public UnderConstructionDialog {
    Q_OBJECT
public:
    explicit AddEditConvenioDialog(std::optional<Convenio> convenio = std::nullopt, QWidget *parent = nullptr)
        : UnderConstructionDialog(QStringLiteral("AddEditConvenioDialog"), parent), m_convenio(std::move(convenio))
    {
    }

    const std::optional<Convenio> &convenio() const { return m_convenio; }

private:
    std::optional<Convenio> m_convenio;
};
