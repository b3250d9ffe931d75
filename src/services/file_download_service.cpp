#include "services/file_download_service.h"

#include "services/api_helper.h"
#include "services/errors.h"
#include "services/http_client.h"
#include "utils/file_address.h"

#include <QSaveFile>

QCoro::Task<void> FileDownloadService::saveTo(QString address, QString localPath)
{
    const QUrl url = FileAddress::resolve(address);
    if (url.isEmpty() || !url.isValid())
        throw PlainException(QStringLiteral("Endereço de arquivo inválido."));
    Headers headers = co_await ApiHelper::getHeaders();
    headers.remove(QStringLiteral("Content-Type"));
    const HttpReply reply = co_await Http::get(url, headers);
    if (reply.status != 200)
        throw PlainException(QStringLiteral("Falha ao baixar o arquivo (status %1).").arg(reply.status));

    QSaveFile file(localPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(reply.body) != reply.body.size() || !file.commit())
        throw FileSystemException(
            QStringLiteral("Não foi possível gravar o arquivo '%1': %2").arg(localPath, file.errorString()));
}
