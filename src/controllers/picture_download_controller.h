#pragma once

#include "controllers/feedback.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

// Saves a picture the backend names (an info item's, a notice's) on this
// computer, for the picture viewer's "Baixar Imagem". The viewer asks where
// and hands over the place; this fetches and writes, and says how it went.
//
//     auto *download = new PictureDownloadController(this);
//     connect(download, &PictureDownloadController::feedback, this, [this](const Feedback &f) { SnackBar::show(this, f); });
//     download->save(address, path);
//
// The file is written even when the viewer closed meanwhile; what is said
// then goes nowhere.
class PictureDownloadController : public QObject {
    Q_OBJECT
public:
    explicit PictureDownloadController(QObject *parent = nullptr);

    // The file name offered when saving: the address's last segment, or
    // "imagem.png".
    static QString suggestedFileName(const QString &address);

    // Says "Baixando imagem..." (information) at once, writes the picture at
    // `address` to `path` (FileDownloadService::saveTo) and, when that
    // fails, says "Erro ao baixar a imagem: <erro>". A written file is not
    // announced.
    void save(QString address, QString path);

Q_SIGNALS:
    void feedback(const Feedback &message);

private:
    QCoro::Task<> runSave(QString address, QString path);
};
