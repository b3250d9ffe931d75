#pragma once

#include <QCoroTask>
#include <QString>

// A file chosen with the file picker: where it is and what it is called.
struct PickedFile {
    QString path;
    QString name;
    QString extension;
};

// The general upload to "/uploads/<folder>".
class FileUploadService {
public:
    // The backend's storage folders that the application uploads to.
    enum class Folder { Noticias, Convenios, ConvenioItems };
    static QString folderName(Folder folder);

    // Uploads the file as one multipart part "file" and gives the address the
    // backend stored it under (full or relative, unchanged). The bearer token
    // is sent when one is stored so the backend can check who uploads.
    static QCoro::Task<QString> uploadPlatformFile(PickedFile file, Folder folder);
};
