#pragma once

#include "models/unidade_model.h"

#include <QList>
#include <QString>

// The units' time-slot editor's backend and records for tests.
namespace HorarioRecords {

inline const QString kPath = QStringLiteral("/api/escala-horarios");

// `count` units named "Unidade 1" … with ids 10, 20, …
inline QList<Unidade> units(int count)
{
    QList<Unidade> out;
    for (int i = 1; i <= count; ++i) {
        Unidade u;
        u.id = i * 10;
        u.nome = QStringLiteral("Unidade %1").arg(i);
        out.append(u);
    }
    return out;
}

} // namespace HorarioRecords
