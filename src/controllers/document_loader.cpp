/*
 * Loads one file at a time: load() drops the old bytes and starts a coroutine that announces the
 * result, unless a later load has made it unwanted.
 */
#include "controllers/document_loader.h"

#include "services/file_download_service.h"

DocumentLoader::DocumentLoader(QObject *parent) : QObject(parent) {}

void DocumentLoader::load(const QString &address)
{
    m_address = address;
    m_bytes.reset(State::Loading);
    Q_EMIT changed();
    fetch(address);
}

QCoro::Task<> DocumentLoader::fetch(QString address)
{
    auto loading = m_bytes.load(this, FileDownloadService::fetch(std::move(address)));
    if (!co_await std::move(loading))
        co_return;
    Q_EMIT changed();
    if (m_bytes.hasFailed())
        Q_EMIT feedback({error(), Feedback::Error});
}
