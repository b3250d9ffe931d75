#include "controllers/price_history_controller.h"

#include "models/iso_date_time.h"
#include "models/procedimentos.h"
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
    m_state = State::Loading;
    m_error.clear();
    Q_EMIT changed();
    if (!m_rowId) {
        m_entries.clear();
        m_state = State::Loaded;
        Q_EMIT changed();
        return;
    }
    runLoad(*m_rowId);
}

QCoro::Task<> PriceHistoryController::runLoad(int rowId)
{
    const ConvenioService service(ApiConstants::baseUrl());
    auto loading = Load::run(this, service.fetchProcedimentoPriceHistory(rowId));
    const auto outcome = co_await std::move(loading);
    if (!outcome)
        co_return;
    if (outcome->failed()) {
        m_error = outcome->error;
        m_state = State::Failed;
        // The dialog shows the failure in its place: "Erro: <error>".
        Q_EMIT feedback({QStringLiteral("Erro: ") + m_error, Feedback::Error});
    } else {
        m_entries.clear();
        for (const Json &entry : *outcome->value)
            m_entries.append(PriceHistoryEntry::fromJson(entry));
        m_state = State::Loaded;
    }
    Q_EMIT changed();
}
