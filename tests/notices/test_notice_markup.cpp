// The notice notation without widgets: how the preview reads a content, the
// colour texts, and which runs a typed edit cleans up.

#include "controllers/notices/notice_editor_controller.h"
#include "utils/notice_markup.h"

#include <QTest>

using namespace NoticeMarkup;

namespace {

// The spans as "text{size,weight,i,u,s,colour}", only what differs from the
// plain style, joined with "|".
QString describe(const QList<Span> &spans)
{
    const SpanStyle plain;
    QStringList out;
    for (const Span &span : spans) {
        QStringList tags;
        if (span.style.pixelSize != plain.pixelSize)
            tags << QString::number(span.style.pixelSize);
        if (span.style.weight != plain.weight)
            tags << u"w"_qs + QString::number(span.style.weight);
        if (span.style.italic)
            tags << u"i"_qs;
        if (span.style.underline)
            tags << u"u"_qs;
        if (span.style.strikeOut)
            tags << u"s"_qs;
        // The hex text leaves out the alpha, so a colour that is not fully opaque gets a "~" after
        // it. Without that, a half transparent red would read the same as a solid one.
        if (span.style.color != plain.color)
            tags << hexFromColor(span.style.color) + (span.style.color.alpha() == 255 ? QString() : u"~"_qs);
        out << (tags.isEmpty() ? span.text : span.text + u"{"_qs + tags.join(u',') + u"}"_qs);
    }
    // The separators make the split itself part of the comparison: two plain spans in a row give
    // "a|b", not "ab".
    return out.join(u'|');
}

} // namespace

class NoticeMarkupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void preview_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("spans");
        QTest::newRow("bold") << u"a **forte** b"_qs << u"a |forte{w700}| b"_qs;
        QTest::newRow("italic") << u"*leve*"_qs << u"leve{i}"_qs;
        QTest::newRow("underline") << u"__sub__"_qs << u"sub{u}"_qs;
        QTest::newRow("strike-through") << u"~~velho~~"_qs << u"velho{s}"_qs;
        QTest::newRow("colour, opaque") << u"{color:#ff0000}(alerta)"_qs << u"alerta{#FF0000}"_qs;
        // The heading's span gets a line break of its own, and the one from the content stays in
        // the plain text after it, so the output has two breaks where the content has one.
        QTest::newRow("heading 1, its line break after as plain text")
            << u"# Título\nTexto"_qs << u"Título\n{24,w500}|\nTexto"_qs;
        QTest::newRow("heading 2") << u"## Seção"_qs << u"Seção\n{20,w500}"_qs;
        QTest::newRow("heading 3") << u"### Parte"_qs << u"Parte\n{16,w500}"_qs;
        // The dash becomes a bold, coloured bullet in a span of its own. The item stays plain and
        // gains a line break at its end.
        QTest::newRow("bullet") << u"- item"_qs << u" • {w700,#E30613}|item\n"_qs;
        QTest::newRow("numbered line, number kept") << u"12. Passo"_qs << u"12. Passo\n"_qs;
        QTest::newRow("bullet shows its asterisks") << u"- **x**"_qs << u" • {w700,#E30613}|**x**\n"_qs;
        QTest::newRow("heading shows its markers") << u"# *a*"_qs << u"*a*\n{24,w500}"_qs;
        // Five digits do not make a colour, so the whole text, braces and parentheses included, is
        // shown as typed.
        QTest::newRow("five hex digits are plain") << u"{color:#ff000}(x)"_qs << u"{color:#ff000}(x)"_qs;
        // The asterisks are dropped even without a closing pair, and the text gets no weight.
        QTest::newRow("unclosed pair vanishes") << u"**aberto"_qs << u"aberto"_qs;
        // One break added by the heading and two from the content make three.
        QTest::newRow("empty line after a heading") << u"# T\n\nX"_qs << u"T\n{24,w500}|\n\nX"_qs;
        QTest::newRow("quote and mid-line hash stay plain") << u"> dito\nnão # é"_qs << u"> dito\nnão # é"_qs;
        // Each line is read by itself, so both halves count as unclosed: the markers go and
        // nothing turns bold.
        QTest::newRow("markers do not cross lines") << u"**a\nb**"_qs << u"a\nb"_qs;
        QTest::newRow("second line's bullet") << u"x\n- y"_qs << u"x\n| • {w700,#E30613}|y\n"_qs;
    }
    void preview()
    {
        QFETCH(QString, content);
        QFETCH(QString, spans);
        QCOMPARE(describe(buildRichText(content)), spans);
    }

    void colourTexts()
    {
        QCOMPARE(hexFromColor(QColor::fromRgba(0xFF007BFF)), u"#007BFF"_qs);
        // The alpha 0x80 is dropped and the letters come out in upper case, so this text cannot
        // bring back a transparent colour.
        QCOMPARE(hexFromColor(QColor::fromRgba(0x80abcdef)), u"#ABCDEF"_qs);
        QCOMPARE(colorFromHex(u"#808080"_qs).rgba(), 0xFF808080u);
        // The leading "#" is optional when reading.
        QCOMPARE(colorFromHex(u"17a2b8"_qs).rgba(), 0xFF17A2B8u);
        // More digits than the colour has: still opaque.
        QCOMPARE(colorFromHex(u"#00112233"_qs).rgba(), 0xFF112233u);
        QVERIFY(!colorFromHex(u"azul"_qs).isValid());
        QVERIFY(!colorFromHex(u"#"_qs).isValid());
    }

    // Which runs a typed edit touches: what it inserted or joined, nothing else.
    void typedEditCleanup_data()
    {
        // The edit is the range from `from` up to, but not including, `to`, in the text after the
        // edit. When both are equal, something was deleted at that point.
        QTest::addColumn<QString>("text");   // after the edit
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("cleaned");
        QTest::addColumn<int>("cursor");   // the cursor was at `to`
        QTest::newRow("second space") << u"a  "_qs << 2 << 3 << u"a "_qs << 2;
        QTest::newRow("space typed inside a run") << u"a   b"_qs << 2 << 3 << u"a b"_qs << 2;
        // Line breaks may stand in pairs, unlike spaces, so three become two and the cursor moves
        // back from 4 to 3.
        QTest::newRow("third line break") << u"a\n\n\nb"_qs << 3 << 4 << u"a\n\nb"_qs << 3;
        // Position 2 lies between the two spaces, so the deletion joined them and one is removed.
        // In the next row position 3 is at the end of the run, which was there before, so it
        // stays.
        QTest::newRow("a deletion that joins two spaces") << u"a  b"_qs << 2 << 2 << u"a b"_qs << 2;
        QTest::newRow("a deletion next to a loaded run") << u"a  "_qs << 3 << 3 << u"a  "_qs << 3;
        QTest::newRow("a letter by a loaded run") << u"a\n\n\n  b!"_qs << 7 << 8 << u"a\n\n\n  b!"_qs << 8;
        // The pasted part starts at 5, after the "|". It loses one space and one line break, so
        // the cursor goes from 13 to 11, while the double space before it stays.
        QTest::newRow("a paste with runs inside, the rest untouched")
            << u"x  y|p  q\n\n\nr"_qs << 5 << 13 << u"x  y|p q\n\nr"_qs << 11;
    }
    void typedEditCleanup()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, cleaned);
        QFETCH(int, cursor);
        // No change returned means there was nothing to clean. The comparisons then fall back to
        // the text and cursor as they were.
        const std::optional<TextChange> change = cleanTypedEdit(text, from, to, to);
        QCOMPARE(change ? applied(text, *change) : text, cleaned);
        QCOMPARE(change ? change->cursor : to, cursor);
    }

    void pdfNames_data()
    {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        // The spaces around the address and the query after the file name are both left out.
        QTest::newRow("file name of an address") << QString() << u" https://docs.exemplo.com/avisos/a.pdf?v=2 "_qs << u"a.pdf"_qs;
        QTest::newRow("a path on the backend, decoded") << QString() << u"/uploads/noticias/Escala%20Maio.pdf"_qs
                                                        << u"Escala Maio.pdf"_qs;
        QTest::newRow("ends with a slash: none") << QString() << u"https://docs.exemplo.com/avisos/"_qs << QString();
        QTest::newRow("blank: none") << QString() << u"   "_qs << QString();
        QTest::newRow("a picked file wins") << u"/tmp/Comunicado.pdf"_qs << u"https://x/y.pdf"_qs << u"Comunicado.pdf"_qs;
    }
    void pdfNames()
    {
        QFETCH(QString, picked);
        QFETCH(QString, address);
        QFETCH(QString, name);
        // An empty `picked` stands for no file chosen, so the name has to come from the address.
        const std::optional<PickedFile> file =
            picked.isEmpty() ? std::nullopt : std::optional<PickedFile>(PickedFile::fromPath(picked));
        QCOMPARE(NoticeEditorController::pdfName(file, address), name);
    }

    void tagSuggestions()
    {
        const QStringList tags{u"RH"_qs, u"Plantão"_qs, u"Recursos"_qs, u"rh interno"_qs};
        QCOMPARE(NoticeEditorController::tagSuggestions(tags, QString()), QStringList());
        // Case is ignored and the order of the list is kept. "Plantão" has no "r" and drops out.
        QCOMPARE(NoticeEditorController::tagSuggestions(tags, u"r"_qs), (QStringList{u"RH"_qs, u"Recursos"_qs, u"rh interno"_qs}));
        // A tag equal to the typed text is still suggested.
        QCOMPARE(NoticeEditorController::tagSuggestions(tags, u"RH"_qs), (QStringList{u"RH"_qs, u"rh interno"_qs}));
        // The match may lie anywhere in the tag, and ignoring case covers accented letters too:
        // "TÃO" finds the end of "Plantão".
        QCOMPARE(NoticeEditorController::tagSuggestions(tags, u"TÃO"_qs), QStringList{u"Plantão"_qs});
    }
};

// No widgets or windows are used, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(NoticeMarkupTest)
#include "test_notice_markup.moc"
