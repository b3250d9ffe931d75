// The info items' text markup: what each construct shows, the folding
// limits, search marks (letter case, bold matches, letters whose lower case
// is longer) and the editor's toolbar edits.

#include "widgets/info_items/item_markup.h"

#include <QTest>

namespace {

// One span as a short token: "b:" bold, "i:" italic, "u:" underline, "s:"
// struck, "c#rrggbb:" coloured, "h24:" a heading of that size (weight 500),
// "!" a search match; plain text as it is. Spans joined by " + ", lines by " | ".
QString describe(const ItemMarkup::Span &span)
{
    // The flags are added in a fixed order (match, size or bold, italic, underline, strike,
    // colour), so expected strings must keep it: a bold red bullet is "bc#e30613:•", never
    // "c#e30613b:•".
    QString flags;
    if (span.highlighted)
        flags += QLatin1Char('!');
    // 14 is the size that gets no token. Because bold is tested in the else branch, a span of
    // another size prints no weight, so these strings cannot show a wrong heading weight.
    if (span.pixelSize != 14)
        flags += QStringLiteral("h%1").arg(span.pixelSize);
    else if (span.weight == 700)
        flags += QLatin1Char('b');
    if (span.italic)
        flags += QLatin1Char('i');
    if (span.underline)
        flags += QLatin1Char('u');
    if (span.strikeOut)
        flags += QLatin1Char('s');
    // QColor::name() gives lower-case "#rrggbb" without the alpha, which is why a tag typed as
    // #00FF7F is expected as c#00ff7f.
    if (span.color)
        flags += QLatin1Char('c') + span.color->name();
    // A flagged span with empty text still prints its flags and the colon, so an empty italic
    // shows as "i:" instead of vanishing.
    return flags.isEmpty() ? span.text : flags + QLatin1Char(':') + span.text;
}

// A line without spans and a line with one empty plain span both become an empty string, so "um |
// | dois" proves that the middle line exists but not how it is built.
QString describe(const ItemMarkup::Rendering &rendering)
{
    QStringList lines;
    for (const ItemMarkup::Line &line : rendering.lines) {
        QStringList spans;
        for (const ItemMarkup::Span &span : line.spans)
            spans.append(describe(span));
        lines.append(spans.join(QStringLiteral(" + ")));
    }
    return lines.join(QStringLiteral(" | "));
}

} // namespace

class ItemMarkupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void constructs_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("spans");
        QTest::newRow("bold beside italic") << "**negrito** e *itálico*" << "b:negrito +  e  + i:itálico";
        QTest::newRow("underline and strike") << "__sub__ ~~tachado~~" << "u:sub +   + s:tachado";
        QTest::newRow("a lone ** is an empty italic") << "antes ** depois" << "antes  + i: +  depois";
        QTest::newRow("markup inside a construct as typed") << "**a *b* c**" << "b:a *b* c";
        QTest::newRow("heading keeps inner markup") << "# **x**" << "h24:**x**";
        QTest::newRow("headings 2 and 3") << "## Dois\n### Três" << "h20:Dois | h16:Três";
        // Only the "- " marker is replaced, by a bold red bullet. The space before the text
        // belongs to the second span, and the asterisks after it stay as typed.
        QTest::newRow("bullet line as typed after the bullet") << "- **forte** item" << "bc#e30613:•  + **forte** item";
        QTest::newRow("numbered line unchanged") << "3. **x**" << "3. **x**";
        QTest::newRow("hash without space is text") << "#palavra" << "#palavra";
        QTest::newRow("heading only at line start") << "a # b" << "a # b";
        QTest::newRow("lower-case colour") << "{color:#e30613}(vermelho)" << "c#e30613:vermelho";
        QTest::newRow("upper-case colour") << "{color:#00FF7F}(verde)" << "c#00ff7f:verde";
        QTest::newRow("three-digit colour is text") << "{color:#F00}(x)" << "{color:#F00}(x)";
        // The first ")" closes the construct even when the text goes on, so "b) c" falls back to a
        // plain span.
        QTest::newRow("colour text ends at the first )") << "{color:#0000FF}(a)b) c" << "c#0000ff:a + b) c";
        QTest::newRow("html shown as typed") << "<b>x</b> &amp;" << "<b>x</b> &amp;";
        QTest::newRow("every line ends a line") << "um\n\ndois" << "um |  | dois";
    }
    void constructs()
    {
        QFETCH(QString, content);
        QFETCH(QString, spans);
        // Rendering expanded and with an empty search keeps folding and match marks out of these
        // rows, so only the markup decides the result.
        QCOMPARE(describe(ItemMarkup::render(content, true, QString())), spans);
    }

    void textIsEscapedInRichText()
    {
        // The typed "&amp;" must come out as "&amp;amp;": its own ampersand is escaped too,
        // otherwise the reader would see a bare "&".
        const QString html = ItemMarkup::toHtml(ItemMarkup::render(u"<b>x</b> &amp;"_qs, true, QString()));
        QVERIFY(html.contains(u"&lt;b&gt;x&lt;/b&gt; &amp;amp;"_qs));
        QVERIFY(!html.contains(u"<b>"_qs));
    }

    void folding_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("foldedLength");
        QTest::addColumn<bool>("toggle");
        // The rows sit on both sides of two separate limits. Text is cut to 150 characters as soon
        // as it is longer than that, but the ellipsis and the toggle appear only above 200, so 151
        // to 200 are cut without either.
        QTest::newRow("150") << 150 << 150 << false;
        QTest::newRow("151") << 151 << 150 << false;
        QTest::newRow("180") << 180 << 150 << false;
        QTest::newRow("200") << 200 << 150 << false;
        QTest::newRow("201") << 201 << 150 << true;
    }
    void folding()
    {
        QFETCH(int, length);
        QFETCH(int, foldedLength);
        QFETCH(bool, toggle);
        // One repeated letter holds no markup and no line break, so the whole text is one span on
        // one line and the size of that span is the length shown.
        const QString content(length, QLatin1Char('a'));
        const ItemMarkup::Rendering folded = ItemMarkup::render(content, false, QString());
        QCOMPARE(folded.lines.constFirst().spans.constFirst().text.size(), foldedLength);
        QCOMPARE(folded.ellipsis, toggle);
        QCOMPARE(folded.toggle, toggle ? ItemMarkup::Toggle::ReadMore : ItemMarkup::Toggle::None);
        const ItemMarkup::Rendering expanded = ItemMarkup::render(content, true, QString());
        QCOMPARE(expanded.lines.constFirst().spans.constFirst().text.size(), length);
        QVERIFY(!expanded.ellipsis);
        QCOMPARE(expanded.toggle, toggle ? ItemMarkup::Toggle::ReadLess : ItemMarkup::Toggle::None);
    }

    void summaryCutInsideConstructs()
    {
        // Cut inside "__...__": the opening marker shows as typed.
        const QString content = QString(146, QLatin1Char('x')) + u"__sublinhado__ e mais texto"_qs;
        // The cut at 150 leaves 146 letters and "__su". The closing marker is gone by then, so the
        // cut comes before the markup is read.
        QCOMPARE(describe(ItemMarkup::render(content, false, QString())), QString(146, QLatin1Char('x')) + u"__su"_qs);
        // A letter outside the basic plane at the cut is kept whole or left out, never halved.
        const QString emoji = QString(149, QLatin1Char('x')) + QString::fromUcs4(U"😀") + u"resto"_qs;
        // The emoji takes two UTF-16 units, at indexes 149 and 150. A plain cut at 150 would keep
        // only the first, so the summary stops at 149.
        QCOMPARE(ItemMarkup::summary(emoji), QString(149, QLatin1Char('x')));
    }

    void searchMarksInsideMarkup()
    {
        // The match splits the bold span in three and each part stays bold. In the plain word
        // "porta" the matched part turns bold as well, while the rest keeps its normal weight.
        QCOMPARE(describe(ItemMarkup::render(u"**importante** porta"_qs, true, u"PORT"_qs)),
                 u"b:im + !b:port + b:ante +   + !b:port + a"_qs);
        QCOMPARE(describe(ItemMarkup::render(u"# Porto"_qs, true, u"porto"_qs)), u"!h24:Porto"_qs);
    }

    void formatText_data()
    {
        // The positions count UTF-16 units from the start of the text, and equal values mean a
        // caret without a selection.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("closing");
        QTest::addColumn<bool>("isList");
        QTest::addColumn<QString>("result");   // "-" for no change
        QTest::newRow("bold without selection") << "um dois" << 3 << 3 << "**" << "" << false << "-";
        QTest::newRow("bold around a word") << "um dois" << 3 << 7 << "**" << "" << false << "um **dois**";
        // The two ends are put in order first, so 7 to 3 wraps the same word as 3 to 7.
        QTest::newRow("backwards selection") << "um dois" << 7 << 3 << "~~" << "" << false << "um ~~dois~~";
        QTest::newRow("colour tag") << "um dois" << 0 << 2 << "{color:#FF0000}(" << ")" << false
                                    << "{color:#FF0000}(um) dois";
        // "linha um" and its line break take 9 characters, so caret 14 is inside the second line
        // and the marker goes in at 9, not at the caret.
        QTest::newRow("list at the caret's line start") << "linha um\nlinha dois" << 14 << 14 << "- " << "" << true
                                                        << "linha um\n- linha dois";
        QTest::newRow("heading 2 on the caret's line") << "a\nb\nc" << 3 << 3 << "## " << "" << true << "a\n## b\nc";
        // The "1. " marker only asks for a numbered line; the number comes from the line above,
        // here 3 + 1.
        QTest::newRow("numbered after 3.") << "3. três\nquatro" << 10 << 10 << "1. " << "" << true
                                           << "3. três\n4. quatro";
        // The number is read past the two leading spaces, but the new line does not take them
        // over. The caret stands at the end of the text, on an empty last line.
        QTest::newRow("numbered after 12.") << "  12. doze\n" << 11 << 11 << "1. " << "" << true << "  12. doze\n13. ";
        QTest::newRow("numbered after a letter") << "a. letra\nb" << 9 << 9 << "1. " << "" << true << "a. letra\n1. b";
        QTest::newRow("numbered on the first line") << "primeira" << 4 << 4 << "1. " << "" << true << "1. primeira";
        // There is no character before the caret here, so the search for the line start must stop
        // at 0 and not take the line break at index 0 for the end of an earlier line.
        QTest::newRow("caret before a leading empty line") << "\nsegunda" << 0 << 0 << "- " << "" << true
                                                           << "- \nsegunda";
    }
    void formatText()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, marker);
        QFETCH(QString, closing);
        QFETCH(bool, isList);
        QFETCH(QString, result);
        // An empty closing column is passed as no closing at all, and the marker itself then ends
        // the selection, as in "**dois**".
        const std::optional<QString> changed = ItemMarkup::formatText(
            text, start, end, marker, closing.isEmpty() ? std::nullopt : std::optional<QString>(closing), isList);
        QCOMPARE(changed.value_or(u"-"_qs), result);
    }

    void colourTagDropsOpacity()
    {
        // The alpha of 20 leaves no trace in the tag. The tag ends with its opening parenthesis,
        // since the closing one is passed to formatText separately.
        QCOMPARE(ItemMarkup::colorTag(QColor(255, 0, 128, 20)), u"{color:#FF0080}("_qs);
        // Each channel keeps two digits: 10 must give "0A", because a shorter colour is not read
        // as a tag.
        QCOMPARE(ItemMarkup::colorTag(QColor(10, 11, 12)), u"{color:#0A0B0C}("_qs);
        QCOMPARE(ItemMarkup::colorFromHex(u"e30613"_qs), QColor(0xE3, 0x06, 0x13));
    }
};

QTEST_GUILESS_MAIN(ItemMarkupTest)
#include "test_item_markup.moc"
