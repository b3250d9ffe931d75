// NoticeListView, its card parts and MarkdownView.

#include "support/fake_backend.h"
#include "support/fake_url_opener.h"
#include "support/pictures.h"
#include "support/signed_in.h"
#include "support/test_env.h"

#include "widgets/common/markdown_view.h"
#include "widgets/common/network_image_label.h"
#include "widgets/common/snack_bar.h"
#include "platform/url_opener.h"
#include "widgets/notices/notice_list_view.h"

#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// A complete notice whose title carries its id, so cards can be told apart. The creation time is
// in UTC; the card texts expected below show its 17:30 as 14:30.
Notice sample(int id)
{
    Notice n{id, QStringLiteral("Campanha de vacinação %1").arg(id)};
    n.tag = QStringLiteral("RH");
    n.tag_color = QStringLiteral("#6F42C1");
    n.content = QStringLiteral("## Vacinação\n\nTexto **completo** da notícia.");
    n.created_at = QDateTime(QDate(2025, 3, 5), QTime(17, 30), Qt::UTC);
    n.author_name = QStringLiteral("Fernanda Alves Ribeiro");
    return n;
}

// Finds widgets by object name and keeps those that would show if root were shown. isVisibleTo()
// leaves out a widget that is hidden itself or sits in a hidden parent below root, so a test can
// tell a hidden part from one that was never made.
template<typename T>
QList<T *> visible(QWidget *root, const QString &name)
{
    QList<T *> out;
    for (T *w : root->findChildren<T *>(name))
        if (w->isVisibleTo(root))
            out.append(w);
    return out;
}

// What the host's actions received.
struct Calls {
    // Indexes of cards in the list, whereas actions below holds notice ids: the first card with id
    // 4 would give 0 here and "edit 4" there.
    QList<int> toggled;
    QStringList actions;   // "<action> <id>"
    QStringList images;
    QStringList pdfs;      // "<address> <title>"
};

// A window of the given width holding a list, as a host would.
struct Host {
    // The window owns the list once the layout has taken it in, so the plain pointer below is
    // valid only as long as this Host. The handlers keep a reference to the caller's Calls, which
    // must therefore be declared before the Host and outlive it.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    NoticeListView *list = nullptr;

    Host(QList<Notice> notices, int width, Calls &calls, bool canManage, bool archived, bool withPin = true,
         std::optional<int> expanded = std::nullopt)
    {
        // Builds one handler per action name. The name is kept as a bare pointer, which is sound
        // only because string literals are passed; the id is read from the notice the list hands
        // back, for example "archive 4".
        const auto record = [&calls](const char *what) {
            return [&calls, what](const Notice &n) { calls.actions.append(QStringLiteral("%1 %2").arg(what).arg(n.id)); };
        };
        NoticeListView::Actions actions;
        actions.onToggleExpand = [&calls](int i) { calls.toggled.append(i); };
        actions.onEdit = record("edit");
        actions.onArchive = record("archive");
        actions.onDelete = record("delete");
        actions.onUnarchive = record("unarchive");
        actions.onImageTap = [&calls](const QString &a) { calls.images.append(a); };
        actions.onPdfTap = [&calls](const QPoint &, const QString &a, const QString &t) {
            calls.pdfs.append(a + QLatin1Char(' ') + t);
        };
        // An unset handler is how a host says that it offers no pinning; titleRowAndAuthorship()
        // relies on it.
        if (withPin)
            actions.onPin = record("pin");
        list = new NoticeListView(std::move(notices), expanded, canManage, std::move(actions), archived);
        auto *l = new QVBoxLayout(window.get());
        l->addWidget(list);
        l->addStretch();
        // The width applies to the window, and the layout's margins can leave the list narrower.
        // The 599 and 600 used by the tests are therefore window widths.
        window->resize(width, 1600);
        window->show();
    }
};

} // namespace

// Each test gets its own stores, backend and opener from init(). The tests build a Host, press its
// buttons, and compare what Calls recorded with what the cards show.
class NoticeListViewTest : public QObject {
    Q_OBJECT

private:
    TestStores stores{};
    std::unique_ptr<FakeBackend> backend;
    // Not owned: the object is handed to Platform in init(), and this pointer only serves to read
    // back what was opened.
    FakeUrlOpener *opener = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        // Done once, before the first test, because the authorship texts depend on the local time
        // zone.
        SignedIn::useClinicClock();
    }
    // QtTest runs this before each test function and before each data row, so nothing opened or
    // served by one case is seen by the next.
    void init()
    {
        stores = TestStores::install();
        backend = std::make_unique<FakeBackend>();
        QVERIFY(backend->start());
        // The size of 800 by 400 matters: picturesNeverFromFiles() recognises the served picture
        // by it.
        backend->on("GET", "/uploads/noticias/a.png", FakeReply::raw(200, TestPictures::png({800, 400}, Qt::darkGreen), "image/png"));
        auto fake = std::make_unique<FakeUrlOpener>();
        // Taken before the move, which leaves the unique_ptr empty.
        opener = fake.get();
        Platform::setUrlOpener(std::move(fake));
    }
    // Runs after a failed test too, so the old backend is gone before init() starts another.
    void cleanup() { backend.reset(); }

    // --------------------------------------------------------------- texts

    void summary_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("summary");
        // Heading, bold and list marks go, a link leaves only its text, and line breaks become
        // single spaces.
        QTest::newRow("four lines") << "## Aviso\n**Reunião** às 10h\n- Sala 2\n[agenda](/docs/agenda)"
                                    << "Aviso Reunião às 10h Sala 2 agenda";
        QTest::newRow("150 characters") << QString(150, QLatin1Char('a')) << QString(150, QLatin1Char('a'));
        // The limit counts the text without the dots: 151 characters become 150 plus three dots,
        // 153 in all.
        QTest::newRow("151 characters") << QString(151, QLatin1Char('a')) << QString(150, QLatin1Char('a')) + "...";
        // The raw text has 154 characters, but 150 are left without the asterisks. No dots are
        // expected, so the length must be measured after the marks are removed.
        QTest::newRow("cut after cleaning") << "**" + QString(150, QLatin1Char('b')) + "**" << QString(150, QLatin1Char('b'));
        // The second number is indented by two spaces and must still be taken as a list mark.
        QTest::newRow("numbers, quotes, marks") << "1. primeiro\n  2. segundo\n> citação\n`code` __sub__ *it*"
                                                << "primeiro segundo citação code sub it";
        QTest::newRow("blank runs") << "  a\n\n\tb   c  " << "a b c";
    }
    void summary()
    {
        QFETCH(QString, content);
        QFETCH(QString, summary);
        QCOMPARE(NoticeListView::createSummary(content), summary);
    }

    void colorFromHex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::newRow("six digits, opaque") << "#28A745" << QColor(0x28, 0xA7, 0x45, 255);
        QTest::newRow("lower case") << "#28a745" << QColor(0x28, 0xA7, 0x45, 255);
        // With eight digits the alpha comes first: 80 is the alpha, FF the red, 00 and 00 the
        // green and blue.
        QTest::newRow("eight digits keep their alpha") << "80FF0000" << QColor(255, 0, 0, 0x80);
        // Every hash sign is dropped before the digits are counted, so this equals the row above.
        QTest::newRow("hash signs anywhere") << "#80#FF0000" << QColor(255, 0, 0, 0x80);
        QTest::newRow("not hexadecimal: grey") << "verde" << QColor(0x80, 0x80, 0x80);
        QTest::newRow("empty: grey") << "" << QColor(0x80, 0x80, 0x80);
        // Nine digits fit neither the six nor the eight digit form, and the result is the same
        // opaque grey as for text that is no number.
        QTest::newRow("nine digits: grey") << "#123456789" << QColor(0x80, 0x80, 0x80);
    }
    void colorFromHex()
    {
        QFETCH(QString, text);
        QFETCH(QColor, color);
        // Compared as packed 8-bit values, so alpha counts, but not how each QColor was built.
        QCOMPARE(NoticeListView::colorFromHex(text).rgba(), color.rgba());
    }

    void authorship()
    {
        Notice n = sample(1);
        QCOMPARE(NoticeListView::metadataText(n), QStringLiteral("Criado por Fernanda Alves Ribeiro em 05/03/2025 às 14:30"));
        n.author_name.reset();
        n.last_modified_by_name = QStringLiteral("Juliana");
        // A change time equal to the creation time means never modified: the name alone must not
        // add a second line.
        n.updated_at = n.created_at;
        QCOMPARE(NoticeListView::metadataText(n), QStringLiteral("Criado por Autor desconhecido em 05/03/2025 às 14:30"));
        // Twenty hours after 14:30 on 5 March is 10:30 on 6 March, so the date has to move on as
        // well.
        n.updated_at = n.created_at->addSecs(3600 * 20);
        QCOMPARE(NoticeListView::metadataText(n), QStringLiteral("Criado por Autor desconhecido em 05/03/2025 às 14:30\n"
                                                                 "Modificado por Juliana em 06/03/2025 às 10:30"));
        // An empty name counts like a missing one and drops the line, although the change time is
        // still later.
        n.last_modified_by_name = QString();
        QVERIFY(!NoticeListView::metadataText(n).contains(QLatin1Char('\n')));
        // Without a creation time the whole text is empty, even with a change time still set.
        n.created_at.reset();
        QCOMPARE(NoticeListView::metadataText(n), QString());
    }

    void addresses()
    {
        const QString base = backend->baseUrl();
        QCOMPARE(NoticeListView::absoluteAddress(QStringLiteral("/uploads/noticias/a.png")), base + "/uploads/noticias/a.png");
        // The form uploads can give: the missing "/" is put in.
        QCOMPARE(NoticeListView::absoluteAddress(QStringLiteral("uploads/noticias/a.png")), base + "/uploads/noticias/a.png");
        // An address that already has a scheme and host is left as it is, not put behind the
        // backend's.
        QCOMPARE(NoticeListView::absoluteAddress(QStringLiteral("https://cdn.example.com/a.png")),
                 QStringLiteral("https://cdn.example.com/a.png"));
    }

    // --------------------------------------------------------------- cards

    // New notices replace the cards at once, also when the press that asked
    // for them came from an old card.
    void newNoticesReplaceTheCards()
    {
        Calls calls;
        Host host({sample(1), sample(2), sample(3)}, 900, calls, true, false);
        QPointer<QWidget> old = host.list->card(0);
        auto *pin = old->findChild<QToolButton *>("pinButton");
        // Connected after the card's own handler, and Qt calls slots in the order of connection:
        // "pin 1" is recorded first, then the cards are replaced while the button is still sending
        // its signal.
        QObject::connect(pin, &QToolButton::clicked, host.list, [&host] { host.list->setNotices({sample(4)}); });
        QTest::mouseClick(pin, Qt::LeftButton);
        QCOMPARE(calls.actions, QStringList{"pin 1"});
        // The search covers the whole tree below the list, so the old cards must already have left
        // it, not just be hidden.
        QCOMPARE(host.list->findChildren<QFrame *>("noticeCard").size(), 1);
        QCOMPARE(host.list->card(0)->findChild<QLabel *>("noticeTitle")->text(), sample(4).title);
        // The old card may not die inside its own button's signal; it goes once the event loop
        // runs again.
        QTRY_VERIFY(!old);
    }

    void collapsedAndExpanded()
    {
        Calls calls;
        Notice n = sample(1);
        // Given without the leading slash, so the address checked further down also shows that the
        // card completes it.
        n.image_url = QStringLiteral("uploads/noticias/a.png");
        n.pdf_url = QStringLiteral("/uploads/noticias/p.pdf");
        n.content = QStringLiteral("## Vacinação\n\n") + QString(200, QLatin1Char('x'));
        Host host({n, sample(2)}, 900, calls, false, false);
        QWidget *card = host.list->card(0);
        QVERIFY(visible<NetworkImageLabel>(card, "noticeImage").isEmpty());
        QVERIFY(visible<QWidget>(card, "noticePdf").isEmpty());
        auto *body = card->findChild<MarkdownView *>("noticeBody");
        // "Vacinação " takes 10 of the 150 characters, which leaves 140 of the 200 x, followed by
        // the dots.
        QCOMPARE(body->toPlainText(), QStringLiteral("Vacinação ") + QString(140, QLatin1Char('x')) + "...");

        auto *expand = card->findChild<QPushButton *>("expandButton");
        QCOMPARE(expand->text(), QStringLiteral("Ler mais"));
        QTest::mouseClick(expand, Qt::LeftButton);
        // The press only reports the index. The card stays collapsed until the host calls
        // setExpandedIndex().
        QCOMPARE(calls.toggled, QList<int>{0});
        QVERIFY(visible<NetworkImageLabel>(card, "noticeImage").isEmpty());   // the host decides

        // The pointers taken before this call are used again after it, so expanding must change
        // the card in place and not build a new one.
        host.list->setExpandedIndex(0);
        QCOMPARE(expand->text(), QStringLiteral("Ler menos"));
        const auto images = visible<NetworkImageLabel>(card, "noticeImage");
        QCOMPARE(images.size(), 1);
        QCOMPARE(images[0]->address(), backend->baseUrl() + "/uploads/noticias/a.png");
        QTRY_COMPARE(images[0]->state(), NetworkImageLabel::State::Loaded);
        auto *pdf = card->findChild<QWidget *>("noticePdf");
        QVERIFY(pdf->isVisibleTo(card));
        // Expanded, the body holds the full text: the heading and the paragraph are separate
        // blocks, hence a line break where the summary had a space.
        QCOMPARE(body->toPlainText(), QStringLiteral("Vacinação\n") + QString(200, QLatin1Char('x')));
        // Picture, then PDF, then the text, once the height has settled.
        QTRY_VERIFY(images[0]->mapTo(card, QPoint()).y() < pdf->mapTo(card, QPoint()).y()
                    && pdf->mapTo(card, QPoint()).y() < body->mapTo(card, QPoint()).y()
                    && body->mapTo(card, QPoint(0, body->height())).y() <= card->height());

        QTest::mouseClick(images[0], Qt::LeftButton);
        // The handlers receive the completed address, not the one stored in the notice.
        QCOMPARE(calls.images, QStringList{backend->baseUrl() + "/uploads/noticias/a.png"});
        QTest::mouseClick(pdf, Qt::LeftButton);
        QCOMPARE(calls.pdfs, QStringList{backend->baseUrl() + "/uploads/noticias/p.pdf " + n.title});

        // No index means that no card is expanded; picture and PDF are hidden again.
        host.list->setExpandedIndex(std::nullopt);
        QVERIFY(visible<NetworkImageLabel>(card, "noticeImage").isEmpty());
        QVERIFY(visible<QWidget>(card, "noticePdf").isEmpty());
    }

    void titleRowAndAuthorship()
    {
        Calls calls;
        Notice pinned = sample(1);
        pinned.is_pinned = true;
        pinned.tag_color = QStringLiteral("80FF0000");
        Notice plain = sample(2);
        plain.created_at.reset();
        Host host({pinned, plain}, 900, calls, true, false);
        QWidget *first = host.list->card(0);
        QVERIFY(first->findChild<QLabel *>("pinnedIcon"));
        auto *pin = first->findChild<QToolButton *>("pinButton");
        QCOMPARE(pin->toolTip(), QStringLiteral("Desafixar"));
        QTest::mouseClick(pin, Qt::LeftButton);
        QCOMPARE(calls.actions, QStringList{"pin 1"});
        // The alpha 80 is hexadecimal and appears as 128 in the style sheet.
        QVERIFY(first->findChild<QLabel *>("noticeTag")->styleSheet().contains("rgba(255,0,0,128)"));
        QCOMPARE(first->findChild<QLabel *>("noticeMetadata")->text(),
                 QStringLiteral("Criado por Fernanda Alves Ribeiro em 05/03/2025 às 14:30"));

        QWidget *second = host.list->card(1);
        QVERIFY(!second->findChild<QLabel *>("pinnedIcon"));
        QCOMPARE(second->findChild<QToolButton *>("pinButton")->toolTip(), QStringLiteral("Fixar"));
        // With no creation time the label is not made at all, rather than left empty.
        QVERIFY(!second->findChild<QLabel *>("noticeMetadata"));

        // No pin action from the host, or no right to manage: no pin button.
        Calls other;
        // The two conditions are tested apart: here the host may manage but gives no pin handler,
        // while the reader below has the handler but no right to manage.
        Host withoutPin({pinned}, 900, other, true, false, false);
        QVERIFY(!withoutPin.list->findChild<QToolButton *>("pinButton"));
        Host reader({pinned}, 900, other, false, false);
        QVERIFY(!reader.list->findChild<QToolButton *>("pinButton"));
    }

    void actionsByWindowWidth()
    {
        Calls calls;
        // One pixel below the limit: at 599 the actions sit in a menu, at 600 they are separate
        // buttons.
        Host host({sample(4)}, 599, calls, true, false);
        QWidget *card = host.list->card(0);
        QVERIFY(visible<QPushButton>(card, "editButton").isEmpty());
        auto *menuButton = card->findChild<QToolButton *>("actionsMenuButton");
        QVERIFY(menuButton->isVisibleTo(card));
        // Each entry is written as text=data and a separator as "|", so one comparison covers
        // order, labels and action keys.
        QStringList items;
        for (QAction *a : menuButton->menu()->actions())
            items << (a->isSeparator() ? QStringLiteral("|") : a->text() + "=" + a->data().toString());
        QCOMPARE(items, (QStringList{"Editar=edit", "Arquivar=archive", "|", "Excluir=delete"}));
        // "Excluir" is red, its text too.
        auto *remove = qobject_cast<QWidgetAction *>(menuButton->menu()->actions().constLast());
        QVERIFY(remove && remove->defaultWidget());
        // The menu has not been opened, so its widget may not have its style yet. Polishing
        // applies it before the palette is read.
        remove->defaultWidget()->ensurePolished();
        QCOMPARE(remove->defaultWidget()->palette().color(QPalette::ButtonText), QColor(0xF4, 0x43, 0x36));
        // The separator is triggered along with the others and must add nothing, hence three calls
        // for four entries.
        for (QAction *a : menuButton->menu()->actions())
            a->trigger();
        QCOMPARE(calls.actions, (QStringList{"edit 4", "archive 4", "delete 4"}));

        host.window->resize(600, 1600);
        // The same card has to switch when the window grows; the layout follows the resize through
        // events, so the check is retried.
        QTRY_VERIFY(!menuButton->isVisibleTo(card));
        for (const char *name : {"editButton", "archiveButton", "deleteButton"})
            QCOMPARE(visible<QPushButton>(card, name).size(), 1);
        QVERIFY(visible<QPushButton>(card, "unarchiveButton").isEmpty());
        QTest::mouseClick(card->findChild<QPushButton *>("archiveButton"), Qt::LeftButton);
        QCOMPARE(calls.actions.last(), QStringLiteral("archive 4"));

        // Without the right to manage only "Ler mais" is left.
        Calls reader;
        Host readOnly({sample(5)}, 900, reader, false, false);
        // For a reader the edit button may exist but must not show, while the menu button must not
        // exist at all.
        QVERIFY(visible<QPushButton>(readOnly.list, "editButton").isEmpty());
        QVERIFY(!readOnly.list->findChild<QToolButton *>("actionsMenuButton"));
        QCOMPARE(visible<QPushButton>(readOnly.list, "expandButton").size(), 1);
    }

    void archivedView()
    {
        Calls calls;
        // The archived list, with the right to manage but no pin handler.
        Host host({sample(6)}, 900, calls, true, true, false);
        QWidget *card = host.list->card(0);
        // An archived card cannot be expanded, so the button is absent and not merely hidden.
        QVERIFY(!card->findChild<QPushButton *>("expandButton"));
        QVERIFY(visible<QPushButton>(card, "editButton").isEmpty());
        QVERIFY(visible<QPushButton>(card, "archiveButton").isEmpty());
        QTest::mouseClick(card->findChild<QPushButton *>("unarchiveButton"), Qt::LeftButton);
        QTest::mouseClick(card->findChild<QPushButton *>("deleteButton"), Qt::LeftButton);
        QCOMPARE(calls.actions, (QStringList{"unarchive 6", "delete 6"}));

        // The other direction from actionsByWindowWidth(): the card starts wide and has to fall
        // back to the menu.
        host.window->resize(599, 1600);
        auto *menuButton = card->findChild<QToolButton *>("actionsMenuButton");
        QTRY_VERIFY(menuButton->isVisibleTo(card));
        QStringList items;
        for (QAction *a : menuButton->menu()->actions())
            items << (a->isSeparator() ? QStringLiteral("|") : a->text() + "=" + a->data().toString());
        QCOMPARE(items, (QStringList{"Desarquivar=unarchive", "|", "Excluir=delete"}));
    }

    // ------------------------------------------------------------ Markdown

    void linksGoThroughTheOpener()
    {
        QWidget window;
        auto *view = new MarkdownView(&window);
        view->setMarkdown(QStringLiteral("[site](https://varena.com.br) e [arquivo](file:///etc/hosts)"));
        window.resize(500, 200);
        window.show();
        // The signal is sent by hand, which spares finding the link's place on screen. Of the
        // three addresses only the web one may reach the opener; the file address gives a message,
        // and the empty one neither opens anything nor replaces that message.
        emit view->anchorClicked(QUrl(QStringLiteral("https://varena.com.br")));
        emit view->anchorClicked(QUrl(QStringLiteral("file:///etc/hosts")));
        emit view->anchorClicked(QUrl());
        QCOMPARE(opener->opened, QList<QUrl>{QUrl(QStringLiteral("https://varena.com.br"))});
        QCOMPARE(SnackBar::current(view)->text(), QStringLiteral("Endereço não permitido: file:///etc/hosts"));
        QCOMPARE(view->toPlainText(), QStringLiteral("site e arquivo"));
        // Headings by level, larger than the text.
        view->setMarkdown(QStringLiteral("# Um\n\n## Dois\n\ntexto"));
        // Reads the font of the first piece of text in a block. Blocks count from 0, so 0 is "Um"
        // and 1 is "Dois".
        const auto size = [view](int block) {
            return view->document()->findBlockByNumber(block).begin().fragment().charFormat().font().pixelSize();
        };
        QVERIFY(size(0) > size(1));
        QVERIFY(size(1) > view->document()->defaultFont().pixelSize());
        QVERIFY(view->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    }

    void picturesNeverFromFiles()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("local.png"));
        // The 8 by 8 size marks the local file; the backend's picture is 800 by 400, so the size
        // alone tells which one was loaded.
        QImage(8, 8, QImage::Format_RGB32).save(file);
        const QUrl local = QUrl::fromLocalFile(file);
        // Four kinds of address: a file URL, the same file as a bare path, a network share, and a
        // path on the server. Only the last may load.
        const QString markdown = QStringLiteral("![a](%1)\n\n![b](%2)\n\n![c](//servidor/share/x.png)\n\n![d](uploads/noticias/a.png)")
                                     .arg(local.toString(), file);
        // Asks the document for the picture it holds or can load under that address. When there is
        // none, the QImage is null and its size matches neither expected one.
        const auto sizeOf = [](const QTextDocument &doc, const QUrl &url) {
            return doc.resource(QTextDocument::ImageResource, url).value<QImage>().size();
        };

        // What a plain document does with the same text: it reads the file.
        QTextDocument plain;
        plain.setMarkdown(markdown);
        // Asking for the size forces the layout, as this document is never shown. The comparison
        // proves that the file is readable, so its absence in the view below is due to the view.
        plain.size();
        QCOMPARE(sizeOf(plain, local), QSize(8, 8));

        QWidget window;
        auto *view = new MarkdownView(&window);
        view->setMarkdown(markdown);
        window.resize(500, 400);
        window.show();
        view->grab();   // laid out and drawn
        const QUrl remote(QStringLiteral("uploads/noticias/a.png"));
        // The server's picture arrives later through the event loop. Waiting for it shows that
        // pictures do load in this view before the local ones are checked for absence.
        QTRY_COMPARE(sizeOf(*view->document(), remote), QSize(800, 400));
        view->grab();
        QVERIFY(sizeOf(*view->document(), local) != QSize(8, 8));
        // The bare path is checked under its own key, since the document stores resources by the
        // address as written.
        QVERIFY(sizeOf(*view->document(), QUrl(file)) != QSize(8, 8));
        // The rule itself, without a document: file addresses, shares without a scheme and
        // built-in resources all give an empty URL.
        QCOMPARE(MarkdownView::pictureAddress(QUrl(QStringLiteral("file:///etc/hosts"))), QUrl());
        QCOMPARE(MarkdownView::pictureAddress(QUrl(QStringLiteral("//servidor/share/x.png"))), QUrl());
        QCOMPARE(MarkdownView::pictureAddress(QUrl(QStringLiteral("qrc:/assets/images/logo1.png"))), QUrl());
    }
};

// Makes the QApplication that widgets need and runs the private slots in the order of declaration.
// The .moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(NoticeListViewTest)
#include "test_notice_list_view.moc"
