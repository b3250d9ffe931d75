#pragma once

#include "platform/picked_file.h"

#include <QCoroTask>
#include <QString>

// The general upload to "/uploads/<folder>".
class FileUploadService {
public:
    // The backend's storage folders that the application uploads to.
    enum class Folder { Noticias, Convenios, ConvenioItems, MedicoItems };
    static QString folderName(Folder folder);

    // Uploads the file as one multipart part "file" and gives the address the
    // backend stored it under (full or relative, unchanged). The bearer token
    // is sent when one is stored so the backend can check who uploads.
    static QCoro::Task<QString> uploadPlatformFile(PickedFile file, Folder folder);
};
