/*
 * Downloads a file into memory and, for saveTo, writes the complete body to disk afterwards.
 */
#include "services/file_download_service.h"

#include "services/http_request.h"
#include "utils/errors.h"
#include "utils/file_address.h"

#include <QSaveFile>

namespace {

// The path is empty because the full address is supplied for each call through to().
const Http::Endpoint kFile =
    Http::Endpoint("GET", QString(), 200, Refuse::plainStatusText(QStringLiteral("Falha ao baixar o arquivo (status %1).")))
        .withTokenOnly();

} // namespace

QCoro::Task<QByteArray> FileDownloadService::fetch(QString address)
{
    const QUrl url = FileAddress::resolve(address);
    if (url.isEmpty() || !url.isValid())
        throw PlainException(QStringLiteral("Endereço de arquivo inválido."));
    Http::Request request = kFile.to(url);
    const HttpReply reply = co_await Http::exchange(std::move(request));
    co_return reply.body;
}

QCoro::Task<void> FileDownloadService::saveTo(QString address, QString localPath)
{
    // Awaited before the file is opened, so a failed download leaves the disk untouched.
    const QByteArray body = co_await fetch(std::move(address));

    QSaveFile file(localPath);
    // QSaveFile writes to a temporary file until commit; a failed open or short write skips it,
    // and the old file stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit())
        throw FileSystemException(
            QStringLiteral("Não foi possível gravar o arquivo '%1': %2").arg(localPath, file.errorString()));
}
