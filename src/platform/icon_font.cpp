#include "platform/icon_font.h"

#include "platform/resource_font.h"
#include "platform/clear_pixmap.h"

#include <QFontDatabase>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPixmapCache>
#include <QThreadPool>

#include <array>

namespace IconFont {

namespace {

struct StyleInfo {
    const char *resource;
    const char *family;
    QString loadedFamily; // as the font database names it, once known
};

std::array<StyleInfo, 4> &styles()
{
    static std::array<StyleInfo, 4> s{{
        {":/assets/fonts/MaterialSymbolsOutlined.ttf", "Material Symbols Outlined", {}},
        {":/assets/fonts/MaterialSymbolsRounded.ttf", "Material Symbols Rounded", {}},
        {":/assets/fonts/FontAwesomeSolid.ttf", "Font Awesome 7 Free", {}},
        {":/assets/fonts/FontAwesomeBrands.ttf", "Font Awesome 7 Brands", {}},
    }};
    return s;
}

StyleInfo &info(Style style) { return styles()[static_cast<size_t>(style)]; }

// Held while a font is looked up or read: the worker of preload() and the
// GUI thread may ask for the same one.
QMutex &loading()
{
    static QMutex mutex;
    return mutex;
}

bool load(StyleInfo &s)
{
    QMutexLocker lock(&loading());
    if (!s.loadedFamily.isEmpty())
        return true;
    const QString family = QString::fromLatin1(s.family);
    if (QFontDatabase::hasFamily(family)) {
        s.loadedFamily = family;
        return true;
    }
    const int id = ResourceFont::add(QString::fromLatin1(s.resource));
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return false;
    s.loadedFamily = families.contains(family) ? family : families.first();
    return true;
}

} // namespace

QString family(Style style)
{
    StyleInfo &s = info(style);
    load(s);
    QMutexLocker lock(&loading());
    return s.loadedFamily.isEmpty() ? QString::fromLatin1(s.family) : s.loadedFamily;
}

bool ensureLoaded()
{
    bool all = true;
    for (StyleInfo &s : styles())
        all = load(s) && all;
    return all;
}

void preload()
{
    QThreadPool::globalInstance()->start([] {
        ensureLoaded();
        // Each font added empties Qt's list of the system's families; it is
        // read again here rather than at the GUI thread's next text.
        QFontDatabase::families();
    });
}

QFont font(Style style, int pixelSize)
{
    QFont f(family(style));
    f.setPixelSize(qMax(1, pixelSize));
    // Font Awesome's solid glyphs live in its heaviest face.
    if (style == Style::FontAwesomeSolid)
        f.setWeight(QFont::Black);
    // A missing glyph must not be drawn from some other font.
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

QString text(char32_t codePoint) { return QString::fromUcs4(&codePoint, 1); }

QPixmap pixmap(const Glyph &glyph, const QColor &color, int size, qreal devicePixelRatio)
{
    const int side = qMax(1, size);
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Drawn once per glyph, colour, size and ratio: a list of rows with the
    // same buttons asks the same pictures many times.
    const QString key = QStringLiteral("varena-glyph:%1:%2:%3:%4:%5")
                            .arg(int(glyph.style))
                            .arg(uint(glyph.codePoint))
                            .arg(qulonglong(quint64(color.rgba64())))
                            .arg(side)
                            .arg(dpr);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    QPixmap pm = clearPixmap(QSize(side, side), dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font(glyph.style, side));
    p.setPen(color);
    p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, text(glyph.codePoint));
    p.end();
    QPixmapCache::insert(key, pm);
    return pm;
}

QIcon icon(const Glyph &glyph, const QColor &color, int size)
{
    QIcon result;
    result.addPixmap(pixmap(glyph, color, size, 1.0));
    result.addPixmap(pixmap(glyph, color, size, 2.0));
    return result;
}

} // namespace IconFont
