/*
 * Fetches chat contacts and message history and uploads files over REST. Each method fills in an
 * endpoint constant through now(), adds its query or file, and hands the request to Http::fetch
 * with the reader for the reply. The refusal text and the connection guard belong to the constant,
 * so the methods handle no errors themselves.
 */
#include "services/chat/chat_service.h"

#include "services/http_request.h"
#include "services/request_guards.h"

namespace {

const Http::Endpoint kContacts("GET", "/api/chat/contacts", 200, Refuse::plainWithStatus("Falha ao carregar contatos: "),
                               Guard::wrapAllPlain("Erro de conexão ao buscar contatos: ", "fetchContacts"));
const Http::Endpoint kHistory("GET", "/api/chat/history/%1/%2", 200,
                              Refuse::plainWithStatus("Falha ao carregar histórico do chat: "),
                              Guard::wrapAllPlain("Erro de conexão ao buscar histórico do chat: ", "fetchChatHistory"));
// Without accepting() the 200 in the constructor would be the one good status, and an upload
// answered with 201 would be refused.
const Http::Endpoint kUpload = Http::Endpoint("POST", "/api/chat/upload", 200,
                                              Refuse::plainWithStatus("Falha no upload do arquivo: "),
                                              Guard::wrapAllPlain("Erro de conexão durante o upload: ", "uploadFile"))
                                   .accepting({200, 201});

ChatService::UploadedFile uploadedFile(const Json &json)
{
    // Called for its check alone, before the two fields are read.
    JsonRead::object(json, "resposta");
    return {JsonRead::requireString(json, "url"), JsonRead::requireString(json, "original_name")};
}

} // namespace

QCoro::Task<QList<ChatContact>> ChatService::fetchContacts(std::optional<int> userId)
{
    QUrlQuery query;
    // The parameter is sent even without a user, as user_id=0.
    query.addQueryItem(QStringLiteral("user_id"), QString::number(userId.value_or(0)));
    return Http::fetch(kContacts.now().withQuery(query), Http::listOf(&ChatContact::fromJson, "contatos"));
}

QCoro::Task<QList<ChatMessage>> ChatService::fetchChatHistory(int userId, int contactId, QString type)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("type"), type);
    // User first, then contact: 7 and 12 with "group" give /api/chat/history/7/12?type=group.
    return Http::fetch(kHistory.now(userId, contactId).withQuery(query),
                       Http::listOf(&ChatMessage::fromJson, "histórico"));
}

QCoro::Task<ChatService::UploadedFile> ChatService::uploadFile(PickedFile file)
{
    FilePart part{QStringLiteral("file"), file.path, file.name};
    return Http::fetch(kUpload.now().withFile(std::move(part)), &uploadedFile);
}
