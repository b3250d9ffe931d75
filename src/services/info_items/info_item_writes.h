#pragma once

#include "platform/picked_file.h"
#include "services/file_upload_service.h"
#include "services/http_request.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// The change of an info item, the same for doctors and plans: a given file
// is first uploaded to `folder` and its address becomes the content (a
// failed upload ends the call before anything else is sent); the JSON body
// holds "title" and, when there is one, "content"; it goes to `endpoint`
// (whose "%1" is the item's id). The type is never sent.
namespace InfoItemWrites {

QCoro::Task<void> update(Http::Endpoint endpoint, FileUploadService::Folder folder, qint64 itemId,
                         std::optional<QString> content, std::optional<PickedFile> file, QString title);

// The multipart part of a picked file: "file", named by the last segment
// of its local path, as application/octet-stream.
FilePart filePart(const PickedFile &file);

} // namespace InfoItemWrites
