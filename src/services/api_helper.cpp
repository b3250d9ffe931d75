#include "services/api_helper.h"

#include "platform/credential_store.h"
#include "platform/platform_services.h"
#include "services/api_exception.h"

namespace {
const QString kTokenKey = QStringLiteral("jwt_token");

QString withReplyDetail(const QString &message, const QString &detail)
{
    // The caller's text is a sentence of its own; one that already ends in a
    // stop ("Falha ao criar médico.") is not given a second one.
    static const QString kSentenceEnds = QStringLiteral(".!?…");
    const bool ended = !message.isEmpty() && kSentenceEnds.contains(message.back());
    return message + (ended ? QStringLiteral(" Resposta: ") : QStringLiteral(". Resposta: ")) + detail;
}
} // namespace

Headers ApiHelper::contentTypeOnly()
{
    return {{QStringLiteral("Content-Type"), QStringLiteral("application/json; charset=UTF-8")}};
}

QCoro::Task<Headers> ApiHelper::getHeaders()
{
    Headers headers = contentTypeOnly();
    const std::optional<QString> token = co_await Platform::credentials().read(kTokenKey);
    if (token)
        headers.insert(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + *token);
    co_return headers;
}

void ApiHelper::handleError(const HttpReply &reply, const QString &message)
{
    // Malformed UTF-8 is replaced rather than raised: this path reports a
    // refusal and must not turn it into another kind of failure.
    const QString text = QString::fromUtf8(reply.body);
    QString detail = text;
    try {
        const Json json = Json::parse(reply.body.toStdString());
        if (json.is_object()) {
            const auto it = json.find("message");
            if (it != json.end() && it->is_string())
                detail = qstr(it->get<std::string>());
        }
    } catch (const Json::exception &) {
    }
    throw ApiException(withReplyDetail(message, detail), reply.status);
}
