#include "providers/pensamentos_provider.h"

#include "services/api_helper.h"
#include "utils/api_constants.h"

#include <QPointer>

using namespace JsonRead;

const Pensamento PensamentoProvider::fallback{QStringLiteral("A persistência realiza o impossível."),
                                              QStringLiteral("Desconhecido")};

Pensamento Pensamento::fromJson(const Json &json)
{
    object(json, "Pensamento");
    Pensamento p;
    QString author = optionalString(json, "author").value_or(QString());
    if (author.trimmed().isEmpty() || author.toLower() == QLatin1String("null"))
        author = QStringLiteral("Desconhecido");
    p.author = author.section(QLatin1Char(','), 0, 0).trimmed();
    p.text = optionalString(json, "text").value_or(QStringLiteral("Não foi possível carregar o pensamento."));
    return p;
}

namespace {

QCoro::Task<Pensamento> readThought(QString base)
{
    const Headers headers = co_await ApiHelper::getHeaders();
    QUrl url(base + QStringLiteral("/api/pensamento_do_dia"), QUrl::TolerantMode);
    const HttpReply reply = co_await Http::get(std::move(url), headers);
    if (reply.status != 200)
        ApiHelper::handleError(reply, QStringLiteral("Falha ao carregar o pensamento do dia"));
    co_return Pensamento::fromJson(parseJsonUtf8(reply.body));
}

} // namespace

PensamentoProvider::PensamentoProvider(QObject *parent) : QObject(parent) { fetchThought(); }

QCoro::Task<> PensamentoProvider::fetchThought()
{
    QPointer<PensamentoProvider> self(this);
    m_isLoading = true;
    Q_EMIT changed();

    Pensamento thought = fallback;
    try {
        thought = co_await readThought(ApiConstants::baseUrl());
    } catch (const std::exception &) {
        // The built-in thought stands in; nothing is reported.
    }
    if (!self)
        co_return;
    m_thought = thought;
    m_isLoading = false;
    Q_EMIT changed();
}
