#include "widgets/common/glyph_label.h"

#include <QLabel>

namespace IconFont {

void setGlyph(QLabel *label, const Glyph &glyph, const QColor &color, int pixelSize)
{
    if (!label)
        return;
    label->setTextFormat(Qt::PlainText);
    label->setFont(font(glyph.style, pixelSize));
    label->setText(text(glyph.codePoint));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}

} // namespace IconFont
