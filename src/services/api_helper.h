#pragma once

#include "services/http_client.h"

#include <QCoroTask>

// Headers of the backend's requests and the conversion of a refused reply
// into ApiException.
class ApiHelper {
public:
    // "Content-Type" = "application/json; charset=UTF-8" and, when a token is
    // stored, "Authorization" = "Bearer <token>". Reads the credential store on
    // every call.
    static QCoro::Task<Headers> getHeaders();

    // Only "Content-Type": for the calls that work without sign-in.
    static Headers contentTypeOnly();

    // Always throws ApiException: the caller's message, ". Resposta: ", and the
    // reply's JSON `message` when it is a text, otherwise the whole body text;
    // with the reply's status. A message that already ends a sentence (".",
    // "!", "?", "…") keeps its own stop and is followed by " Resposta: " alone.
    [[noreturn]] static void handleError(const HttpReply &reply, const QString &message);
};
