/*
 * Turns the backend's answer into a thought with a displayable author and text, and holds the
 * result for the screens. The constructor starts the load; until it ends, thought() is empty
 * unless an earlier load filled it, and afterwards it has a value whether the request worked or
 * not.
 */
#include "providers/pensamentos_provider.h"

#include "services/http_request.h"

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
    // "Platão, A República" becomes "Platão"; an author without a comma is kept whole.
    p.author = author.section(QLatin1Char(','), 0, 0).trimmed();
    p.text = optionalString(json, "text").value_or(QStringLiteral("Não foi possível carregar o pensamento."));
    return p;
}

namespace {

const Http::Endpoint kThought("GET", "/api/pensamento_do_dia", 200,
                              Refuse::layer("Falha ao carregar o pensamento do dia"));

} // namespace

PensamentoProvider::PensamentoProvider(QObject *parent) : QObject(parent) { fetchThought(); }

QCoro::Task<> PensamentoProvider::fetchThought()
{
    QPointer<PensamentoProvider> self(this);
    m_isLoading = true;
    Q_EMIT changed();

    // Set before the request: when the wait throws, the assignment below never happens and this
    // value is what gets published.
    Pensamento thought = fallback;
    try {
        Http::Request request = kThought.now();
        thought = co_await Http::fetch(std::move(request), &Pensamento::fromJson);
    } catch (const std::exception &) {
        // The built-in thought stands in; nothing is reported.
    }
    if (!self)
        co_return;
    m_thought = thought;
    m_isLoading = false;
    Q_EMIT changed();
}
