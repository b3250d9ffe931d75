#include "controllers/prices/price_history_controller.h"

#include "models/iso_date_time.h"
#include "models/procedures/procedimentos.h"
#include "services/convenio_service.h"
#include "utils/api_constants.h"

namespace {

double price(const Json &json, const char *key)
{
    const auto it = json.find(key);
    return it == json.end() ? 0.0 : ProcedimentoDesconto::readPrice(*it);
}

std::optional<QString> text(const Json &json, const char *key)
{
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string())
        return std::nullopt;
    return qstr(it->get<std::string>());
}

QCoro::Task<QList<PriceHistoryEntry>> fetchEntries(int rowId)
{
    const ConvenioService service(ApiConstants::baseUrl());
    auto fetching = service.fetchProcedimentoPriceHistory(rowId);
    const QList<Json> reply = co_await std::move(fetching);
    QList<PriceHistoryEntry> entries;
    entries.reserve(reply.size());
    for (const Json &entry : reply)
        entries.append(PriceHistoryEntry::fromJson(entry));
    co_return entries;
}

} // namespace

PriceHistoryEntry PriceHistoryEntry::fromJson(const Json &json)
{
    PriceHistoryEntry entry;
    if (!json.is_object())
        return entry;
    if (const auto it = json.find("id"); it != json.end() && it->is_number_integer())
        entry.id = it->get<int>();
    entry.author = text(json, "changed_by_user_name").value_or(QStringLiteral("Desconhecido"));
    if (const std::optional<QString> at = text(json, "changed_at"))
        if (std::optional<QDateTime> time = IsoDateTime::parse(*at))
            entry.changedAt = time->toLocalTime();
    entry.oldPix = price(json, "old_preco_avista_pix");
    entry.newPix = price(json, "new_preco_avista_pix");
    entry.oldCartao = price(json, "old_preco_cartao");
    entry.newCartao = price(json, "new_preco_cartao");
    if (const std::optional<QString> day = text(json, "data_vigencia"))
        if (std::optional<QDateTime> time = IsoDateTime::parse(*day))
            entry.vigencia = time->date();
    const std::optional<QString> type = text(json, "change_type");
    if (type && *type != QStringLiteral("manual")) {
        const auto value = json.find("change_value");
        QString shown;
        if (value != json.end())
            shown = value->is_string() ? qstr(value->get<std::string>()) : qstr(value->dump());
        entry.adjustment = QStringLiteral("Tipo de Reajuste: %1 (%2)").arg(*type, shown);
    }
    return entry;
}

PriceHistoryController::PriceHistoryController(std::optional<int> rowId, QObject *parent)
    : QObject(parent), m_rowId(rowId)
{
}

void PriceHistoryController::load()
{
    m_entries.begin();
    Q_EMIT changed();
    if (!m_rowId) {
        m_entries.set({});
        Q_EMIT changed();
        return;
    }
    runLoad(*m_rowId);
}

QCoro::Task<> PriceHistoryController::runLoad(int rowId)
{
    auto loading = m_entries.load(this, fetchEntries(rowId));
    if (!co_await std::move(loading))
        co_return;
    // The dialog shows the failure in its place: "Erro: <error>".
    if (m_entries.hasFailed())
        Q_EMIT feedback({QStringLiteral("Erro: ") + error(), Feedback::Error});
    Q_EMIT changed();
}
