// Every glyph of the glyph table (platform/glyphs.h) exists in the icon font
// it names, and a Material Symbols glyph is the icon its name says: the
// font's own ligature for that name (wifi_password for wifiPassword) gives
// the glyph at the table's code point. A code point of another icon, which
// the font holds too, is caught that way.

#include "platform/icon_font.h"
#include "platform/resource_font.h"

#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QRegularExpression>
#include <QTest>
#include <QTextLayout>

#include <optional>

namespace {

struct Entry {
    QString name;
    IconFont::Style style;
    char32_t codePoint;
};

std::optional<IconFont::Style> styleNamed(const QString &name)
{
    using IconFont::Style;
    if (name == u"MaterialOutlined"_qs)
        return Style::MaterialOutlined;
    if (name == u"MaterialRounded"_qs)
        return Style::MaterialRounded;
    if (name == u"FontAwesomeSolid"_qs)
        return Style::FontAwesomeSolid;
    if (name == u"FontAwesomeBrands"_qs)
        return Style::FontAwesomeBrands;
    return std::nullopt;
}

QString resourceOf(IconFont::Style style)
{
    switch (style) {
    case IconFont::Style::MaterialOutlined: return u":/assets/fonts/MaterialSymbolsOutlined.ttf"_qs;
    case IconFont::Style::MaterialRounded: return u":/assets/fonts/MaterialSymbolsRounded.ttf"_qs;
    case IconFont::Style::FontAwesomeSolid: return u":/assets/fonts/FontAwesomeSolid.ttf"_qs;
    case IconFont::Style::FontAwesomeBrands: return u":/assets/fonts/FontAwesomeBrands.ttf"_qs;
    }
    return {};
}

// The table as the header writes it: one `Glyph name{Style::X, 0x...}` a line.
QList<Entry> glyphTable()
{
    QFile header(QStringLiteral(VARENA_SOURCE_DIR "/src/platform/glyphs.h"));
    if (!header.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(header.readAll());
    static const QRegularExpression line(
        QStringLiteral(R"(constexpr\s+Glyph\s+(\w+)\s*\{\s*Style::(\w+)\s*,\s*0x([0-9A-Fa-f]+)\s*\})"));
    QList<Entry> out;
    for (auto it = line.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const auto style = styleNamed(m.captured(2));
        if (!style)
            return {};
        out.append({m.captured(1), *style, char32_t(m.captured(3).toUInt(nullptr, 16))});
    }
    return out;
}

// The icon's name in the font: camel case to snake case ("deleteIcon" is
// "delete", a word C++ keeps for itself).
QString ligatureName(const QString &name)
{
    const QString base = name.endsWith(u"Icon"_qs) ? name.chopped(4) : name;
    QString out;
    for (const QChar c : base) {
        if (c.isUpper())
            out += QLatin1Char('_') + c.toLower();
        else
            out += c;
    }
    return out;
}

// The glyphs the font's shaping gives for a text.
QList<quint32> shaped(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    QList<quint32> out;
    for (const QGlyphRun &run : layout.glyphRuns())
        out += run.glyphIndexes();
    return out;
}

} // namespace

class IconGlyphsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A font of the resources is added under its own family (the icon fonts
    // below); what is missing or not a font is refused.
    void resourceFontsAreAddedOrRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("family");
        QTest::newRow("text face") << u":/assets/fonts/Poppins-SemiBold.ttf"_qs << u"Poppins"_qs;
        QTest::newRow("missing") << u":/assets/fonts/Nenhuma.ttf"_qs << QString();
        QTest::newRow("a picture") << u":/assets/images/logo1.png"_qs << QString();
    }
    void resourceFontsAreAddedOrRefused()
    {
        QFETCH(QString, path);
        QFETCH(QString, family);
        const int id = ResourceFont::add(path);
        if (family.isEmpty()) {
            QCOMPARE(id, -1);
        } else {
            QVERIFY(id >= 0);
            QVERIFY(QFontDatabase::applicationFontFamilies(id).contains(family));
        }
    }

    void everyGlyphIsTheIconItsNameSays()
    {
        QVERIFY(IconFont::ensureLoaded());
        const QList<Entry> table = glyphTable();
        QVERIFY2(table.size() > 100, "the glyph table could not be read");

        QHash<int, QRawFont> fonts;
        QStringList faults;
        for (const Entry &entry : table) {
            const int key = int(entry.style);
            if (!fonts.contains(key))
                fonts.insert(key, QRawFont(resourceOf(entry.style), 24));
            const QRawFont &raw = fonts[key];
            QVERIFY2(raw.isValid(), qPrintable(resourceOf(entry.style)));
            const QString hex = QString::number(uint(entry.codePoint), 16).toUpper();
            if (!raw.supportsCharacter(entry.codePoint)) {
                faults << QStringLiteral("%1 (0x%2): not in its font").arg(entry.name, hex);
                continue;
            }
            if (entry.style != IconFont::Style::MaterialOutlined && entry.style != IconFont::Style::MaterialRounded)
                continue;
            const QList<quint32> atCode = raw.glyphIndexesForString(IconFont::text(entry.codePoint));
            const QString name = ligatureName(entry.name);
            const QList<quint32> byName = shaped(IconFont::font(entry.style, 24), name);
            if (byName.size() != 1 || atCode.size() != 1 || byName.first() != atCode.first())
                faults << QStringLiteral("%1 (0x%2): not the icon \"%3\"").arg(entry.name, hex, name);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; "_qs)));
    }
};

QTEST_MAIN(IconGlyphsTest)
#include "test_icon_glyphs.moc"
