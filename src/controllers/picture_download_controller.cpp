/*
 * Downloads a picture to a chosen path: save() announces the start at once, then runSave() hands
 * the transfer and the failure prefix to Load::write().
 */
#include "controllers/picture_download_controller.h"

#include "controllers/write.h"
#include "services/file_download_service.h"

#include <QUrl>

PictureDownloadController::PictureDownloadController(QObject *parent) : QObject(parent) {}

QString PictureDownloadController::suggestedFileName(const QString &address)
{
    // The query is not part of the name: "a/b.png?x=1" gives "b.png", while "a/b/" gives an empty
    // name and so the fallback.
    const QString name = QUrl(address).fileName();
    return name.isEmpty() ? QStringLiteral("imagem.png") : name;
}

void PictureDownloadController::save(QString address, QString path)
{
    Q_EMIT feedback({QStringLiteral("Baixando imagem..."), Feedback::Info});
    runSave(std::move(address), std::move(path));
}

QCoro::Task<> PictureDownloadController::runSave(QString address, QString path)
{
    auto saving = Load::write(this, FileDownloadService::saveTo(std::move(address), std::move(path)),
                              {.failure = QStringLiteral("Erro ao baixar a imagem: ")});
    co_await std::move(saving);
}
