/*
 * Decodes birthdays leniently and prepares them for display. Only the id and the name are demanded
 * of the object; the local helpers turn an unreadable day or month into 0 and an unreadable
 * optional text into no value. The remaining functions work on decoded values: they format the
 * date, shorten names, pick initials and order a list for a given day.
 */
#include "models/home/birthday_model.h"

#include "utils/string_extensions.h"

#include <algorithm>
#include <climits>
#include <cmath>

using namespace JsonRead;

namespace {

// A number's integer part or a text holding an integer; 0 for anything else.
int dayOrMonth(const Json &json, std::string_view key)
{
    const auto it = json.find(key);
    if (it == json.end())
        return 0;
    if (it->is_number_integer()) {
        const auto value = it->get<qint64>();
        // The range is checked before narrowing, so 5000000000 gives 0 and not a wrapped number.
        return value >= INT_MIN && value <= INT_MAX ? int(value) : 0;
    }
    if (it->is_number_float()) {
        const double value = std::trunc(it->get<double>());
        // 12.9 gives 12. The bound lies below INT_MAX, which keeps the cast defined.
        return std::isfinite(value) && std::abs(value) < 1e9 ? int(value) : 0;
    }
    if (it->is_string()) {
        bool ok = false;
        const int value = qstr(it->get<std::string>()).toInt(&ok);
        // Base 10 is the default, so "07" gives 7, while "7.5" gives 0.
        return ok ? value : 0;
    }
    return 0;
}

// Unlike optionalString, a member of another type reads as absent and does not throw.
std::optional<QString> textOrNone(const Json &json, std::string_view key)
{
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string())
        return std::nullopt;
    return qstr(it->get<std::string>());
}

} // namespace

Congratulation Congratulation::fromJson(const Json &json)
{
    object(json, "Congratulation");
    return {stringOr(json, "from_user_name", QStringLiteral("Anônimo")), stringOr(json, "message", QString())};
}

Birthday Birthday::fromJson(const Json &json)
{
    object(json, "Birthday");
    Birthday b;
    b.id = requireInt(json, "id");
    b.nome = requireString(json, "nome");
    b.fotoPerfilUrl = textOrNone(json, "foto_perfil_url");
    b.funcao = textOrNone(json, "funcao");
    b.dia = dayOrMonth(json, "dia");
    b.mes = dayOrMonth(json, "mes");
    // A failure among the messages is caught here so that the birthday itself is still returned.
    try {
        b.congratulations = listOr(json, "congratulations", &Congratulation::fromJson);
    } catch (const std::exception &) {
        b.congratulations.clear();
    }
    return b;
}

QString Birthday::dataFormatada() const
{
    // Day 5 of month 3 gives "05/03"; an unread day shows as "00".
    return QStringLiteral("%1/%2").arg(dia, 2, 10, QLatin1Char('0')).arg(mes, 2, 10, QLatin1Char('0'));
}

QString Birthday::shortNameOf(const QString &name)
{
    // Cut at every single space of the trimmed name: a doubled space makes
    // an empty piece, so "Cláudia  Ferraz" gives "Cláudia ".
    const QStringList pieces = name.trimmed().split(QLatin1Char(' '));
    if (pieces.size() >= 3)
        return pieces.at(0) + QLatin1Char(' ') + pieces.at(1);
    return name;
}

QString Birthday::initialsOf(const QString &name)
{
    // Empty pieces are skipped here, unlike in shortNameOf, so a doubled space does not cost an
    // initial.
    const QStringList words = name.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("?");
    QString initials;
    for (qsizetype i = 0; i < qMin<qsizetype>(2, words.size()); ++i)
        initials += firstCharacter(words.at(i));
    return initials;
}

QList<Birthday> Birthday::sortedForDay(QList<Birthday> birthdays, QDate today)
{
    std::stable_sort(birthdays.begin(), birthdays.end(), [today](const Birthday &a, const Birthday &b) {
        const bool aToday = a.isOn(today);
        const bool bToday = b.isOn(today);
        // Decides when exactly one of the two falls today: on the 10th, days 12, 10 and 3 of that
        // month come out as 10, 3, 12.
        if (aToday != bToday)
            return aToday;
        return a.dia < b.dia;
    });
    return birthdays;
}
