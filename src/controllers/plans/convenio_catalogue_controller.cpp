/*
 * Holds the full plan list and the part of it shown, and keeps an attached price table's origin
 * filter in step with the search. Construction starts the first load, a successful load replaces
 * both lists, and setSearchText() rebuilds the shown one from the full one. A successful deletion
 * goes through the same load again.
 */
#include "controllers/plans/convenio_catalogue_controller.h"

#include "controllers/prices/tabela_precos_desconto_controller.h"
#include "controllers/write.h"
#include "services/convenio_service.h"
#include "utils/api_constants.h"
#include "utils/string_extensions.h"

ConvenioCatalogueController::ConvenioCatalogueController(QObject *parent) : QObject(parent) { refresh(); }

QString ConvenioCatalogueController::searchForm(const QString &text) { return withoutDiacritics(text.toLower()); }

void ConvenioCatalogueController::refresh() { runLoad(); }

QString ConvenioCatalogueController::message() const
{
    return m_all.hasFailed() ? QStringLiteral("Erro ao carregar dados: ") + m_all.error() : QString();
}

QCoro::Task<> ConvenioCatalogueController::runLoad()
{
    m_all.begin();
    Q_EMIT stateChanged();
    const ConvenioService service(ApiConstants::baseUrl());
    // A failure keeps the lists as they were; its error stands until the next load.
    auto loading = m_all.load(this, service.fetchConvenios());
    if (!co_await std::move(loading))
        co_return;
    // Every plan is shown: the search text applies again at its next change.
    if (m_all.isLoaded())
        m_shown = all();
    Q_EMIT stateChanged();
}

void ConvenioCatalogueController::setSearchText(const QString &text)
{
    m_search = text;
    // An empty query is contained in every name, so clearing the text shows all plans again.
    const QString query = searchForm(text);
    m_shown.clear();
    for (const Convenio &plan : all()) {
        if (searchForm(plan.name).contains(query))
            m_shown.append(plan);
    }
    Q_EMIT stateChanged();
    pushOrigin(query);
}

void ConvenioCatalogueController::pushOrigin(const QString &query)
{
    if (!m_table)
        return;
    // Only a whole origin counts: "centro" selects "Centro", but "cent" leaves this absent, and
    // the call at the end then clears the filter.
    std::optional<QString> match;
    if (!query.isEmpty()) {
        // The origin keeps its own accents: only its case is folded.
        const QStringList origens = m_table->getUniqueOrigens();
        for (const QString &origem : origens) {
            if (origem.toLower() == query) {
                match = origem;
                break;
            }
        }
    }
    m_table->setOrigemFilter(match);
}

void ConvenioCatalogueController::setPriceTable(TabelaPrecosDescontoController *table) { m_table = table; }

void ConvenioCatalogueController::deleteConvenio(const Convenio &convenio) { runDelete(convenio.id); }

QCoro::Task<> ConvenioCatalogueController::runDelete(QString id)
{
    const ConvenioService service(ApiConstants::baseUrl());
    auto deleting = Load::write(this, service.deleteConvenio(std::move(id)), {.failure = QStringLiteral("Falha ao excluir: ")});
    if (!co_await std::move(deleting))
        co_return;
    // refresh() returns once its load is waiting, so the success message does not wait for the new
    // list.
    refresh();
    Q_EMIT feedback({QStringLiteral("Convênio excluído com sucesso!"), Feedback::Success});
}
