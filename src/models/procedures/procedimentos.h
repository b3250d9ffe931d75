#pragma once

#include "models/json_read.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// One row of the discounted price table: the price a source table (origem)
// and plan charge for one procedure, by Pix or cash and by card, with the
// payment conditions and the day from which the price holds (vigência).
//
//     const QList<ProcedimentoDesconto> rows = JsonRead::list(json, "preços", &ProcedimentoDesconto::fromJson);
//     service.createProcedimentoDesconto(row, QDate::currentDate());   // sends row.toJson()
struct ProcedimentoDesconto {
    std::optional<int> id;
    QString codigo;
    QString procedimentoNome;
    QString origemTabela;
    QString plano;
    double precoAvistaPix = 0;
    double precoCartao = 0;
    QString condicoesPagamento;
    std::optional<QDateTime> dataVigencia;

    // "id": an integer or absent. "codigo", "procedimento_nome",
    // "origem_tabela", "plano", "condicoes_pagamento": texts, "" when absent
    // or null. "preco_avista_pix", "preco_cartao": read by readPrice.
    // "data_vigencia": a text or absent, read by parseFlexibleDateTime.
    // A member of another JSON type fails the reading with DecodingError.
    static ProcedimentoDesconto fromJson(const Json &json);

    // In this order: codigo, procedimento_nome, origem_tabela, plano,
    // preco_avista_pix and preco_cartao (JSON numbers), condicoes_pagamento,
    // data_vigencia ("yyyy-MM-dd", the calendar date as held, UTC or local;
    // null without a date). Never "id".
    Json toJson() const;

    // A price member: a JSON number its value; a text a decimal number in
    // point notation with an optional exponent (blanks around it ignored);
    // anything else — a text that is no such number ("150,50", "inf"),
    // null, another type — 0.
    static double readPrice(const Json &value);

    // The validity date: absent or empty none; an HTTP date (UTC) first, then
    // an ISO 8601 date or date and time (a date alone is local midnight);
    // neither: none.
    static std::optional<QDateTime> parseFlexibleDateTime(const std::optional<QString> &text);
};

// A procedure's labelled details, label → value, in the order written.
using ProcedimentoDetails = QList<std::pair<QString, QString>>;

// One general procedure of the procedures catalogue.
//
//     Procedimento p = Procedimento::fromJson(json);
//     p.details;   // {{"Duração", "30 min"}, ...}
struct Procedimento {
    int id = 0;
    QString category;
    QString title;
    QString description;
    ProcedimentoDetails details;

    // "id": a required integer. "category", "title", "description": texts,
    // "" when absent or null. "details": a JSON object, or a text holding
    // one, whose values are all texts (anything else there fails the
    // reading); absent, null, a number or a list give no details.
    static Procedimento fromJson(const Json &json);

    // {"id", "category", "title", "description", "details"}, in this order;
    // "details" is the map written as one JSON text.
    Json toJson() const;

    bool operator==(const Procedimento &) const = default;
};

// One detail item of a general procedure: a text, a link, a picture or a
// document. Distinct from the info items of doctors and plans.
struct DetailItem {
    int id = 0;
    QString type;      // "text", "link", "image", "pdf", "word", "excel", "powerpoint", ...
    QString title;     // "" when absent
    QString content;   // the text, or the file's address; "" when absent
    int order = 0;

    // "id": a required integer. The type from "item_type", else "type" (a
    // required text); the order from "item_order", else "order" (a required
    // integer). "title", "content": texts, "" when absent or null.
    static DetailItem fromJson(const Json &json);

    bool operator==(const DetailItem &) const = default;
};
