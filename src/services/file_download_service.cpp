#include "services/file_download_service.h"

#include "services/api_helper.h"
#include "services/errors.h"
#include "services/http_client.h"
#include "utils/file_address.h"

#include <QSaveFile>

QCoro::Task<QByteArray> FileDownloadService::fetch(QString address)
{
    const QUrl url = FileAddress::resolve(address);
    if (url.isEmpty() || !url.isValid())
        throw PlainException(QStringLiteral("Endereço de arquivo inválido."));
    Headers headers = co_await ApiHelper::getHeaders();
    headers.remove(QStringLiteral("Content-Type"));
    const HttpReply reply = co_await Http::get(url, headers);
    if (reply.status != 200)
        throw PlainException(QStringLiteral("Falha ao baixar o arquivo (status %1).").arg(reply.status));
    co_return reply.body;
}

QCoro::Task<void> FileDownloadService::saveTo(QString address, QString localPath)
{
    const QByteArray body = co_await fetch(std::move(address));

    QSaveFile file(localPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit())
        throw FileSystemException(
            QStringLiteral("Não foi possível gravar o arquivo '%1': %2").arg(localPath, file.errorString()));
}
