#include "widgets/common/glyph_label.h"

#include "widgets/theme/theme.h"

#include <QLabel>

namespace IconFont {

void setGlyph(QLabel *label, const Glyph &glyph, const QColor &color, int pixelSize)
{
    if (!label)
        return;
    label->setTextFormat(Qt::PlainText);
    label->setFont(font(glyph.style, pixelSize));
    label->setText(text(glyph.codePoint));
    Theme::setTextColor(label, color);
}

} // namespace IconFont
