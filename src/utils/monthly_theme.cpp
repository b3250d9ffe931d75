/*
 * Maps a month number to the title, colours, glyph and snow flag of the schedule view; three
 * months have their own set and the rest share one.
 */
#include "utils/monthly_theme.h"
#include "platform/glyphs.h"

#include <QDate>

namespace {

// Font Awesome's Glyphs::solid::ribbon, for the awareness months.

} // namespace

MonthlyTheme MonthlyTheme::forMonth(int month)
{
    switch (month) {
    case 10:
        return {QStringLiteral("Outubro Rosa"), QColor(0xFFE683A9), QColor(0xFFB35A7D), Glyphs::solid::ribbon, false};
    case 11:
        return {QStringLiteral("Novembro Azul"), QColor(0xFF41A5D9), QColor(0xFF2C7296), Glyphs::solid::ribbon, false};
    case 12:
        return {QStringLiteral("Dezembro de Natal"), QColor(0xFFD32F2F), QColor(0xFF2E7D32), Glyphs::celebration, true};
    // Numbers outside 1 to 12 land here too, such as the 0 that an invalid QDate gives, so a
    // caller gets a complete theme for any input.
    default:
        return {QStringLiteral("Escala Médica"), QColor(0xFFE30613), QColor(0xFF333333), std::nullopt, false};
    }
}

MonthlyTheme MonthlyTheme::getThemeForCurrentMonth() { return forMonth(QDate::currentDate().month()); }
