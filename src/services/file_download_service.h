#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

// Fetches a file the backend names (a picture, a PDF), to show it or to
// save it on this computer.
//
//     const QByteArray pdf = co_await FileDownloadService::fetch(address);   // "uploads/..." or "https://..."
//     co_await FileDownloadService::saveTo(content, path);
//
// The address resolves like every file address (FileAddress::resolve) and
// the request goes through the request step (Http::Endpoint::to): the bearer
// token goes only to the backend's own host. Only a reply with status
// 200 is taken; saveTo writes it whole or not at all (the file is replaced
// atomically). Failures: ClientException (no reply), PlainException (an
// empty address or another status), FileSystemException (the file cannot be
// written).
class FileDownloadService {
public:
    static QCoro::Task<QByteArray> fetch(QString address);
    static QCoro::Task<void> saveTo(QString address, QString localPath);
};
