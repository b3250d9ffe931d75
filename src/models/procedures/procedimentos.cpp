/*
 * Reads and writes price rows and procedures, and reads detail items. Price rows are tolerant: an
 * unreadable price counts as 0 and an unreadable date as none. A procedure holds its details as
 * label and value pairs, which go out as JSON text inside a string member; the reader unpacks that
 * text again and also takes a plain object.
 */
#include "models/procedures/procedimentos.h"

#include "models/http_date.h"
#include "models/iso_date_time.h"

#include <QRegularExpression>

#include <cmath>

using namespace JsonRead;

// ------------------------------------------------------------ price rows

double ProcedimentoDesconto::readPrice(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (!value.is_string())
        return 0;
    static const QRegularExpression decimal(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString text = qstr(value.get<std::string>()).trimmed();
    if (!decimal.match(text).hasMatch())
        return 0;
    bool ok = false;
    const double number = text.toDouble(&ok);
    // "1e999" matches the pattern but exceeds a double, so it gives 0 as well.
    return ok && std::isfinite(number) ? number : 0;
}

std::optional<QDateTime> ProcedimentoDesconto::parseFlexibleDateTime(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    // The HTTP form is tried first; ISO 8601 is the fallback, and a text that fits neither gives
    // no date.
    if (std::optional<QDateTime> http = HttpDate::parse(*text))
        return http;
    return IsoDateTime::parse(*text);
}

ProcedimentoDesconto ProcedimentoDesconto::fromJson(const Json &json)
{
    object(json, "ProcedimentoDesconto");
    // A null price reaches readPrice and gives 0 like an absent one, so no price member can fail
    // the row.
    const auto price = [&json](const char *key) {
        const auto it = json.find(key);
        return it == json.end() ? 0.0 : readPrice(*it);
    };
    ProcedimentoDesconto row;
    row.id = optionalInt(json, "id");
    row.codigo = stringOr(json, "codigo", QString());
    row.procedimentoNome = stringOr(json, "procedimento_nome", QString());
    row.origemTabela = stringOr(json, "origem_tabela", QString());
    row.plano = stringOr(json, "plano", QString());
    row.precoAvistaPix = price("preco_avista_pix");
    row.precoCartao = price("preco_cartao");
    row.condicoesPagamento = stringOr(json, "condicoes_pagamento", QString());
    row.dataVigencia = parseFlexibleDateTime(optionalString(json, "data_vigencia"));
    return row;
}

// The id is left out, so a caller that needs it must carry it separately.
Json ProcedimentoDesconto::toJson() const
{
    Json json = Json::object();
    json["codigo"] = stdstr(codigo);
    json["procedimento_nome"] = stdstr(procedimentoNome);
    json["origem_tabela"] = stdstr(origemTabela);
    json["plano"] = stdstr(plano);
    json["preco_avista_pix"] = precoAvistaPix;
    json["preco_cartao"] = precoCartao;
    json["condicoes_pagamento"] = stdstr(condicoesPagamento);
    // The time of day is dropped: 18:30 on 5 March 2024 goes out as "2024-03-05", the day in the
    // value's own zone.
    json["data_vigencia"] = dataVigencia ? Json(stdstr(dataVigencia->date().toString(QStringLiteral("yyyy-MM-dd"))))
                                         : Json(nullptr);
    return json;
}

// ------------------------------------------------------------ procedures

namespace {

ProcedimentoDetails readDetails(const Json &json)
{
    const auto it = json.find("details");
    if (it == json.end())
        return {};
    Json map;
    if (it->is_object()) {
        map = *it;
    } else if (it->is_string()) {
        // Malformed text gives a discarded value, which is not an object, so it fails just as
        // valid text of another kind such as "[]" does.
        map = Json::parse(it->get<std::string>(), nullptr, /*allow_exceptions=*/false);
        if (!map.is_object())
            throw DecodingError(QStringLiteral("campo \"details\": esperado o texto de um objeto JSON"));
    } else {
        // Null, numbers, truth values and arrays count as no details, whereas a text must hold an
        // object.
        return {};
    }
    ProcedimentoDetails details;
    details.reserve(static_cast<qsizetype>(map.size()));
    for (auto entry = map.begin(); entry != map.end(); ++entry) {
        // Values are not converted: {"a": 3} fails the whole procedure, and the message names the
        // key "a".
        if (!entry.value().is_string())
            throw DecodingError(QStringLiteral("campo \"details\": o valor de \"%1\" não é um texto")
                                    .arg(qstr(entry.key())));
        details.append({qstr(entry.key()), qstr(entry.value().get<std::string>())});
    }
    return details;
}

} // namespace

Procedimento Procedimento::fromJson(const Json &json)
{
    object(json, "Procedimento");
    Procedimento p;
    p.id = requireInt(json, "id");
    p.category = stringOr(json, "category", QString());
    p.title = stringOr(json, "title", QString());
    p.description = stringOr(json, "description", QString());
    p.details = readDetails(json);
    return p;
}

Json Procedimento::toJson() const
{
    Json map = Json::object();
    // Assignment by key means that of two pairs with the same label only the later value goes out.
    for (const auto &[label, value] : details)
        map[stdstr(label)] = stdstr(value);
    Json json = Json::object();
    json["id"] = id;
    json["category"] = stdstr(category);
    json["title"] = stdstr(title);
    json["description"] = stdstr(description);
    // Sent as text, not as a nested object. No details give "{}", which reads back as an empty
    // list.
    json["details"] = map.dump();
    return json;
}

// ------------------------------------------------------------ detail items

DetailItem DetailItem::fromJson(const Json &json)
{
    object(json, "DetailItem");
    DetailItem item;
    item.id = requireInt(json, "id");
    // "type" is consulted only when "item_type" is absent or null. A mistyped "item_type" fails at
    // once, and when both are missing the error names "type". The order below follows the same
    // rule.
    item.type = present(json, "item_type") ? requireString(json, "item_type") : requireString(json, "type");
    item.title = stringOr(json, "title", QString());
    item.content = stringOr(json, "content", QString());
    item.order = present(json, "item_order") ? requireInt(json, "item_order") : requireInt(json, "order");
    return item;
}
