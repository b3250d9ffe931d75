#pragma once

#include <QString>

// Money as the price table, its dialogs and the budget write it: the pt-BR
// currency format with the symbol "R$" (the symbol, a non-breaking space,
// "." between thousands, "," before the two decimals).
//
//     Currency::format(1234.5);   // "R$\u00a01.234,50"
namespace Currency {

QString format(double amount);

} // namespace Currency
