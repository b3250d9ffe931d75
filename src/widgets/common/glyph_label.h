#pragma once

#include "platform/icon_font.h"

class QAbstractButton;
class QLabel;
class QString;
class QToolButton;

// The icon-font helpers that need a widget: a label showing a glyph as its
// text, and a flat tool button showing one as its icon.
//
//     IconFont::setGlyph(label, Glyphs::print, Theme::brandRed(), 24);
namespace IconFont {

// Shows the glyph as the label's text: icon font, pixel size and colour.
void setGlyph(QLabel *label, const Glyph &glyph, const QColor &color, int pixelSize);
// Gives the button the glyph as its icon, at that size.
void setIcon(QAbstractButton *button, const Glyph &glyph, const QColor &color, int pixelSize);
// A new label showing the glyph.
QLabel *glyphLabel(const Glyph &glyph, const QColor &color, int pixelSize);
// A flat (auto-raised) tool button with the glyph as its icon, the pointing
// hand over it and `toolTip`.
QToolButton *glyphButton(const Glyph &glyph, const QColor &color, int pixelSize, const QString &toolTip,
                         const QString &objectName = {});

} // namespace IconFont
