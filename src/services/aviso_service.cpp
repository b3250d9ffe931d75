#include "services/aviso_service.h"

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
        throw PlainException(c.text + errorText(e));
    }
}

const Http::Endpoint kList("GET", "/api/avisos", 200, {&refusalWithStatus, "Falha ao carregar avisos: %1"},
                           {&plainConnection, "Erro de conexão: "});

} // namespace

QCoro::Task<QList<Aviso>> AvisoService::fetchAvisos() const
{
    return Http::fetch(kList.at(m_baseUrl), Http::listOf(&Aviso::fromJson, "avisos"));
}
