/*
 * Finds a button icon's single colour, measures its contrast with the button's fill and recolours
 * it where needed. Two dynamic properties on the button carry the state between calls: the icon
 * its code gave, and the cache key of the icon last shown. Each fitting thus starts from the given
 * icon, not from an earlier recolouring, and can go back to it when the colours change.
 */
#include "widgets/theme/icon_fill.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A push button's icon as its code gave it, and the one the theme drew in
// its text colour instead (see fit).
const char *const kOwnIcon = "varenaOwnIcon";
const char *const kFittedIconKey = "varenaFittedIconKey";

// WCAG's relative luminance and the contrast of two colours (1 to 21).
qreal luminance(const QColor &color)
{
    // Undoes the sRGB curve, since the weights below hold for linear light.
    const auto channel = [](qreal c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

qreal contrast(const QColor &a, const QColor &b)
{
    // The order of the colours does not matter. Black on white gives 1.05 / 0.05 = 21.
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The one colour an icon is drawn in (a glyph: one colour, its edges
// shaded by opacity), or none for a picture of several colours.
std::optional<QColor> iconColour(const QIcon &icon, QSize size)
{
    const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    qreal red = 0, green = 0, blue = 0, weight = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Faint edge pixels count in neither pass, and an icon with no pixel of alpha 128 or
            // more has no colour.
            if (pixel.alpha() < 128)
                continue;
            red += pixel.redF();
            green += pixel.greenF();
            blue += pixel.blueF();
            ++weight;
        }
    }
    if (weight == 0)
        return std::nullopt;
    const QColor average = QColor::fromRgbF(float(red / weight), float(green / weight), float(blue / weight));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Channel differences are summed in steps of 0 to 255: a half black, half white icon
            // lies over 380 from its grey average.
            if (pixel.alpha() >= 128
                && std::abs(pixel.red() - average.red()) + std::abs(pixel.green() - average.green())
                           + std::abs(pixel.blue() - average.blue()) > 48)
                return std::nullopt;
        }
    }
    return average;
}

} // namespace

namespace IconFill {

void fit(QPushButton *button)
{
    QIcon own = button->icon();
    // The null test matters: a null icon's key and an unset property both read as 0.
    if (button->property(kFittedIconKey).toLongLong() == own.cacheKey() && !own.isNull())
        own = button->property(kOwnIcon).value<QIcon>();
    if (own.isNull())
        return;
    const QPalette palette = button->palette();
    const QColor fill = palette.color(QPalette::Button);
    const QColor text = palette.color(QPalette::ButtonText);
    const QSize size = button->iconSize();
    const std::optional<QColor> colour = fill.alpha() >= 200 ? iconColour(own, size) : std::nullopt;
    QIcon shown = own;
    // The text must itself reach 3:1, or the swap would gain nothing. A black icon on a fill of
    // luminance 0.09 has 0.14 / 0.05 = 2.8, white text 1.05 / 0.14 = 7.5: it is redrawn.
    if (colour && contrast(*colour, fill) < 3.0 && contrast(text, fill) >= 3.0) {
        shown = QIcon();
        for (const qreal ratio : {1.0, 2.0}) {
            QPixmap pixmap = own.pixmap(size, ratio);
            QPainter painter(&pixmap);
            // Replaces the colour but keeps the pixmap's alpha, and so its soft edges.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(QRect(QPoint(), pixmap.size()), text);
            painter.end();
            shown.addPixmap(pixmap);
        }
    }
    button->setProperty(kOwnIcon, QVariant::fromValue(own));
    button->setProperty(kFittedIconKey, shown.cacheKey());
    if (shown.cacheKey() != button->icon().cacheKey())
        button->setIcon(shown);
}

} // namespace IconFill
