/*
 * Keeps the full list of price rows, a shown copy of it and a selection of ids, and runs the
 * backend calls that change prices. A parallel list of lower-cased texts is read by the same index
 * as the full list, so whatever changes one must change the other. Filter changes, merges,
 * additions and deletions end in applyFilters, which rebuilds the shown copy, while a load copies
 * the full list as it came. Deleting, bulk updating and reverting are coroutines that touch the
 * local state only after the backend call has succeeded.
 */
#include "controllers/prices/tabela_precos_desconto_controller.h"

#include "controllers/shared_reads.h"
#include "controllers/write.h"
#include "providers/user_profile_provider.h"
#include "services/convenio_service.h"
#include "utils/api_constants.h"

#include <algorithm>
#include <utility>

namespace {

// -1, 0 or 1, ascending.
template<typename T>
int order(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareRows(const ProcedimentoDesconto &a, const ProcedimentoDesconto &b, int key)
{
    using Key = TabelaPrecosDescontoController::SortKey;
    switch (key) {
    case Key::codigo:
        return order(a.codigo, b.codigo);
    case Key::nome:
        return order(a.procedimentoNome, b.procedimentoNome);
    case Key::origem:
        return order(a.origemTabela, b.origemTabela);
    case Key::plano:
        return order(a.plano, b.plano);
    case Key::pix:
        return order(a.precoAvistaPix, b.precoAvistaPix);
    case Key::cartao:
        return order(a.precoCartao, b.precoCartao);
    case Key::pagamento:
        return order(a.condicoesPagamento, b.condicoesPagamento);
    case Key::vigencia:
        // A row without a date comes before every dated row.
        if (!a.dataVigencia || !b.dataVigencia)
            return order(a.dataVigencia.has_value(), b.dataVigencia.has_value());
        return order(a.dataVigencia->toMSecsSinceEpoch(), b.dataVigencia->toMSecsSinceEpoch());
    default:
        return 0;
    }
}

// Builds a new service for each use, so the base URL is read again each time.
ConvenioService client() { return ConvenioService(ApiConstants::baseUrl()); }

} // namespace

TabelaPrecosDescontoController::TabelaPrecosDescontoController(UserProfileProvider *profiles, QObject *parent)
    : QObject(parent), m_profiles(profiles)
{
}

// ------------------------------------------------------------------ rules

void TabelaPrecosDescontoController::sortRows(QList<ProcedimentoDesconto> &rows, int key, bool ascending)
{
    std::stable_sort(rows.begin(), rows.end(), [key, ascending](const auto &a, const auto &b) {
        // Descending flips the test instead of reversing the sorted list, which would also reverse
        // rows that compare equal. Both tests are strict, as std::stable_sort requires: equal rows
        // answer false either way.
        const int c = compareRows(a, b, key);
        return ascending ? c < 0 : c > 0;
    });
}

int TabelaPrecosDescontoController::sortKeyForHeading(int position, bool withAcoes)
{
    if (position < 0)
        return -1;
    if (position <= cartao)
        return position;
    if (withAcoes) {
        if (position == 6)
            return -1;
        // Headings after "Ações" stand one place further right than their key: 7 becomes 6
        // (pagamento), 8 becomes 7 (vigencia), and 9 becomes 8, which the last line turns into -1.
        --position;
    }
    return position <= vigencia ? position : -1;
}

QStringList TabelaPrecosDescontoController::distinct(const QList<ProcedimentoDesconto> &rows,
                                                     QString ProcedimentoDesconto::*member)
{
    QStringList values;
    // The set only answers whether a value was seen; the list keeps the order, which a QSet does
    // not.
    QSet<QString> seen;
    for (const ProcedimentoDesconto &row : rows) {
        const QString &value = row.*member;
        if (!seen.contains(value)) {
            seen.insert(value);
            values.append(value);
        }
    }
    return values;
}

// ---------------------------------------------------------------- loading

void TabelaPrecosDescontoController::load()
{
    // The change of state is announced before loadFirst starts the read, so a view hears of the
    // load before its result.
    m_all.begin();
    Q_EMIT stateChanged();
    loadFirst();
}

void TabelaPrecosDescontoController::reloadRows() { loadAgain(); }

QCoro::Task<QList<ProcedimentoDesconto>> TabelaPrecosDescontoController::nextRows()
{
    // Taking the pointer out makes the sharing last for one load. It is a QPointer, so when the
    // shared reader has been destroyed in the meantime the rows come from the service instead.
    SharedReads *shared = std::exchange(m_shared, nullptr);
    return shared ? shared->priceRows() : client().fetchProcedimentosDesconto();
}

QCoro::Task<> TabelaPrecosDescontoController::loadFirst()
{
    auto loading = m_all.load(this, nextRows());
    if (!co_await std::move(loading))
        co_return;
    if (m_all.hasFailed()) {
        Q_EMIT stateChanged();
        co_return;
    }
    // The lower-cased texts must be rebuilt before anything filters, because passes() looks them
    // up by row index.
    rowsReplaced();
    // The backend's order, neither filtered nor sorted.
    m_shown = all();
    Q_EMIT stateChanged();
    Q_EMIT shownChanged();
}

QCoro::Task<> TabelaPrecosDescontoController::loadAgain()
{
    auto loading = Load::latest(this, m_reloads, nextRows());
    const auto outcome = co_await std::move(loading);
    if (!outcome)
        co_return;
    if (outcome->failed()) {
        Q_EMIT feedback({QStringLiteral("Erro ao recarregar os preços: ") + outcome->error, Feedback::Warning});
        co_return;
    }
    // The filter texts and the sort key stay stored through a reload and take hold again at the
    // next applyFilters.
    setRows(*outcome->value);
    // The backend's order, neither filtered nor sorted.
    m_shown = all();
    Q_EMIT shownChanged();
}

void TabelaPrecosDescontoController::setRows(QList<ProcedimentoDesconto> rows)
{
    m_all.value() = std::move(rows);
    rowsReplaced();
}

void TabelaPrecosDescontoController::rowsReplaced()
{
    // Entry i belongs to row i of the full list, so the whole list is rebuilt in the same order.
    m_lowered.clear();
    m_lowered.reserve(all().size());
    for (const ProcedimentoDesconto &row : all())
        m_lowered.append(lowered(row));
    // The callers renew m_shown only after this signal, so a slot it runs directly reads the new
    // all() but still the former shown().
    Q_EMIT rowsChanged();
}

TabelaPrecosDescontoController::Lowered TabelaPrecosDescontoController::lowered(const ProcedimentoDesconto &row)
{
    return {row.codigo.toLower(), row.procedimentoNome.toLower(), row.plano.toLower()};
}

// ---------------------------------------------------------------- filters

void TabelaPrecosDescontoController::setCodigoFilter(const QString &text)
{
    m_codigoFilter = text;
    applyFilters();
}

void TabelaPrecosDescontoController::setNomeFilter(const QString &text)
{
    m_nomeFilter = text;
    applyFilters();
}

void TabelaPrecosDescontoController::setPlanoFilter(const QString &text)
{
    m_planoFilter = text;
    applyFilters();
}

void TabelaPrecosDescontoController::setOrigemFilter(const std::optional<QString> &origem)
{
    m_origemFilter = origem;
    // The text setters send no such signal; here it goes out before the shown rows are rebuilt.
    Q_EMIT filtersChanged();
    applyFilters();
}

void TabelaPrecosDescontoController::clearFilters()
{
    m_codigoFilter.clear();
    m_nomeFilter.clear();
    m_planoFilter.clear();
    m_origemFilter.reset();
    Q_EMIT filtersChanged();
    applyFilters();
}

bool TabelaPrecosDescontoController::passes(int index, const QString &codigo, const QString &nome,
                                            const QString &plano) const
{
    // The three texts must arrive lower-cased, since contains() minds case: "Lim" would miss
    // "limpeza" where "lim" finds it. An empty text is contained in every string, so an unused
    // filter lets all rows through.
    const Lowered &texts = m_lowered.at(index);
    return texts.codigo.contains(codigo) && texts.nome.contains(nome)
           && (!m_origemFilter || all().at(index).origemTabela == *m_origemFilter) && texts.plano.contains(plano);
}

void TabelaPrecosDescontoController::applyFilters()
{
    const QString codigo = m_codigoFilter.toLower();
    const QString nome = m_nomeFilter.toLower();
    const QString plano = m_planoFilter.toLower();
    m_shown.clear();
    const QList<ProcedimentoDesconto> &rows = all();
    for (int i = 0; i < rows.size(); ++i)
        if (passes(i, codigo, nome, plano))
            m_shown.append(rows.at(i));
    // This sorts even when no heading was ever tapped: the key starts as codigo, ascending, so the
    // first filter change gives up the backend's order.
    sortRows(m_shown, m_sortKey, m_ascending);
    Q_EMIT shownChanged();
}

// ---------------------------------------------------------------- sorting

void TabelaPrecosDescontoController::headingTapped(int position, bool withAcoes)
{
    const int key = sortKeyForHeading(position, withAcoes);
    if (key < 0)
        return;
    // Since codigo ascending is the starting state, a first tap on that heading turns it to
    // descending, even while the rows still stand in the backend's order.
    m_ascending = key == m_sortKey ? !m_ascending : true;
    m_sortKey = key;
    // The rows in m_shown are sorted in place, not picked again from the full list.
    sortRows(m_shown, m_sortKey, m_ascending);
    Q_EMIT shownChanged();
}

// -------------------------------------------------------------- selection

void TabelaPrecosDescontoController::setSelected(const ProcedimentoDesconto &row, bool selected)
{
    // Leaving early when nothing would change keeps an id from entering m_selection twice. The set
    // serves the lookups and the list keeps the order, so both must hold the same ids.
    if (!row.id || selected == m_selected.contains(*row.id))
        return;
    if (selected) {
        m_selected.insert(*row.id);
        m_selection.append(*row.id);
    } else {
        m_selected.remove(*row.id);
        m_selection.removeOne(*row.id);
    }
    Q_EMIT selectionChanged();
}

bool TabelaPrecosDescontoController::allShownSelected() const
{
    bool any = false;
    for (const ProcedimentoDesconto &row : m_shown) {
        // A row without id can never be selected, so counting it would keep the answer false for
        // good.
        if (!row.id)
            continue;
        if (!m_selected.contains(*row.id))
            return false;
        any = true;
    }
    return any;
}

void TabelaPrecosDescontoController::toggleAllShown()
{
    // Decided once before the loop, because each insertion or removal could change the answer.
    // With 3 of 5 shown rows selected, the other 2 are appended and the 3 keep their places; with
    // all 5 selected, the 5 are removed and selected rows hidden by a filter stay.
    const bool select = !allShownSelected();
    bool changed = false;
    for (const ProcedimentoDesconto &row : std::as_const(m_shown)) {
        if (!row.id || select == m_selected.contains(*row.id))
            continue;
        if (select) {
            m_selected.insert(*row.id);
            m_selection.append(*row.id);
        } else {
            m_selected.remove(*row.id);
            m_selection.removeOne(*row.id);
        }
        changed = true;
    }
    if (changed)
        Q_EMIT selectionChanged();
}

void TabelaPrecosDescontoController::clearSelection()
{
    if (m_selection.isEmpty())
        return;
    m_selection.clear();
    m_selected.clear();
    Q_EMIT selectionChanged();
}

// ------------------------------------------------------------- who acts

bool TabelaPrecosDescontoController::canEdit() const { return m_profiles && m_profiles->canPostNotice(); }

std::optional<int> TabelaPrecosDescontoController::userId() const
{
    // The provider is held by a QPointer and may be gone, so it is checked before its profile.
    if (!m_profiles || !m_profiles->userProfile())
        return std::nullopt;
    return m_profiles->userProfile()->id;
}

// ----------------------------------------------------------------- writes

void TabelaPrecosDescontoController::mergeSaved(const ProcedimentoDesconto &row, bool editing)
{
    if (editing) {
        QList<ProcedimentoDesconto> &rows = m_all.value();
        const auto it =
            std::find_if(rows.begin(), rows.end(), [&row](const ProcedimentoDesconto &r) { return r.id == row.id; });
        if (it != rows.end()) {
            *it = row;
            // The same index in both lists, so that the filters match the new texts and not the
            // replaced ones.
            m_lowered[std::distance(rows.begin(), it)] = lowered(row);
            Q_EMIT rowsChanged();
        }
    } else {
        m_all.value().append(row);
        m_lowered.append(lowered(row));
        Q_EMIT rowsChanged();
    }
    applyFilters();
    Q_EMIT feedback({QStringLiteral("Procedimento %1 com sucesso!")
                         .arg(editing ? QStringLiteral("atualizado") : QStringLiteral("adicionado")),
                     Feedback::Success});
}

void TabelaPrecosDescontoController::deleteRow(const ProcedimentoDesconto &row)
{
    if (row.id)
        runDelete(*row.id);
}

QCoro::Task<> TabelaPrecosDescontoController::runDelete(int id)
{
    const ConvenioService service = client();
    auto deleting = Load::write(this, service.deleteProcedimentoDesconto(id), {.failure = QStringLiteral("Erro: ")});
    if (!co_await std::move(deleting))
        co_return;
    QList<ProcedimentoDesconto> kept;
    kept.reserve(all().size());
    // The list is read after the wait, so changes made to it meanwhile are kept. A row without id
    // compares unequal to any number and stays.
    for (const ProcedimentoDesconto &r : all())
        if (r.id != id)
            kept.append(r);
    setRows(std::move(kept));
    // remove() tells whether the id was there, so the signal goes out only when the selection
    // really changed.
    if (m_selected.remove(id)) {
        m_selection.removeOne(id);
        Q_EMIT selectionChanged();
    }
    applyFilters();
    Q_EMIT feedback({QStringLiteral("Procedimento excluído com sucesso!"), Feedback::Success});
}

void TabelaPrecosDescontoController::appendRows(const QList<ProcedimentoDesconto> &rows)
{
    if (rows.isEmpty())
        return;
    for (const ProcedimentoDesconto &row : rows) {
        m_all.value().append(row);
        // Both lists grow together before rowsChanged goes out, so a slot that filters at once
        // finds a text for every row.
        m_lowered.append(lowered(row));
    }
    Q_EMIT rowsChanged();
    applyFilters();
    Q_EMIT feedback({QStringLiteral("%1 procedimentos adicionados!").arg(rows.size()), Feedback::Success});
}

void TabelaPrecosDescontoController::bulkUpdate(const QString &type, double value, const QDate &vigencia)
{
    const std::optional<int> user = userId();
    // Without a profile or a selection nothing is sent and no feedback is given.
    if (!user || m_selection.isEmpty())
        return;
    runBulkUpdate(*user, vigencia, m_selection, type, value);
}

// The parameters are values because the coroutine outlives the call that starts it; a reference to
// m_selection would also follow ticks made while it waits.
QCoro::Task<> TabelaPrecosDescontoController::runBulkUpdate(int userId, QDate vigencia, QList<int> ids, QString type,
                                                            double value)
{
    const ConvenioService service = client();
    auto updating = Load::write(this, service.batchUpdatePrices(userId, vigencia, ids, type, value),
                                {.failure = QStringLiteral("Erro ao reajustar preços: ")});
    if (!co_await std::move(updating))
        co_return;
    reloadRows();
    // This empties the whole selection, including rows ticked while the update was under way.
    clearSelection();
    Q_EMIT feedback({QStringLiteral("Preços reajustados com sucesso!"), Feedback::Success});
}

void TabelaPrecosDescontoController::revert(int entryId)
{
    if (const std::optional<int> user = userId())
        runRevert(entryId, *user);
}

QCoro::Task<> TabelaPrecosDescontoController::runRevert(int entryId, int userId)
{
    const ConvenioService service = client();
    auto reverting = Load::write(this, service.revertPriceChange(entryId, userId),
                                 {.failure = QStringLiteral("Erro ao reverter: ")});
    if (!co_await std::move(reverting))
        co_return;
    // Sent before the reload starts, so a slot it runs directly still sees the rows from before
    // the revert.
    Q_EMIT reverted();
    reloadRows();
    Q_EMIT feedback({QStringLiteral("Preço revertido com sucesso!"), Feedback::Success});
}

// To serve the first load this must be called before load(): nextRows takes the pointer as a load
// starts, and a reader handed over later serves the next reload instead.
void TabelaPrecosDescontoController::shareFirstLoad(SharedReads *reads) { m_shared = reads; }
