#pragma once

class QColor;
class QLineEdit;

#include <QString>

// The title search of the notice pages: "Buscar por título..." (or another
// placeholder) with a search glyph in `iconColor` at its start, white,
// rounded (radius 8), its outline brand red and 2 px wide while focused.
QLineEdit *makeNoticeSearchField(const QColor &iconColor,
                                 const QString &placeholder = QStringLiteral("Buscar por título..."));
