#pragma once

#include "platform/icon_font.h"

class QLabel;

// The one icon-font helper that needs a widget: a label showing a glyph as
// its text.
//
//     IconFont::setGlyph(label, Glyphs::print, Theme::brandRed(), 24);
namespace IconFont {

// Shows the glyph as the label's text: icon font, pixel size and colour.
void setGlyph(QLabel *label, const Glyph &glyph, const QColor &color, int pixelSize);

} // namespace IconFont
