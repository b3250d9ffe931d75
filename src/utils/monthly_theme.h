#pragma once

#include "platform/icon_font.h"

#include <QColor>
#include <QString>

#include <optional>

// The look of the duty schedule view for the month: "Outubro Rosa" and
// "Novembro Azul" with their ribbon and colours, Christmas colours and falling
// snow in December, the brand colours in every other month.
struct MonthlyTheme {
    QString title;               // shown under each unit heading unless it is "Escala Médica"
    QColor primaryColor;         // accent: icon, theme title, current-shift highlight, chips ...
    QColor secondaryColor;       // dark: unit headings, table header rows ...
    std::optional<IconFont::Glyph> icon; // shown before each unit heading
    bool showSnow = false;       // falling snow over each unit card (see SnowOverlay)

    // The theme of the present month of the local calendar, read at the call.
    static MonthlyTheme getThemeForCurrentMonth();
    // The theme of a month, 1 = January … 12 = December.
    static MonthlyTheme forMonth(int month);
};
