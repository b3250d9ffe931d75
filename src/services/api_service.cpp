#include "services/api_service.h"

#include "services/api_helper.h"

// Every operation is a free coroutine that receives a copy of the base
// address: nothing of the ApiService object is touched after the call, so
// an instance may go away while its requests are still running.

QString ApiService::ApiException::toString() const
{
    return QStringLiteral("ApiException: ") + message() + QStringLiteral(" (Status Code: ")
        + (m_statusCode ? QString::number(*m_statusCode) : QStringLiteral("null")) + QLatin1Char(')');
}

namespace {

using OwnError = ApiService::ApiException;

QUrl address(const QString &base, const QString &path) { return QUrl(base + path, QUrl::TolerantMode); }

QString withId(const char *path, int id) { return QString::fromLatin1(path) + QString::number(id); }

Json replyJson(const HttpReply &reply) { return parseJsonUtf8(reply.body); }

template<typename Record>
QList<Record> readArray(const Json &json, std::string_view what)
{
    return JsonRead::list(json, what, &Record::fromJson);
}

// ------------------------------------------------------------ guarded reads

// The two list reads: only the HTTP client's connection error becomes
// this client's ApiException; every other failure is logged and passes.
template<typename T>
QCoro::Task<T> guardedRead(QCoro::Task<T> task, QString operation)
{
    try {
        co_return co_await std::move(task);
    } catch (const ClientException &e) {
        logClientFailure(operation, e);
        throw OwnError(ApiService::connectionErrorText);
    } catch (const std::exception &e) {
        logUnexpectedFailure(operation, e);
        throw;
    }
}

QCoro::Task<QList<Unidade>> readUnidades(QString base)
{
    const Headers headers = co_await ApiHelper::getHeaders();
    QUrl url = address(base, QStringLiteral("/api/unidades"));
    const HttpReply reply = co_await Http::get(std::move(url), headers);
    if (reply.status != 200)
        ApiHelper::handleError(reply, QStringLiteral("Falha ao carregar unidades."));
    co_return readArray<Unidade>(replyJson(reply), "unidades");
}

QCoro::Task<QList<Medico>> readMedicos(QString base)
{
    const Headers headers = co_await ApiHelper::getHeaders();
    QUrl url = address(base, QStringLiteral("/api/medicos?limit=1000"));
    const HttpReply reply = co_await Http::get(std::move(url), headers);
    if (reply.status != 200)
        ApiHelper::handleError(reply, QStringLiteral("Falha ao comunicar com a API."));
    const Json json = replyJson(reply);
    JsonRead::object(json, "resposta de médicos");
    if (!JsonRead::present(json, "medicos"))
        throw DecodingError(QStringLiteral("campo obrigatório \"medicos\" ausente"));
    co_return readArray<Medico>(json.at("medicos"), "medicos");
}

// ---------------------------------------------------------- unguarded calls

// Sends one request and gives the reply when its status is the accepted one;
// otherwise `refuse` is called with the reply (it always throws).
template<typename Refuse>
QCoro::Task<HttpReply> call(QByteArray method, QUrl url, std::optional<Json> body, int accepted, Refuse refuse)
{
    const Headers headers = co_await ApiHelper::getHeaders();
    std::optional<QByteArray> bytes;
    if (body)
        bytes = encodeJson(*body);
    const HttpReply reply = co_await Http::send(method, std::move(url), headers, std::move(bytes));
    if (reply.status != accepted)
        refuse(reply);
    co_return reply;
}

auto layerRefusal(const char *text)
{
    return [message = QString::fromUtf8(text)](const HttpReply &reply) { ApiHelper::handleError(reply, message); };
}

auto ownRefusal(const char *text)
{
    return [message = QString::fromUtf8(text)](const HttpReply &reply) -> void {
        throw OwnError(message, reply.status);
    };
}

QCoro::Task<Unidade> unidadeCall(QByteArray method, QUrl url, Json body, int accepted, const char *refusal)
{
    auto refuse = layerRefusal(refusal);
    std::optional<Json> content = std::move(body);
    const HttpReply reply = co_await call(std::move(method), std::move(url), std::move(content), accepted,
                                          std::move(refuse));
    co_return Unidade::fromJson(replyJson(reply));
}

template<typename Refuse>
QCoro::Task<void> voidCall(QByteArray method, QUrl url, std::optional<Json> body, int accepted, Refuse refuse)
{
    co_await call(std::move(method), std::move(url), std::move(body), accepted, std::move(refuse));
}

template<typename Record>
QCoro::Task<QList<Record>> listCall(QUrl url, const char *refusal, const char *what)
{
    QByteArray method("GET");
    std::optional<Json> noBody;
    auto refuse = ownRefusal(refusal);
    const HttpReply reply = co_await call(std::move(method), std::move(url), std::move(noBody), 200, std::move(refuse));
    co_return readArray<Record>(replyJson(reply), what);
}

Json titled(const QString &title, const char *urlKey, const QString &url)
{
    Json body = Json::object();
    body["title"] = toJsonValue(title);
    body[urlKey] = toJsonValue(url);
    return body;
}

} // namespace

// ------------------------------------------------------------------- units

QCoro::Task<QList<Unidade>> ApiService::fetchUnidades() const
{
    return guardedRead(readUnidades(m_baseUrl), QStringLiteral("fetchUnidades"));
}

QCoro::Task<Unidade> ApiService::createUnidade(Json body) const
{
    return unidadeCall("POST", address(m_baseUrl, QStringLiteral("/api/unidades")), std::move(body), 201,
                       "Falha ao criar unidade.");
}

QCoro::Task<Unidade> ApiService::updateUnidade(int id, Json body) const
{
    return unidadeCall("PUT", address(m_baseUrl, withId("/api/unidades/", id)), std::move(body), 200,
                       "Falha ao atualizar unidade.");
}

QCoro::Task<void> ApiService::deleteUnidade(int id) const
{
    return voidCall("DELETE", address(m_baseUrl, withId("/api/unidades/", id)), std::nullopt, 200,
                    ownRefusal("Falha ao excluir unidade."));
}

// ----------------------------------------------------------------- doctors

QCoro::Task<QList<Medico>> ApiService::fetchMedicos() const
{
    return guardedRead(readMedicos(m_baseUrl), QStringLiteral("fetchMedicos"));
}

QCoro::Task<void> ApiService::createMedico(Json body) const
{
    return voidCall("POST", address(m_baseUrl, QStringLiteral("/api/medicos")), std::move(body), 201,
                    layerRefusal("Falha ao criar médico."));
}

QCoro::Task<void> ApiService::updateMedico(int id, Json body) const
{
    return voidCall("PUT", address(m_baseUrl, withId("/api/medicos/", id)), std::move(body), 200,
                    layerRefusal("Falha ao atualizar médico."));
}

QCoro::Task<void> ApiService::deleteMedico(int id) const
{
    return voidCall("DELETE", address(m_baseUrl, withId("/api/medicos/", id)), std::nullopt, 200,
                    layerRefusal("Falha ao excluir médico."));
}

// ----------------------------------------------------------------- manuals

QCoro::Task<QList<Manual>> ApiService::fetchManuals() const
{
    return listCall<Manual>(address(m_baseUrl, QStringLiteral("/api/manuals")), "Falha ao carregar manuais.",
                            "manuais");
}

QCoro::Task<void> ApiService::createManual(QString title, QString fileUrl) const
{
    return voidCall("POST", address(m_baseUrl, QStringLiteral("/api/manuals")), titled(title, "file_url", fileUrl),
                    201, ownRefusal("Falha ao criar manual."));
}

QCoro::Task<void> ApiService::deleteManual(int id) const
{
    return voidCall("DELETE", address(m_baseUrl, withId("/api/manuals/", id)), std::nullopt, 200,
                    ownRefusal("Falha ao excluir manual."));
}

// ------------------------------------------------------------ useful links

QCoro::Task<QList<UsefulLink>> ApiService::fetchUsefulLinks() const
{
    return listCall<UsefulLink>(address(m_baseUrl, QStringLiteral("/api/useful-links")),
                                "Falha ao carregar links úteis.", "links úteis");
}

QCoro::Task<void> ApiService::createUsefulLink(QString title, QString url) const
{
    return voidCall("POST", address(m_baseUrl, QStringLiteral("/api/useful-links")), titled(title, "url", url), 201,
                    ownRefusal("Falha ao criar link útil."));
}

QCoro::Task<void> ApiService::deleteUsefulLink(int id) const
{
    return voidCall("DELETE", address(m_baseUrl, withId("/api/useful-links/", id)), std::nullopt, 200,
                    ownRefusal("Falha ao excluir link útil."));
}
