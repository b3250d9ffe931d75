/*
 * Turns each backend operation on units, doctors, manuals and links into one HTTP request
 * described by a constant endpoint. An endpoint joins verb, path, accepted status and the way a
 * refusal is reported; the two list reads also carry a form for connection failures. A method
 * binds its endpoint to the base address, adds an id or a JSON body where needed, and hands it to
 * Http::fetch with a reader, or to Http::perform when the reply's content is not wanted. Two
 * classes named ApiException are in play, so the refusal chosen in an endpoint decides which
 * handler of a screen sees the failure.
 */
#include "services/api_service.h"

#include "services/api_helper.h"
#include "services/http_request.h"
#include "services/request_guards.h"

// Every call binds its endpoint to the base address given at creation: the
// request owns a copy of it, so an instance may go away while its requests
// are still running.

QString ApiService::ApiException::toString() const
{
    // A refusal with status 404 ends in "(Status Code: 404)", a connection failure in "(Status
    // Code: null)".
    return QStringLiteral("ApiException: ") + message() + QStringLiteral(" (Status Code: ")
        + (statusCode() ? QString::number(*statusCode()) : QStringLiteral("null")) + QLatin1Char(')');
}

namespace {

using OwnError = ApiService::ApiException;

// This client's own refusal: its ApiException with the text and the status;
// the body is not read.
void ownRefusalForm(const HttpReply &reply, const QString &text) { throw OwnError(text, reply.status); }
Http::Refusal own(QString text) { return {&ownRefusalForm, std::move(text)}; }

// The two list reads: only the HTTP client's connection error becomes this
// client's ApiException; every other failure is logged and passes.
void listReadForm(std::exception_ptr failure, const Http::Connection &c)
{
    // Handlers are tried from the top, so the narrow ClientException must stay ahead of
    // std::exception.
    try {
        std::rethrow_exception(failure);
    } catch (const ClientException &e) {
        // The original cause is logged here because the error thrown next carries only the fixed
        // text.
        logClientFailure(c.operation, e);
        throw OwnError(c.text);
    } catch (const std::exception &e) {
        logUnexpectedFailure(c.operation, e);
        // A bare throw passes on the same exception with its full type, so callers can still tell
        // a refusal from a decoding failure.
        throw;
    }
}
// The operation name serves only the log lines of listReadForm; the user sees the connection text.
Http::Connection listRead(QString operation) { return {&listReadForm, ApiService::connectionErrorText, std::move(operation)}; }

const Http::Endpoint kFetchUnidades("GET", "/api/unidades", 200, Refuse::layer("Falha ao carregar unidades."),
                                    listRead("fetchUnidades"));
// Creation is accepted with 201 alone, so a 200 here counts as a refusal.
const Http::Endpoint kCreateUnidade("POST", "/api/unidades", 201, Refuse::layer("Falha ao criar unidade."));
const Http::Endpoint kUpdateUnidade("PUT", "/api/unidades/%1", 200, Refuse::layer("Falha ao atualizar unidade."));
// Unlike the other unit calls, this refusal is the client's own ApiException, which a handler of
// ::ApiException does not catch.
const Http::Endpoint kDeleteUnidade("DELETE", "/api/unidades/%1", 200, own("Falha ao excluir unidade."));

// The limit is part of the fixed path: one request is made and no further page is asked for.
const Http::Endpoint kFetchMedicos("GET", "/api/medicos?limit=1000", 200, Refuse::layer("Falha ao comunicar com a API."),
                                   listRead("fetchMedicos"));
const Http::Endpoint kCreateMedico("POST", "/api/medicos", 201, Refuse::layer("Falha ao criar médico."));
const Http::Endpoint kUpdateMedico("PUT", "/api/medicos/%1", 200, Refuse::layer("Falha ao atualizar médico."));
const Http::Endpoint kDeleteMedico("DELETE", "/api/medicos/%1", 200, Refuse::layer("Falha ao excluir médico."));

const Http::Endpoint kFetchManuals("GET", "/api/manuals", 200, own("Falha ao carregar manuais."));
const Http::Endpoint kCreateManual("POST", "/api/manuals", 201, own("Falha ao criar manual."));
const Http::Endpoint kDeleteManual("DELETE", "/api/manuals/%1", 200, own("Falha ao excluir manual."));

const Http::Endpoint kFetchLinks("GET", "/api/useful-links", 200, own("Falha ao carregar links úteis."));
const Http::Endpoint kCreateLink("POST", "/api/useful-links", 201, own("Falha ao criar link útil."));
const Http::Endpoint kDeleteLink("DELETE", "/api/useful-links/%1", 200, own("Falha ao excluir link útil."));

QList<Medico> readMedicos(const Json &json)
{
    // The object check comes first, so the lookup of the member below only ever meets an object.
    JsonRead::object(json, "resposta de médicos");
    if (!JsonRead::present(json, "medicos"))
        throw DecodingError(QStringLiteral("campo obrigatório \"medicos\" ausente"));
    return JsonRead::list(json.at("medicos"), "medicos", &Medico::fromJson);
}

// Manuals and links share this body and differ in the name of the address member: "file_url" for a
// manual, "url" for a link.
Json titled(const QString &title, const char *urlKey, const QString &url)
{
    Json body = Json::object();
    body["title"] = toJsonValue(title);
    body[urlKey] = toJsonValue(url);
    return body;
}

} // namespace

QCoro::Task<QList<Unidade>> ApiService::fetchUnidades() const
{
    // The units arrive as a bare array, while fetchMedicos has to unwrap an object first.
    return Http::fetch(kFetchUnidades.at(m_baseUrl), Http::listOf(&Unidade::fromJson, "unidades"));
}

QCoro::Task<Unidade> ApiService::createUnidade(Json body) const
{
    return Http::fetch(kCreateUnidade.at(m_baseUrl).withJson(std::move(body)), &Unidade::fromJson);
}

QCoro::Task<Unidade> ApiService::updateUnidade(int id, Json body) const
{
    return Http::fetch(kUpdateUnidade.at(m_baseUrl, id).withJson(std::move(body)), &Unidade::fromJson);
}

QCoro::Task<void> ApiService::deleteUnidade(int id) const { return Http::perform(kDeleteUnidade.at(m_baseUrl, id)); }

QCoro::Task<QList<Medico>> ApiService::fetchMedicos() const
{
    return Http::fetch(kFetchMedicos.at(m_baseUrl), &readMedicos);
}

QCoro::Task<void> ApiService::createMedico(Json body) const
{
    // The reply is not turned into a Medico, so a caller that needs the stored doctor has to fetch
    // the list again.
    return Http::perform(kCreateMedico.at(m_baseUrl).withJson(std::move(body)));
}

QCoro::Task<void> ApiService::updateMedico(int id, Json body) const
{
    return Http::perform(kUpdateMedico.at(m_baseUrl, id).withJson(std::move(body)));
}

QCoro::Task<void> ApiService::deleteMedico(int id) const { return Http::perform(kDeleteMedico.at(m_baseUrl, id)); }

QCoro::Task<QList<Manual>> ApiService::fetchManuals() const
{
    return Http::fetch(kFetchManuals.at(m_baseUrl), Http::listOf(&Manual::fromJson, "manuais"));
}

QCoro::Task<void> ApiService::createManual(QString title, QString fileUrl) const
{
    return Http::perform(kCreateManual.at(m_baseUrl).withJson(titled(title, "file_url", fileUrl)));
}

QCoro::Task<void> ApiService::deleteManual(int id) const { return Http::perform(kDeleteManual.at(m_baseUrl, id)); }

QCoro::Task<QList<UsefulLink>> ApiService::fetchUsefulLinks() const
{
    return Http::fetch(kFetchLinks.at(m_baseUrl), Http::listOf(&UsefulLink::fromJson, "links úteis"));
}

QCoro::Task<void> ApiService::createUsefulLink(QString title, QString url) const
{
    return Http::perform(kCreateLink.at(m_baseUrl).withJson(titled(title, "url", url)));
}

QCoro::Task<void> ApiService::deleteUsefulLink(int id) const { return Http::perform(kDeleteLink.at(m_baseUrl, id)); }
