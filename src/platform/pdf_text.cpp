/*
 * Turns a text and its style into placed lines, for measuring as well as for drawing. Both go
 * through layoutText, which builds the font with toQFont and stacks the lines; the callers differ
 * only in the width, wrapping and alignment they ask for. A height from textHeight therefore
 * matches what drawText paints at the same width. Font::trueType must have registered a face
 * before its family and style names can find it.
 */
#include "platform/pdf_layout.h"

#include "utils/errors.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <memory>

// Texts: the faces, and texts laid out, measured and drawn.

namespace Pdf {

Font::Font() : m_family(QStringLiteral("Helvetica")) {}

Font Font::helvetica() { return Font(); }

Font Font::trueType(const QString &path)
{
    // Each path is read and registered once; later calls get the stored Font. A failed load throws
    // before the insert, so the next call tries again. The map has no lock, so calls must not
    // overlap between threads.
    static QHash<QString, Font> loaded;
    if (const auto it = loaded.constFind(path); it != loaded.constEnd())
        return *it;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileSystemException(QStringLiteral("Não foi possível abrir a fonte %1: %2").arg(path, file.errorString()));
    const QByteArray data = file.readAll();
    // The raw font checks the data and supplies the names used for lookup. Its size has no effect
    // on the texts, as toQFont sets their size.
    const QRawFont raw(data, 12);
    if (!raw.isValid() || QFontDatabase::addApplicationFontFromData(data) < 0)
        throw FileSystemException(QStringLiteral("O arquivo %1 não é uma fonte TrueType válida").arg(path));

    Font font;
    font.m_standard = false;
    font.m_family = raw.familyName();
    font.m_styleName = raw.styleName();
    loaded.insert(path, font);
    return font;
}

namespace Layout {

namespace {

QFont toQFont(const TextStyle &style)
{
    // A static initialiser, so the substitutions are registered once, before the first font is
    // built here.
    static const bool substituted = [] {
        // Helvetica itself is rarely installed; these share its metrics.
        QFont::insertSubstitutions(QStringLiteral("Helvetica"),
                                   {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                                    QStringLiteral("Nimbus Sans"), QStringLiteral("Nimbus Sans L"),
                                    QStringLiteral("TeX Gyre Heros")});
        return true;
    }();
    Q_UNUSED(substituted);

    QFont font(style.font.family());
    if (style.font.isStandard()) {
        font.setStyleHint(QFont::Helvetica);
        font.setBold(style.bold);
        font.setItalic(style.italic);
    } else {
        // The style name selects the exact face, so `bold` and `italic` have no effect on a loaded
        // font.
        font.setStyleName(style.font.styleName());
    }
    // QFont refuses point sizes of zero or less, so those fall back to 1.
    font.setPointSizeF(style.size > 0 ? style.size : 1);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// QTextLayout starts a new line at a line separator, not at '\n'. The pair "\r\n" goes first, or
// its '\r' would stay in the text.
QString lines(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return out;
}

struct LaidText {
    std::unique_ptr<QTextLayout> layout;
    qreal width = 0; // widest line
    qreal height = 0;
};

LaidText layoutText(const QString &text, const TextStyle &style, qreal width, Qt::Alignment align,
                    const Ctx &ctx, QTextOption::WrapMode wrap = QTextOption::WrapAtWordBoundaryOrAnywhere)
{
    LaidText result;
    result.layout = std::make_unique<QTextLayout>(lines(text), toQFont(style), ctx.device);
    QTextOption option;
    option.setWrapMode(wrap);
    // Only the horizontal part matters to the lines; drawText handles the vertical part.
    option.setAlignment(align & (Qt::AlignHorizontal_Mask));
    option.setUseDesignMetrics(true);
    result.layout->setTextOption(option);
    result.layout->beginLayout();
    qreal y = 0;
    for (QTextLine line = result.layout->createLine(); line.isValid(); line = result.layout->createLine()) {
        // Padding wider than its cell gives a negative width, which counts as 0.
        line.setLineWidth(qMax<qreal>(0, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
        result.width = qMax(result.width, line.naturalTextWidth());
    }
    result.layout->endLayout();
    result.height = y;
    return result;
}

constexpr qreal unbounded = 1e6;

} // namespace

qreal textNaturalWidth(const QString &text, const TextStyle &style, const Ctx &ctx)
{
    // Line breaks written in the text still apply, so this is the widest of its own lines.
    return layoutText(text, style, unbounded, Qt::AlignLeft, ctx, QTextOption::NoWrap).width;
}

qreal textMinimumWidth(const QString &text, const TextStyle &style, const Ctx &ctx)
{
    // At width 0 every word gets a line of its own and sticks out unbroken: "ab cde" is laid as
    // two lines, and the wider one is the result.
    return layoutText(text, style, 0, Qt::AlignLeft, ctx, QTextOption::WordWrap).width;
}

qreal textHeight(const QString &text, const TextStyle &style, qreal width, const Ctx &ctx)
{
    return layoutText(text, style, width, Qt::AlignLeft, ctx).height;
}

void drawText(QPainter &p, const QString &text, const TextStyle &style, const QRectF &rect, Qt::Alignment align,
              const Ctx &ctx)
{
    const LaidText laid = layoutText(text, style, rect.width(), align, ctx);
    qreal top = rect.top();
    // Text taller than the rectangle is not clipped: 30 high in 20, centred, it starts 5 above the
    // top.
    if (align & Qt::AlignVCenter)
        top += (rect.height() - laid.height) / 2;
    else if (align & Qt::AlignBottom)
        top += rect.height() - laid.height;
    p.save();
    p.setPen(style.color);
    laid.layout->draw(&p, QPointF(rect.left(), top));
    p.restore();
}

} // namespace Layout

} // namespace Pdf
