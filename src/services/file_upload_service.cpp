#include "services/file_upload_service.h"

#include "services/api_exception.h"
#include "services/api_helper.h"
#include "services/http_client.h"

namespace {

QCoro::Task<QString> upload(PickedFile file, QString folder)
{
    Headers headers = co_await ApiHelper::getHeaders();
    headers.remove(QStringLiteral("Content-Type"));
    FilePart part{QStringLiteral("file"), file.path, file.name};
    const HttpReply reply = co_await Http::postMultipart(Http::apiUrl(QStringLiteral("/uploads/") + folder),
                                                         headers, std::move(part));

    if (reply.status != 200 && reply.status != 201)
        throw ApiException(QStringLiteral("Falha no upload do arquivo: ") + QString::fromUtf8(reply.body),
                           reply.status);

    const Json json = parseJson(reply.bodyUtf8());
    const auto it = json.is_object() ? json.find("url") : json.end();
    if (it == json.end() || it->is_null())
        throw ApiException(
            QStringLiteral("A resposta da API de upload não continha um caminho de arquivo (url)."),
            reply.status);
    if (!it->is_string())
        throw DecodingError(QStringLiteral("campo \"url\": esperado texto"));
    co_return qstr(it->get<std::string>());
}

} // namespace

QString FileUploadService::folderName(Folder folder)
{
    switch (folder) {
    case Folder::Noticias:
        return QStringLiteral("noticias");
    case Folder::Convenios:
        return QStringLiteral("convenios");
    case Folder::ConvenioItems:
        return QStringLiteral("convenio_items");
    }
    return {};
}

QCoro::Task<QString> FileUploadService::uploadPlatformFile(PickedFile file, Folder folder)
{
    try {
        co_return co_await upload(std::move(file), folderName(folder));
    } catch (const ApiException &) {
        throw;
    } catch (const ClientException &e) {
        throw ApiException(QStringLiteral("Erro de conexão com o servidor: ") + e.message());
    } catch (const std::exception &e) {
        throw ApiException(QStringLiteral("Ocorreu um erro inesperado durante o upload: ") + errorText(e));
    }
}
