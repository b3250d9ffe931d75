#pragma once

#include "models/unidade_model.h"
#include "widgets/common/under_construction.h"

#include <QList>

// The units' shift time slots editor ("Gerenciar Horários da Escala"), a
// full screen opened with the units to offer. Gives nothing back.
class HorariosAdminScreen : public UnderConstructionScreen {
    Q_OBJECT
public:
    explicit HorariosAdminScreen(QList<Unidade> unidades, QWidget *parent = nullptr)
        : UnderConstructionScreen(QStringLiteral("HorariosAdminScreen"), parent), m_unidades(std::move(unidades))
    {
    }

    const QList<Unidade> &unidades() const { return m_unidades; }

private:
    QList<Unidade> m_unidades;
};
