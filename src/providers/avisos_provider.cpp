/*
 * Loads the alerts in a coroutine that the constructor starts, and sets the list, the error and
 * the loading flag before one closing changed(), so listeners see them agree.
 */
#include "providers/avisos_provider.h"

#include "utils/api_constants.h"

#include <QPointer>

AvisosProvider::AvisosProvider(QObject *parent) : QObject(parent), m_service(ApiConstants::baseUrl())
{
    fetchAvisos();
}

QCoro::Task<> AvisosProvider::fetchAvisos()
{
    QPointer<AvisosProvider> self(this);
    m_isLoading = true;
    m_errorText.reset();
    Q_EMIT changed();

    std::optional<QList<Aviso>> loaded;
    std::optional<QString> error;
    try {
        loaded = co_await m_service.fetchAvisos();
    } catch (const std::exception &e) {
        error = QStringLiteral("Falha ao carregar os avisos: ") + ::errorText(e);
    }
    // The provider may have been destroyed during the wait; no member may be touched then.
    if (!self)
        co_return;
    if (loaded)
        m_avisos = *loaded;
    m_errorText = error;
    m_isLoading = false;
    Q_EMIT changed();
}
