/*
 * Keeps the procedures and price rows side by side, joins them by trimmed lower-case name and
 * picks the price origin to show for a procedure. start() and reload() both pass through
 * nextLists(), which starts the two requests. Once new lists are in, buildLookups() must run
 * before changed() goes out, because listed() and pricesOf() read the lookups by index. Category,
 * search, expansion and chosen origins are view state that loads leave alone. A deletion changes
 * nothing locally and relies on reload().
 */
#include "controllers/procedures/procedimentos_controller.h"

#include "controllers/shared_reads.h"
#include "controllers/write.h"
#include "providers/user_profile_provider.h"
#include "services/convenio_service.h"
#include "services/procedures/procedimento_service.h"
#include "utils/api_constants.h"
#include "utils/string_extensions.h"

#include <utility>

namespace {

// These labels are also keys: a detail already entered under the same label has its value replaced
// in the entries shown.
const QString kPix = QStringLiteral("Valor Espécie/PIX");
const QString kCard = QStringLiteral("Valor Cartão");
const QString kOrigin = QStringLiteral("Origem da Tabela");

void setEntry(ProcedimentoDetails &details, const QString &label, const QString &value)
{
    for (auto &entry : details) {
        if (entry.first == label) {
            entry.second = value;
            return;
        }
    }
    details.append({label, value});
}

} // namespace

const QStringList &ProcedimentosController::categories()
{
    static const QStringList list{QStringLiteral("Consultas"), QStringLiteral("Exames"), QStringLiteral("Cirurgias"),
                                  QStringLiteral("Tratamentos"), QStringLiteral("Procedimentos Especiais")};
    return list;
}

QString ProcedimentosController::formatPrice(double amount)
{
    return QStringLiteral("R$ ") + QString::number(amount, 'f', 2);
}

QString ProcedimentosController::matchKey(const QString &name) { return name.trimmed().toLower(); }

ProcedimentoDetails ProcedimentosController::withPrices(const ProcedimentoDetails &details,
                                                        const ProcedimentoDesconto &row)
{
    // A copy, so that prices do not enter the procedure's own details.
    ProcedimentoDetails out = details;
    setEntry(out, kPix, formatPrice(row.precoAvistaPix));
    setEntry(out, kCard, formatPrice(row.precoCartao));
    setEntry(out, kOrigin, row.origemTabela);
    return out;
}

ProcedimentosController::ProcedimentosController(UserProfileProvider *profiles, QObject *parent)
    : QObject(parent), m_profiles(profiles), m_category(categories().constFirst())
{
    // Who may edit follows the signed-in profile.
    if (m_profiles)
        connect(m_profiles, &UserProfileProvider::changed, this, &ProcedimentosController::changed);
}

bool ProcedimentosController::canEdit() const { return m_profiles && m_profiles->canPostNotice(); }

void ProcedimentosController::start() { loadFirst(); }

void ProcedimentosController::reload() { loadAgain(); }

QCoro::Task<ProcedimentosController::Lists>
ProcedimentosController::fetchLists(QCoro::Task<QList<ProcedimentoDesconto>> rowsTask)
{
    const ProcedimentoService procedures(ApiConstants::baseUrl());
    // Both requests are under way before either is awaited.
    QCoro::Task<QList<Procedimento>> proceduresTask = procedures.fetchProcedimentos();
    Lists lists;
    // A failure of the rows is caught here; one from the procedures leaves this coroutine and
    // fails the whole load.
    try {
        lists.rows = co_await std::move(rowsTask);
    } catch (const std::exception &) {
        // Without price rows the procedures show without prices.
        lists.rows.clear();
    }
    lists.procedures = co_await std::move(proceduresTask);
    co_return lists;
}

QCoro::Task<ProcedimentosController::Lists> ProcedimentosController::nextLists()
{
    // Taken and cleared in one step, so the load after this one asks the backend. The pointer is
    // also null when the shared reads were deleted, which leads to the same path.
    SharedReads *shared = std::exchange(m_shared, nullptr);
    QCoro::Task<QList<ProcedimentoDesconto>> rows =
        shared ? shared->priceRows() : ConvenioService(ApiConstants::baseUrl()).fetchProcedimentosDesconto();
    return fetchLists(std::move(rows));
}

QCoro::Task<> ProcedimentosController::loadFirst()
{
    m_lists.begin();
    Q_EMIT changed();
    // The first load and later loads are tracked separately, so each kind has to drop the other's
    // pending result; otherwise an older answer could replace newer lists.
    m_reloads.dropPending();
    auto loading = m_lists.load(this, nextLists());
    if (!co_await std::move(loading))
        co_return;
    // A finished load may still have failed; the lookups then stay as they are, matching the lists
    // that were kept.
    if (m_lists.isLoaded()) {
        m_reloadError.clear();
        buildLookups();
    }
    Q_EMIT changed();
}

QCoro::Task<> ProcedimentosController::loadAgain()
{
    m_lists.dropPending();
    auto loading = Load::latest(this, m_reloads, nextLists());
    auto outcome = co_await std::move(loading);
    if (!outcome)
        co_return;
    if (outcome->failed()) {
        // The lists and the state stay as they were and nothing is shown;
        // the failure is kept here.
        m_reloadError = outcome->error;
        co_return;
    }
    m_reloadError.clear();
    // The lists are replaced in place, which leaves state() as it was. The lookups hold positions
    // in them and are rebuilt before a slot can read them.
    m_lists.value() = std::move(*outcome->value);
    buildLookups();
    Q_EMIT changed();
}

void ProcedimentosController::buildLookups()
{
    const QList<Procedimento> &procedures = this->procedures();
    const QList<ProcedimentoDesconto> &rows = priceRows();
    m_foldedTitles.clear();
    m_foldedTitles.reserve(procedures.size());
    for (const Procedimento &p : procedures)
        m_foldedTitles.append(withoutDiacritics(p.title.toLower()));
    m_rowsByName.clear();
    // Rows whose names differ in case or outer spaces share a key: row 0 "Raio X" and row 1 "raio
    // x " both land under "raio x" as [0, 1].
    for (int i = 0; i < rows.size(); ++i)
        m_rowsByName[matchKey(rows.at(i).procedimentoNome)].append(i);
}

void ProcedimentosController::selectCategory(const QString &category)
{
    m_category = category;
    m_search.clear();
    m_expanded.reset();
    Q_EMIT changed();
}

void ProcedimentosController::setSearchText(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    Q_EMIT changed();
}

QList<Procedimento> ProcedimentosController::listed() const
{
    // Folded as the titles were in buildLookups(), so "MAO" finds "Cirurgia da Mão".
    const QString query = withoutDiacritics(m_search.toLower());
    QList<Procedimento> out;
    const QList<Procedimento> &procedures = this->procedures();
    // Goes by index, because m_foldedTitles runs parallel to the procedures.
    for (int i = 0; i < procedures.size(); ++i) {
        const Procedimento &p = procedures.at(i);
        if (p.category != m_category)
            continue;
        if (!query.isEmpty() && !m_foldedTitles.at(i).contains(query))
            continue;
        out.append(p);
    }
    return out;
}

ProcedurePrices ProcedimentosController::pricesOf(const Procedimento &procedimento) const
{
    const QList<ProcedimentoDesconto> &rows = priceRows();
    ProcedurePrices prices;
    prices.entries = procedimento.details;
    const QList<int> matching = m_rowsByName.value(matchKey(procedimento.title));
    for (int index : matching) {
        const QString &origin = rows.at(index).origemTabela;
        if (!prices.origins.contains(origin))
            prices.origins.append(origin);
    }
    // A stored origin, even an empty one, counts as settled. A procedure without price rows gets
    // none stored here, so a later load that brings rows can still give it a default.
    const auto kept = m_origins.constFind(procedimento.id);
    if (kept != m_origins.constEnd()) {
        prices.chosenOrigin = *kept;
    } else if (!matching.isEmpty()) {
        QString fallback;
        for (int index : matching) {
            if (rows.at(index).plano.toLower() == QStringLiteral("particular")) {
                fallback = rows.at(index).origemTabela;
                break;
            }
        }
        m_origins.insert(procedimento.id, fallback);
        prices.chosenOrigin = fallback;
    }
    // The first row of the chosen origin gives the prices. With rows of origin A (plan "X") and B
    // (plan "Particular"), the origins are A and B, the default is B and B's prices are shown. If
    // no row has the kept origin after a later load, the plain details remain and shown stays
    // false.
    for (int index : matching) {
        const ProcedimentoDesconto &row = rows.at(index);
        if (row.origemTabela == prices.chosenOrigin) {
            prices.entries = withPrices(procedimento.details, row);
            prices.shown = true;
            break;
        }
    }
    return prices;
}

void ProcedimentosController::chooseOrigin(int procedimentoId, const QString &origin)
{
    m_origins.insert(procedimentoId, origin);
    Q_EMIT changed();
}

void ProcedimentosController::toggleExpansion(int procedimentoId)
{
    // An empty optional equals no id, so with nothing expanded the entry expands.
    if (m_expanded == procedimentoId)
        m_expanded.reset();
    else
        m_expanded = procedimentoId;
    Q_EMIT changed();
}

void ProcedimentosController::deleteProcedimento(int id) { runDelete(id); }

QCoro::Task<> ProcedimentosController::runDelete(int id)
{
    const ProcedimentoService service(ApiConstants::baseUrl());
    auto deleting = Load::write(this, service.deleteProcedimento(id), {.failure = QStringLiteral("Erro ao excluir: ")});
    if (co_await std::move(deleting))
        reload();
}

// Has to be called before start() for the first load to use it.
void ProcedimentosController::shareFirstLoad(SharedReads *reads) { m_shared = reads; }
