#pragma once

#include "models/home/aviso_model.h"
#include "services/home/aviso_service.h"

#include <QCoroTask>
#include <QList>
#include <QObject>

#include <optional>

// The home tab's short alerts. Made at its first lookup, it loads them at
// once; the home tab and the dashboard's add menu load them again after a
// new alert. Emits changed() at the start and at the end of every load.
class AvisosProvider : public QObject {
    Q_OBJECT
public:
    explicit AvisosProvider(QObject *parent = nullptr);

    // Never fails: a failed load keeps the previous list and sets
    // errorText() to "Falha ao carregar os avisos: <erro>".
    QCoro::Task<> fetchAvisos();

    const QList<Aviso> &avisos() const { return m_avisos; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &errorText() const { return m_errorText; }

Q_SIGNALS:
    void changed();

private:
    AvisoService m_service;
    QList<Aviso> m_avisos;
    bool m_isLoading = false;
    std::optional<QString> m_errorText;
};
