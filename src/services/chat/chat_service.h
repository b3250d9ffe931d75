#pragma once

#include "models/chat/chat_model.h"
#include "platform/picked_file.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The chat's REST client: the contact list, a conversation's history and the
// upload of a file to be sent as a message. It holds no state; every call
// takes the base address of the moment (ApiConstants) and the headers of
// ApiHelper::getHeaders. Live traffic runs over the chat's Socket.IO
// connection, not here.
//
// Every failure, a refused status included, ends as a PlainException whose
// message begins "Erro de conexão": "Erro de conexão ao buscar contatos: "
// followed by the text form of what went wrong, e.g. "Exception: Falha ao
// carregar contatos: 500". Nothing is retried.
class ChatService {
public:
    // What the backend stored an uploaded file as.
    struct UploadedFile {
        QString url;            // where the file is served
        QString originalName;   // the file's name as uploaded
    };

    // GET /api/chat/contacts?user_id=<id, 0 without one>, 200; the body read
    // as UTF-8.
    static QCoro::Task<QList<ChatContact>> fetchContacts(std::optional<int> userId);
    // GET /api/chat/history/<user id>/<contact id>?type=<"user"|"group">,
    // 200 only; the body read as UTF-8.
    static QCoro::Task<QList<ChatMessage>> fetchChatHistory(int userId, int contactId, QString type);
    // Multipart POST /api/chat/upload, the file in the part "file", 200 or
    // 201; the reply's `url` and `original_name` are required.
    static QCoro::Task<UploadedFile> uploadFile(PickedFile file);
};
