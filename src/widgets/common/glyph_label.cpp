/*
 * Puts icon-font glyphs on widgets, as text on labels and as icons on buttons. The two functions
 * that create a widget leave the glyph to the matching setter, so new and existing widgets are
 * drawn alike.
 */
#include "widgets/common/glyph_label.h"

#include "widgets/theme/theme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QToolButton>

namespace IconFont {

void setGlyph(QLabel *label, const Glyph &glyph, const QColor &color, int pixelSize)
{
    if (!label)
        return;
    // Keeps the label from testing the glyph's text for rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font(glyph.style, pixelSize));
    label->setText(text(glyph.codePoint));
    Theme::setTextColor(label, color);
}

void setIcon(QAbstractButton *button, const Glyph &glyph, const QColor &color, int pixelSize)
{
    button->setIcon(icon(glyph, color, pixelSize));
    // The button draws its icon at its own icon size, so that must follow the glyph's.
    button->setIconSize(QSize(pixelSize, pixelSize));
}

QLabel *glyphLabel(const Glyph &glyph, const QColor &color, int pixelSize)
{
    auto *label = new QLabel;
    setGlyph(label, glyph, color, pixelSize);
    return label;
}

QToolButton *glyphButton(const Glyph &glyph, const QColor &color, int pixelSize, const QString &toolTip,
                         const QString &objectName)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    setIcon(button, glyph, color, pixelSize);
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace IconFont
