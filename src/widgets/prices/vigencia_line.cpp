/*
 * Builds a flat, frameless button with a calendar icon; it comes back without text, parent or
 * click handler, so the caller supplies all three.
 */
#include "widgets/prices/vigencia_line.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/theme/theme.h"

#include <QPushButton>

QPushButton *vigenciaLine()
{
    auto *line = new QPushButton;
    line->setObjectName(QStringLiteral("vigenciaLine"));
    line->setCursor(Qt::PointingHandCursor);
    line->setIcon(IconFont::icon(Glyphs::calendarToday, Theme::greyDark, 20));
    // Right-to-left layout moves the icon from before the text to after it.
    line->setLayoutDirection(Qt::RightToLeft);
    line->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; text-align: left;"
                                       " border: none; padding: 8px 0px; }")
                            .arg(Theme::textPrimary.name()));
    return line;
}
