/*
 * Draws small SVG icons in a requested colour. The named icons supply only the elements of their
 * drawing; fromSvg() wraps these in a 24 by 24 view box, puts in the colour and renders the result
 * to pixmaps.
 */
#include "widgets/common/icons.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace Icons {

QIcon fromSvg(const QString &body, const QColor &color)
{
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">%1</svg>").arg(body);
    // name() gives #rrggbb, so the colour's alpha is not carried over. Other colours in the body
    // stay as written.
    svg.replace(QStringLiteral("currentColor"), color.name());
    QSvgRenderer renderer(svg.toUtf8());
    QIcon icon;
    // Several sizes let QIcon pick a sharp one: 24 px on a screen of scale 2 needs the 48 px
    // pixmap.
    for (int size : {24, 48, 96}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        // The painter must let go of the pixmap before the icon takes it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon eye(const QColor &color)
{
    return fromSvg(QStringLiteral(
                       R"(<path fill="currentColor" d="M12 5C7 5 2.7 8.1 1 12c1.7 3.9 6 7 11 7s9.3-3.1 11-7c-1.7-3.9-6-7-11-7zm0 12a5 5 0 1 1 0-10 5 5 0 0 1 0 10zm0-8a3 3 0 1 0 0 6 3 3 0 0 0 0-6z"/>)"),
                   color);
}

QIcon eyeOff(const QColor &color)
{
    return fromSvg(QStringLiteral(
                       R"(<path fill="currentColor" d="M12 5C7 5 2.7 8.1 1 12c1.7 3.9 6 7 11 7s9.3-3.1 11-7c-1.7-3.9-6-7-11-7zm0 12a5 5 0 1 1 0-10 5 5 0 0 1 0 10zm0-8a3 3 0 1 0 0 6 3 3 0 0 0 0-6z"/>)"
                       R"(<line x1="3" y1="3" x2="21" y2="21" stroke="white" stroke-width="4" stroke-linecap="round"/>)"
                       R"(<line x1="3" y1="3" x2="21" y2="21" stroke="currentColor" stroke-width="2" stroke-linecap="round"/>)"),
                   color);
}

QIcon close(const QColor &color)
{
    return fromSvg(QStringLiteral(
                       R"(<path stroke="currentColor" stroke-width="2" stroke-linecap="round" d="M6 6l12 12M18 6L6 18"/>)"),
                   color);
}

QIcon logout(const QColor &color)
{
    return fromSvg(QStringLiteral(
                       R"(<path fill="none" stroke="currentColor" stroke-width="2" stroke-linejoin="round" d="M14 4H5v16h9"/>)"
                       R"(<path fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round" d="M10 12h10m-3-3l3 3-3 3"/>)"),
                   color);
}

} // namespace Icons
