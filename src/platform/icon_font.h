#pragma once


#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>

// Glyphs of the icon fonts that ship in the application's assets
// (:/assets/fonts/): Material Symbols in the outlined and rounded styles and
// Font Awesome in the solid and brands styles. A glyph is named by its font
// style and its code point, as the icon catalogues list them.
//
// Usage:
//
//     using IconFont::Glyph, IconFont::Style;
//     const Glyph print = Glyphs::print;   // the catalogue of glyphs: platform/glyphs.h
//
//     button->setIcon(IconFont::icon(print, QColor(0xFF333333), 20));   // a QIcon, sharp on high-DPI screens
//     IconFont::setGlyph(label, print, QColor(0xFFE30613), 24);         // a QLabel (widgets/common/glyph_label.h)
//     painter.setFont(IconFont::font(Style::MaterialRounded, 16));      // painting by hand:
//     painter.drawText(rect, Qt::AlignCenter, IconFont::text(0xEB3B));
//
// The application has them read on a worker thread once its first screen is
// on screen (preload(), from AppSetup::initialize); every function here also
// loads a font on first use when it is not there yet (waiting for the worker
// if it is reading it), so callers need no set-up of their own.
namespace IconFont {

enum class Style { MaterialOutlined, MaterialRounded, FontAwesomeSolid, FontAwesomeBrands };

struct Glyph {
    Style style;
    char32_t codePoint;

    friend bool operator==(const Glyph &, const Glyph &) = default;
};

// The font family of a style ("Material Symbols Outlined", "Font Awesome 7 Free", ...).
QString family(Style style);

// Makes sure the four icon fonts are in the font database; true when all are.
bool ensureLoaded();
// Starts ensureLoaded() on a worker thread (the fonts took ~20 ms of the
// GUI thread where the first screen with icons was made).
void preload();

// A font of the style, `pixelSize` logical pixels high (the glyph's em box).
QFont font(Style style, int pixelSize);

// The text of one code point (outside the basic plane as a surrogate pair).
QString text(char32_t codePoint);

// The glyph drawn centred in a transparent square of `size` logical pixels,
// at the given device pixel ratio.
QPixmap pixmap(const Glyph &glyph, const QColor &color, int size, qreal devicePixelRatio = 1.0);

// An icon of the glyph in one colour, with 1x and 2x pixmaps of `size`.
QIcon icon(const Glyph &glyph, const QColor &color, int size = 24);

} // namespace IconFont
