#include "utils/currency.h"

#include <QLocale>

namespace Currency {

QString format(double amount)
{
    static const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    return brazil.toCurrencyString(amount, QStringLiteral("R$"), 2);
}

} // namespace Currency
