// What the backend or a user wrote is shown as written, even when it looks
// like HTML: the theme's labels, the cards built from records, the shared
// dialogs, a painted list, the snack bar, tool tips and window titles; and
// in every view that reads stored text as Markdown, the Markdown is read and
// the HTML inside it is shown as typed.

#include "support/fake_backend.h"
#include "support/test_env.h"
#include "support/text_recorder.h"

#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/markdown_view.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/standard_dialog.h"
#include "widgets/notices/notice_card_content.h"
#include "widgets/notices/notice_list_view.h"
#include "widgets/plans/convenio_card.h"
#include "widgets/plans/convenio_details_screen.h"
#include "widgets/procedures/detail_item_widget.h"
#include "widgets/procedures/procedure_list.h"
#include "widgets/theme/theme.h"

#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QWindow>

namespace {

// The labels under `root` that show exactly `text`.
QList<QLabel *> labelsShowing(const QWidget *root, const QString &text)
{
    QList<QLabel *> found;
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (label->text() == text)
            found << label;
    }
    return found;
}

// The runs of the document drawn other than as plain text: bold, italic,
// underlined, struck out, or a picture.
QStringList styledRuns(const QTextDocument *document)
{
    QStringList runs;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat() || f.fontWeight() > QFont::Normal || f.fontItalic() || f.fontUnderline()
                || f.fontStrikeOut())
                runs << it.fragment().text();
        }
    }
    return runs;
}

} // namespace

class PlainTextTest : public QObject {
    Q_OBJECT

    static void values()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("heading and picture") << u"<h1 style='color:red'>Pedro</h1><img src='http://x/y.png'>"_qs;
        QTest::newRow("italics") << u"Unidade <i>Teste</i>"_qs;
        QTest::newRow("bold and script") << u"<b>Sábado</b> à noite <script>x</script>"_qs;
        QTest::newRow("entity and placeholder") << u"Plano &amp; Cia [*] <br>"_qs;
    }

    // Every label that shows `value` (or the sentence holding it) under `root`
    // shows it as plain text; at least one does.
    static void verifyShown(const QWidget *root, const QString &text)
    {
        const QList<QLabel *> labels = labelsShowing(root, text);
        QVERIFY2(!labels.isEmpty(), qPrintable(text));
        for (const QLabel *label : labels)
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    // Stored texts read as Markdown, what they show, and the runs the
    // Markdown itself styles.
    static void markdownValues()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("styled");
        QTest::newRow("bold tag beside Markdown bold")
            << u"<b>html</b> e **nota**"_qs << u"<b>html</b> e nota"_qs << QStringList{u"nota"_qs};
        QTest::newRow("italic and underline tags")
            << u"Item <i>um</i> e <u>dois</u>"_qs << u"Item <i>um</i> e <u>dois</u>"_qs << QStringList{};
        QTest::newRow("picture and span keep their text")
            << u"Antes <img src=\"/uploads/a.png\"> <span style=\"display:none\">oculto</span> depois"_qs
            << u"Antes <img src=\"/uploads/a.png\"> <span style=\"display:none\">oculto</span> depois"_qs
            << QStringList{};
        QTest::newRow("blocks of HTML")
            << u"<h1 style='color:red'>Pedro</h1>\n\n<script>x</script>"_qs
            << u"<h1 style='color:red'>Pedro</h1>\n<script>x</script>"_qs << QStringList{};
        QTest::newRow("entity and line break")
            << u"Plano &amp; Cia [*] <br>"_qs << u"Plano & Cia [*] <br>"_qs << QStringList{};
    }

private Q_SLOTS:
    void initTestCase() { TestStores::install(); }

    void themeLabels_data() { values(); }
    void themeLabels()
    {
        QFETCH(QString, value);
        std::unique_ptr<QLabel> label(Theme::label(value, 14, QFont::Normal, Theme::textPrimary));
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), value);
        // A text set later keeps the form.
        label->setText(value + value);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        std::unique_ptr<QLabel> plain(Theme::plainLabel(value));
        QCOMPARE(plain->textFormat(), Qt::PlainText);
        QCOMPARE(plain->text(), value);
    }

    // A plan's card (name, footnote) and a procedure's item (title).
    void cards_data() { values(); }
    void cards()
    {
        QFETCH(QString, value);
        Convenio plan{u"plano"_qs, value};
        plan.footnote = value;
        ConvenioCard card(plan, nullptr, {}, {});
        const QList<QLabel *> shown = labelsShowing(&card, value);
        QCOMPARE(shown.size(), 2);   // the name and the footnote
        for (const QLabel *label : shown)
            QCOMPARE(label->textFormat(), Qt::PlainText);

        for (const QString &type : {u"text"_qs, u"pdf"_qs}) {
            DetailItemWidget item(DetailItem{1, type, value, u"uploads/a.pdf"_qs, 0});
            QCOMPARE(item.titleLabel()->text(), value);
            QCOMPARE(item.titleLabel()->textFormat(), Qt::PlainText);
        }
    }

    // The delete question with the plan's name, a dialog titled with a
    // record's name: their texts, and the window titles as the window system
    // gets them.
    void dialogs_data() { values(); }
    void dialogs()
    {
        QFETCH(QString, value);
        const QString question = u"Tem certeza que deseja excluir o convênio \"%1\"?"_qs.arg(value);
        std::unique_ptr<AppAlertDialog> ask(
            AppAlertDialog::confirmation(u"Confirmar Exclusão"_qs, question, u"Excluir"_qs, Theme::brandRed));
        verifyShown(ask.get(), question);

        std::unique_ptr<AppAlertDialog> titled(AppAlertDialog::confirmation(value, value, u"Ok"_qs, Theme::brandRed));
        QCOMPARE(titled->title(), value);
        verifyShown(titled.get(), value);
        titled->winId();
        QCOMPARE(titled->windowHandle()->title(), value);

        StandardDialog standard(value, new QWidget, {});
        QCOMPARE(standard.title(), value);
        verifyShown(&standard, value);
        standard.winId();
        QCOMPARE(standard.windowHandle()->title(), value);
    }

    // A list drawn by a delegate paints the title and the description as
    // they are.
    void paintedList_data() { values(); }
    void paintedList()
    {
        QFETCH(QString, value);
        QWidget prototypes;
        ProcedureList::Delegate delegate([] { return false; }, [](int) { return 0; }, &prototypes);
        ProcedureList::Model model;
        ProcedureList::Entry entry;
        entry.procedimento = Procedimento{3, u"Exames"_qs, value, value, {}};
        model.setEntries({entry});

        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 1800, 400);
        option.rect.setHeight(delegate.sizeHint(option, model.index(0)).height());
        TextRecorder device;
        QPainter painter(&device);
        delegate.paint(&painter, option, model.index(0));
        painter.end();
        // The painter may hand a line over in runs: joined, they are the texts.
        QCOMPARE(device.texts().join(QString()).count(value), 2);
    }

    // A snack bar says the backend's message as it came; a tool tip of a
    // stored value shows it as written, and a plain tool tip stays as it is.
    void snackBarsAndToolTips_data() { values(); }
    void snackBarsAndToolTips()
    {
        QFETCH(QString, value);
        QWidget window;
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        SnackBar *snack = SnackBar::show(&window, Feedback{value, Feedback::Error});
        QCOMPARE(snack->text(), value);
        verifyShown(snack, value);

        const QString tip = Theme::plainToolTip(value);
        QVERIFY(Qt::mightBeRichText(tip));
        QCOMPARE(QTextDocumentFragment::fromHtml(tip).toPlainText(), value);
        QCOMPARE(Theme::plainToolTip(u"Copiar Telefone"_qs), u"Copiar Telefone"_qs);
    }

    // Every view that reads a stored text as Markdown: a notice on the board
    // and in the archive (its whole text), a notice in the carousel and the
    // detail dialog, a plan's footnote, a procedure's or a doctor's text item.
    void markdownCarriers_data() { markdownValues(); }
    void markdownCarriers()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QFETCH(QStringList, styled);
        FakeBackend backend;   // what the plan's details load
        backend.on("GET", u"/api/convenios/p/items"_qs, FakeReply::json(200, "[]"));
        QVERIFY(backend.start());

        Notice notice{1, u"Aviso"_qs};
        notice.content = value;
        const auto noticeList = [&notice](bool archived) {
            auto *list = new NoticeListView({notice}, 0, false, {}, archived);
            list->card(0);   // built whole
            return list;
        };
        Convenio plan{u"p"_qs, u"Plano"_qs};
        plan.footnote = value;
        const std::vector<std::pair<const char *, std::function<QWidget *()>>> carriers = {
            {"board", [&] { return noticeList(false); }},
            {"archive", [&] { return noticeList(true); }},
            {"carousel and detail dialog", [&] { return new NoticeCardContent(notice, {}, {}); }},
            {"plan footnote", [&] { return new ConvenioDetailsScreen(plan, nullptr); }},
            {"text item", [&] { return new DetailItemWidget(DetailItem{1, u"text"_qs, u"Item"_qs, value, 0}); }},
        };
        for (const auto &[name, make] : carriers) {
            std::unique_ptr<QWidget> root(make());
            QList<MarkdownView *> views;
            for (MarkdownView *view : root->findChildren<MarkdownView *>())
                if (view->markdown() == value)
                    views << view;
            QVERIFY2(views.size() == 1, name);
            const QTextDocument *document = views.first()->document();
            QVERIFY2(document->toPlainText() == shown, qPrintable(u"%1: %2"_qs.arg(name, document->toPlainText())));
            QVERIFY2(styledRuns(document) == styled, qPrintable(u"%1: %2"_qs.arg(name, styledRuns(document).join('|'))));
        }
    }
};

QTEST_MAIN(PlainTextTest)
#include "test_plain_text.moc"
