#include "controllers/document_loader.h"

#include "services/file_download_service.h"

DocumentLoader::DocumentLoader(QObject *parent) : QObject(parent) {}

void DocumentLoader::load(const QString &address)
{
    m_address = address;
    m_bytes.clear();
    m_error.clear();
    m_state = State::Loading;
    Q_EMIT changed();
    fetch(address);
}

QCoro::Task<> DocumentLoader::fetch(QString address)
{
    auto loading = Load::latest(this, m_loads, FileDownloadService::fetch(std::move(address)));
    const auto outcome = co_await std::move(loading);
    if (!outcome)
        co_return;
    if (outcome->failed()) {
        m_error = outcome->error;
        m_state = State::Failed;
        Q_EMIT changed();
        Q_EMIT feedback({m_error, Feedback::Error});
        co_return;
    }
    m_bytes = *outcome->value;
    m_state = State::Loaded;
    Q_EMIT changed();
}
