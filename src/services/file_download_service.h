#pragma once

#include <QCoroTask>
#include <QString>

// Saves a file the backend names (a picture, a PDF) on this computer.
//
//     co_await FileDownloadService::saveTo(content, path);   // "uploads/..." or "https://..."
//
// The address resolves like every file address (FileAddress::resolve); the
// bearer token goes only to the backend's own host. Only a reply with status
// 200 is written, whole or not at all (the file is replaced atomically).
// Failures: ClientException (no reply), PlainException (an empty address or
// another status), FileSystemException (the file cannot be written).
class FileDownloadService {
public:
    static QCoro::Task<void> saveTo(QString address, QString localPath);
};
