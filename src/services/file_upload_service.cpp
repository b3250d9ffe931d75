/*
 * Uploads one picked file as multipart and turns the reply into its stored address. The kUpload
 * endpoint carries the two failure handlers, and storedUrl reads an accepted reply.
 */
#include "services/file_upload_service.h"

#include "services/api_exception.h"
#include "services/http_request.h"

namespace {

// The text and the reply's raw body, with the status.
void uploadRefusal(const HttpReply &reply, const QString &text)
{
    // The body is appended as it came: "cheio" gives "Falha no upload do arquivo: cheio".
    throw ApiException(text + QString::fromUtf8(reply.body), reply.status);
}

// The upload's own ApiException passes; a transport failure gives its bare
// message, anything else its text form, each after the form's own words.
void uploadConnection(std::exception_ptr failure, const Http::Connection &)
{
    try {
        // Handlers are tried in order, so the general one must stay last or it would reword the
        // other two.
        std::rethrow_exception(failure);
    } catch (const ApiException &) {
        throw;
    } catch (const ClientException &e) {
        throw ApiException(QStringLiteral("Erro de conexão com o servidor: ") + e.message());
    } catch (const std::exception &e) {
        throw ApiException(QStringLiteral("Ocorreu um erro inesperado durante o upload: ") + errorText(e));
    }
}

// The folder's name fills %1, and 201 counts as success beside 200.
const Http::Endpoint kUpload = Http::Endpoint("POST", "/uploads/%1", 200, {&uploadRefusal, "Falha no upload do arquivo: "},
                                              {&uploadConnection, {}})
                                   .accepting({200, 201});

// The address the backend stored the file under.
QString storedUrl(const HttpReply &reply)
{
    const Json json = parseJson(reply.bodyUtf8());
    // A reply that is no object is treated like one without "url". So [] and {"url": null} give
    // the ApiException, while {"url": 5} gives the DecodingError.
    const auto it = json.is_object() ? json.find("url") : json.end();
    if (it == json.end() || it->is_null())
        throw ApiException(QStringLiteral("A resposta da API de upload não continha um caminho de arquivo (url)."),
                           reply.status);
    if (!it->is_string())
        throw DecodingError(QStringLiteral("campo \"url\": esperado texto"));
    return qstr(it->get<std::string>());
}

} // namespace

QString FileUploadService::folderName(Folder folder)
{
    // Without a default branch, compilers can warn when a new Folder has no name here.
    switch (folder) {
    case Folder::Noticias:
        return QStringLiteral("noticias");
    case Folder::Convenios:
        return QStringLiteral("convenios");
    case Folder::ConvenioItems:
        return QStringLiteral("convenio_items");
    case Folder::MedicoItems:
        return QStringLiteral("medico_items");
    }
    return {};
}

QCoro::Task<QString> FileUploadService::uploadPlatformFile(PickedFile file, Folder folder)
{
    FilePart part{QStringLiteral("file"), file.path, file.name};
    return Http::fetch(kUpload.now(folderName(folder)).withFile(std::move(part)), &storedUrl);
}
