/*
 * Turns typed prices and discounts into numbers and works out the figures of a selection. Both
 * field checks and the discount reader go through readAmount, so a text that passes a check also
 * reads as a number. Selection::choose sums the undiscounted prices once, and Totals::of derives
 * the discounted figures from those sums, so another discount needs no new pass over the rows.
 */
#include "controllers/prices/price_table_rules.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace PriceRules {

std::optional<double> readAmount(const QString &text)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    QString point = text.trimmed();
    point.replace(u',', u'.');
    if (!decimal.match(point).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double number = point.toDouble(&ok);
    // A text such as "1e999" fits the pattern but is too large for a double, so it is refused
    // here.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

QString priceCheck(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("Este campo é obrigatório.");
    return readAmount(text) ? QString() : QStringLiteral("Valor inválido");
}

QString adjustmentCheck(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("Valor é obrigatório");
    return readAmount(text) ? QString() : QStringLiteral("Valor inválido");
}

QString editedPrice(double price)
{
    QString text = QString::number(price, 'f', 2);
    text.replace(u'.', u',');
    return text;
}

double readDiscount(const QString &text) { return readAmount(text).value_or(0); }

Selection Selection::choose(const QList<ProcedimentoDesconto> &all, const QList<int> &selected)
{
    Selection chosen;
    chosen.count = int(selected.size());
    for (int id : selected) {
        const auto it = std::find_if(all.begin(), all.end(),
                                     [id](const ProcedimentoDesconto &row) { return row.id == id; });
        if (it != all.end())
            chosen.rows.append(*it);
    }
    std::stable_sort(chosen.rows.begin(), chosen.rows.end(),
                     [](const ProcedimentoDesconto &a, const ProcedimentoDesconto &b) {
                         return a.procedimentoNome < b.procedimentoNome;
                     });
    for (const ProcedimentoDesconto &row : std::as_const(chosen.rows)) {
        chosen.pix += row.precoAvistaPix;
        chosen.cartao += row.precoCartao;
    }
    return chosen;
}

Totals Totals::of(const Selection &selection, double discount)
{
    Totals totals;
    totals.discount = discount;
    const double factor = 1 - discount / 100;
    totals.cartao = selection.cartao * factor;
    totals.pix = selection.pix * factor;
    const double parts = std::floor(totals.cartao / 50);
    // A card total of 180 gives floor(3.6) = 3 instalments of 60. A total of 20 gives 0, which is
    // raised to 1, so the division below never divides by zero.
    totals.instalments = parts >= 5 ? 5 : (parts <= 1 ? 1 : int(parts));
    totals.instalment = totals.cartao / totals.instalments;
    return totals;
}

QList<PartnerDiscount> partnerDiscounts()
{
    return {
        {30, QStringLiteral("OAB")},
        {40, QStringLiteral("Servidores\nMunicipais")},
        {50, QStringLiteral("APCEF")},
    };
}

} // namespace PriceRules
