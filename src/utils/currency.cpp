#include "utils/currency.h"

#include <QLocale>

#include <cmath>

namespace Currency {

QString format(double amount)
{
    static const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    static const QString zero = brazil.toCurrencyString(0.0, QStringLiteral("R$"), 2);
    // The sign goes before the symbol, as the pt-BR pattern writes it (Qt
    // would put it after the symbol); an amount that rounds to zero has none.
    const QString magnitude = brazil.toCurrencyString(std::abs(amount), QStringLiteral("R$"), 2);
    return amount < 0 && magnitude != zero ? QStringLiteral("-") + magnitude : magnitude;
}

} // namespace Currency
