/*
 * Changes an info item in two steps, an optional file upload and then one JSON request, and
 * describes a picked file as a multipart part.
 */
#include "services/info_items/info_item_writes.h"

#include <QFileInfo>

namespace InfoItemWrites {

QCoro::Task<void> update(Http::Endpoint endpoint, FileUploadService::Folder folder, qint64 itemId,
                         std::optional<QString> content, std::optional<PickedFile> file, QString title)
{
    // An uploaded file wins over any content passed in, because its address overwrites it.
    if (file)
        content = co_await FileUploadService::uploadPlatformFile(*file, folder);
    Json body = Json::object();
    body["title"] = stdstr(title);
    if (content)
        body["content"] = stdstr(*content);
    Http::Request request = endpoint.now(QString::number(itemId)).withJson(std::move(body));
    co_await Http::perform(std::move(request));
}

FilePart filePart(const PickedFile &file)
{
    return FilePart{QStringLiteral("file"), file.path, QFileInfo(file.path).fileName()};
}

} // namespace InfoItemWrites
