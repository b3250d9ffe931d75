#pragma once

#include <QList>
#include <QString>

class QToolButton;
class QWidget;

namespace IconFont {
struct Glyph;
}

// The brand-red title bar of a full screen: a white back arrow ("Voltar")
// that takes `screen` off its navigator, the white title, the actions at the
// right end, and optionally a row below it (tabs).
QWidget *brandAppBar(QWidget *screen, const QString &title, const QList<QWidget *> &actions = {},
                     QWidget *below = nullptr);
// A round white icon button for such a bar.
QToolButton *appBarButton(const IconFont::Glyph &glyph, const QString &toolTip);
