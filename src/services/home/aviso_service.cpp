/*
 * Lists and creates notices through two endpoints on the service's own base address. Both report a
 * refused status with its number, but only kList adds plainConnection, which rewords failures.
 */
#include "services/home/aviso_service.h"

#include "services/http_request.h"

namespace {

// "Falha ao carregar avisos: <status>", a plain error.
void refusalWithStatus(const HttpReply &reply, const QString &text) { throw PlainException(text.arg(reply.status)); }

// Every failure, the refusal included, becomes the plain error
// "Erro de conexão: <text form>".
void plainConnection(std::exception_ptr failure, const Http::Connection &c)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        // A refusal gets wrapped too: for status 500, "Erro de conexão: " precedes the text form
        // of "Falha ao carregar avisos: 500".
        throw PlainException(c.text + errorText(e));
    }
}

const Http::Endpoint kList("GET", "/api/avisos", 200, {&refusalWithStatus, "Falha ao carregar avisos: %1"},
                           {&plainConnection, "Erro de conexão: "});
// Names no connection handler, so a refusal is not reworded by plainConnection.
const Http::Endpoint kCreate("POST", "/api/avisos", 201, {&refusalWithStatus, "Falha ao criar aviso: %1"});

} // namespace

QCoro::Task<QList<Aviso>> AvisoService::fetchAvisos() const
{
    return Http::fetch(kList.at(m_baseUrl), Http::listOf(&Aviso::fromJson, "avisos"));
}

QCoro::Task<Aviso> AvisoService::createAviso(QString title, QString subtitle, QString type,
                                             std::optional<int> noticeId, int authorId) const
{
    // "notice_id" is present even without a notice, as null; a given 0 is sent as 0.
    Json body{{"title", stdstr(title)},
              {"subtitle", stdstr(subtitle)},
              {"type", stdstr(type)},
              {"author_id", authorId},
              {"notice_id", noticeId ? Json(*noticeId) : Json(nullptr)}};
    return Http::fetch(kCreate.at(m_baseUrl).withJson(std::move(body)), &Aviso::fromJson);
}
