#pragma once

#include "models/procedures/procedimentos.h"

#include <QList>
#include <QString>

#include <optional>

// The rules of the price table's dialogs, without widgets: how a typed
// price or value reads, what its field check says, and the figures of the
// selection totals.
namespace PriceRules {

// A typed amount: every "," becomes "." and the text must then be a decimal
// number in point notation (blanks around it ignored, an optional sign and
// exponent); none for anything else ("abc", "1.234,56", "", "inf").
std::optional<double> readAmount(const QString &text);

// The check of a price field of the row editors: "Este campo é
// obrigatório." when empty, "Valor inválido" when it does not read, else "".
QString priceCheck(const QString &text);

// The check of the bulk adjustment's value: "Valor é obrigatório" when
// empty, "Valor inválido" when it does not read, else "".
QString adjustmentCheck(const QString &text);

// A price as the one-row editor shows it to be edited: two decimals and a
// decimal comma, no thousands separator (150.5 → "150,50", 0 → "0,00").
QString editedPrice(double price);

// The discount typed in the totals: a decimal number with "." or ","
// before the decimals; anything else (empty, letters, not finite) is 0 %.
double readDiscount(const QString &text);

// What the totals add up, fixed when the dialog opens.
struct Selection {
    // For each selected id in selection order, the first row of the full
    // list with that id (an id whose row is gone is skipped), then sorted by
    // name in UTF-16 code units, stable.
    QList<ProcedimentoDesconto> rows;
    double pix = 0;      // the Pix prices summed, not rounded
    double cartao = 0;   // the card prices summed, not rounded
    int count = 0;       // the selected ids, gone ones included

    static Selection choose(const QList<ProcedimentoDesconto> &all, const QList<int> &selected);
};

// The totals at a discount of `discount` percent, nothing rounded.
struct Totals {
    double discount = 0;
    double cartao = 0;       // C: the card total after the discount
    double pix = 0;          // P: the Pix total after the discount
    int instalments = 1;     // n = floor(C / 50) held between 1 and 5
    double instalment = 0;   // C / n

    static Totals of(const Selection &selection, double discount);
};

// The partner discounts offered as chips, in their order.
struct PartnerDiscount {
    double percent;
    QString caption;
};
QList<PartnerDiscount> partnerDiscounts();

} // namespace PriceRules
