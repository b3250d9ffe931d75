// The plan details dialog as a person sees it: the first-layout check and
// the columns by width, the package tab of Unimed plans with its marked
// search, the portal logins by role with a masked password copied whole,
// and the media cards' titles and menus.

#include "app/app_setup.h"
#include "support/signed_in.h"

#include "controllers/plans/convenio_details_controller.h"
#include "widgets/plans/convenio_details_screen.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/reorderable_list.h"
#include "widgets/info_items/media_item_card.h"
#include "widgets/theme/theme.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

namespace {

// One text and two media, so both parts of the details have something to show.
const QByteArray kItemReply = R"([
  {"id":1,"type":"text","title":"Carência","content":"30 dias"},
  {"id":2,"type":"image","title":"Carteirinha","content":"uploads/convenio_items/c.png"},
  {"id":3,"type":"pdf","title":"Guia","content":"/uploads/convenio_items/g.pdf"}
])";

// The password is longer than the eight dots of its mask, so copying the mask or a shortened text
// would be noticed.
const QByteArray kPublicAndPrivate = R"([
  {"id":10,"convenio_id":"p","convenio_name":"Plano","login":"recepcao","password":"s3nh4-longa","description":"Recepção"},
  {"id":11,"convenio_id":"p","convenio_name":"Plano","login":"ana","password":"x","user_id":7}
])";

// Its single login belongs to a user, which leaves no public one.
const QByteArray kOnlyPrivate = R"([
  {"id":11,"convenio_id":"p","convenio_name":"Plano","login":"ana","password":"x","user_id":7}
])";

// The screen becomes a child of the window, which then owns it. The QPointer turns null if the
// screen is destroyed, so it never dangles.
struct Details : SignedInWindow {
    QPointer<ConvenioDetailsScreen> screen;

    // The replies are registered before anything starts, under the id "p" that the plan gets
    // below. A test passes only what it is about; the default window of 1400 px is wide enough for
    // two columns.
    bool open(const QString &role, const QString &name = QStringLiteral("Plano Ouro"), QSize size = QSize(1400, 900),
              const QByteArray &logins = kPublicAndPrivate, const QByteArray &items = kItemReply)
    {
        backend.on("GET", u"/api/convenios/p/items"_qs, FakeReply::json(200, items));
        backend.on("GET", u"/api/convenios/p/passwords"_qs, FakeReply::json(200, logins));
        if (!start(SignedIn::profile(role), size))
            return false;
        Convenio plan{QStringLiteral("p"), name};
        plan.phones = {QStringLiteral("(21) 3311-4500")};
        // The screen is built through its route with the plan packed in a QVariant, and the result
        // is checked because a route may yield no such screen.
        screen = build<ConvenioDetailsScreen>(Routes::convenioDetails, QVariant::fromValue(plan));
        if (!screen)
            return false;
        // setParent with the parent alone would clear the window flags and turn the dialog into a
        // plain child widget. Changing the parent also hides a widget, so this comes before
        // open().
        screen->setParent(app.get(), screen->windowFlags());
        screen->open();
        // A window can be exposed while its data is still loading, so both are awaited before a
        // test looks at it.
        return QTest::qWaitForWindowExposed(screen.data()) && QTest::qWaitFor([&] {
                   return screen->controller()->itemsState() == ConvenioDetailsController::LoadState::Loaded
                       && screen->controller()->passwordsState() == ConvenioDetailsController::LoadState::Loaded;
               }, TestWait::boundMs);
    }
};

} // namespace

class ConvenioDetailsScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The application's look: these cases read colours off the screen.
    void initTestCase() { AppSetup::applyLooksAndBehaviour(*qApp); }

    // Below 900 px of window the details fill it, once: a later resize does
    // not switch them; a framed box under 900 px inside shows one column.
    void firstLayoutCheck_data()
    {
        // The two widths lie on either side of the limit: 899 fills the window, 900 is the first
        // that gets a framed box.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("899") << 899 << true;
        QTest::newRow("900") << 900 << false;
    }
    void firstLayoutCheck()
    {
        QFETCH(int, width);
        QFETCH(bool, fullScreen);
        Details d;
        QVERIFY(d.open(QStringLiteral("colaborador"), QStringLiteral("Plano Ouro"), QSize(width, 800)));
        QCOMPARE(d.screen->isFullScreenMode(), fullScreen);
        // The body's width is read only after the opening animation, when the size is final.
        QTRY_VERIFY(!d.screen->isAnimating());
        // This holds in both rows: even the 900 px window leaves its framed body too narrow for
        // two columns.
        QVERIFY(d.screen->bodyWidth() < ConvenioDetailsScreen::twoColumnWidth);
        QTRY_VERIFY(!d.screen->showsTwoColumns());

        // Each window is taken across the limit, 899 to 1400 and 900 to 800, so a check repeated
        // on resize would switch the mode and fail.
        d.app->resize(fullScreen ? 1400 : 800, 800);
        // Waits for the new width to take effect; otherwise the mode would be compared before any
        // resize had happened.
        QTRY_COMPARE(d.app->width(), fullScreen ? 1400 : 800);
        QCOMPARE(d.screen->isFullScreenMode(), fullScreen);
    }

    void wideWindowsGetTwoColumns()
    {
        Details d;
        QVERIFY(d.open(QStringLiteral("colaborador")));
        // The columns may be set by a later layout pass, so this is a wait and not a single look.
        QTRY_VERIFY(d.screen->showsTwoColumns());
    }

    void packageTabForUnimedPlans_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("tabs");
        QTest::newRow("capitals") << "UNIMED" << true;
        QTest::newRow("capitalised in a longer name") << "Unimed Saúde" << true;
        QTest::newRow("another plan") << "Plano Ouro" << false;
    }
    void packageTabForUnimedPlans()
    {
        QFETCH(QString, name);
        QFETCH(bool, tabs);
        Details d;
        QVERIFY(d.open(QStringLiteral("colaborador"), name));
        // Other plans have no tab bar at all, and the field for searching exams is missing with
        // it.
        QCOMPARE(d.screen->tabBar() != nullptr, tabs);
        if (!tabs) {
            QVERIFY(!d.screen->examSearchField());
            return;
        }
        QCOMPARE(d.screen->tabBar()->tabText(1), u"Pacote de Consulta"_qs);
        d.screen->tabBar()->setCurrentIndex(1);
        // All 27 exams are listed before anything is typed.
        QCOMPARE(d.screen->examRows().size(), 27);
        QTest::keyClicks(d.screen->examSearchField(), u"audiometria"_qs);
        // Waits, as the rows need not be rebuilt within the last key press.
        QTRY_COMPARE(d.screen->examRows().size(), 4);
        // The rows hold rich text. The mark encloses the word with its own capital although it was
        // typed in lower case.
        for (QLabel *row : d.screen->examRows())
            QVERIFY2(row->text().contains(u">Audiometria</span>"_qs), qPrintable(row->text()));
        // The card is as tall as its content, whatever the other tab holds:
        // title, search and rows from its top, each row at its own height,
        // one after the other.
        auto *card = d.screen->findChild<QWidget *>(u"packageCard"_qs);
        // Equality, not a minimum: a card stretched to the height of the other tab would be taller
        // than its content needs.
        QTRY_VERIFY(card->isVisible() && card->height() == card->heightForWidth(card->width()));
        QVERIFY(d.screen->examSearchField()->mapTo(card, QPoint(0, 0)).y() < 120);
        const QList<QLabel *> rows = d.screen->examRows();
        for (int i = 0; i < rows.size(); ++i) {
            // A row stretched to fill spare space would be higher than its text requires at that
            // width.
            QCOMPARE(rows.at(i)->height(), rows.at(i)->heightForWidth(rows.at(i)->width()));
            // QRect::bottom() is y + height - 1, so rows that touch are 1 apart: a row at 0 with
            // height 20 ends at 19 and the next begins at 20. The limit of 2 leaves room for one
            // pixel between them.
            if (i > 0)
                QVERIFY(rows.at(i)->y() - rows.at(i - 1)->geometry().bottom() <= 2);
        }
        d.screen->examSearchField()->setText(u"rigida"_qs);
        QTRY_VERIFY(d.screen->examRows().isEmpty());
        QLabel *none = nullptr;
        // The lookup is repeated inside the wait because the label may be created only once the
        // search has run.
        QTRY_VERIFY((none = d.screen->findChild<QLabel *>(u"examsMessage"_qs)) && none->isVisible());
        // "Nenhum exame encontrado." right under the search, in sight.
        const QWidget *search = d.screen->examSearchField();
        // Measures from the bottom edge of the field to the top of the message, both in the card's
        // coordinates.
        QTRY_VERIFY(none->mapTo(card, QPoint(0, 0)).y() - search->mapTo(card, QPoint(0, search->height())).y() < 60);
        // The visible part of the page in global coordinates. The whole message has to lie in it,
        // so nobody needs to scroll to read that nothing was found.
        const QRect shown(d.screen->page()->viewport()->mapToGlobal(QPoint(0, 0)), d.screen->page()->viewport()->size());
        QVERIFY(shown.contains(QRect(none->mapToGlobal(QPoint(0, 0)), none->size())));
    }

    void aOneLetterQueryMarksEachOccurrence()
    {
        const QString html = ConvenioDetailsScreen::highlightedHtml(u"Aa<b"_qs, u"a"_qs);
        // "A" and "a" are neighbours and still get a span each; one span over both would count 1.
        QCOMPARE(html.count(u"<span"_qs), 2);
        QVERIFY(html.contains(u"&lt;b"_qs));   // the text stays text
    }

    void loginsByRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("manages");
        QTest::newRow("master") << "master" << true;
        QTest::newRow("colaborador") << "colaborador" << false;
    }
    void loginsByRole()
    {
        QFETCH(QString, role);
        QFETCH(bool, manages);
        Details d;
        QVERIFY(d.open(role));
        QWidget *section = nullptr;
        // The section is looked up until it exists, since it is there only when a public login is
        // shown.
        QTRY_VERIFY((section = d.screen->passwordsSection()));
        QCOMPARE(section->findChildren<QWidget *>(u"passwordItem"_qs).size(), 1);   // the public one only
        // For a role that does not manage, the buttons do not exist at all. A hidden button would
        // still be found here and fail the comparison.
        QCOMPARE(section->findChild<QPushButton *>(u"addPassword"_qs) != nullptr, manages);
        QCOMPARE(section->findChild<QPushButton *>(u"editPassword"_qs) != nullptr, manages);
        QCOMPARE(d.screen->addItemButton() != nullptr, manages);
        QCOMPARE(d.screen->reorderableList() != nullptr, manages);
        for (auto *card : d.screen->findChildren<MediaItemCard *>())
            QCOMPARE(card->menuButton() != nullptr, manages);

        // The masked password is copied whole.
        QWidget *password = nullptr;
        // The rows share one object name, so the password's row is picked by its label property.
        for (QWidget *row : section->findChildren<QWidget *>(u"detailItem"_qs))
            if (row->property("label").toString() == u"Senha")
                password = row;
        QVERIFY(password);
        // Eight dots stand for a password of eleven characters, so the mask does not follow its
        // length.
        QCOMPARE(password->findChild<QLabel *>(u"detailValue"_qs)->text(), u"••••••••"_qs);
        QTest::mouseClick(password->findChild<QToolButton *>(u"copyButton"_qs), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"s3nh4-longa"_qs);
        // The message is built from the row's label, "Senha", and may appear a little after the
        // click.
        QTRY_COMPARE(d.snackText(), u"Senha copiado!"_qs);
    }

    void noSectionWithoutAPublicLogin()
    {
        Details d;
        // A master may manage logins, so the missing section and button come from the lack of a
        // public login and not from the role.
        QVERIFY(d.open(QStringLiteral("master"), QStringLiteral("Plano Ouro"), QSize(1400, 900), kOnlyPrivate));
        // Absence can only be judged once no request is under way; earlier, the section might just
        // not be there yet.
        QTRY_VERIFY(d.network.idle());
        QVERIFY(!d.screen->passwordsSection());
        QVERIFY(!d.screen->findChild<QPushButton *>(u"addPassword"_qs));
    }

    // ---------------------------------------------------------------- media cards

    void mediaCardTitles()
    {
        // Neither a type nor a title is given, and the card falls back to the general "Arquivo".
        InfoItem untyped;
        untyped["id"] = 1;
        untyped["content"] = "uploads/x.bin";
        QCOMPARE(MediaItemCard::shownTitle(untyped), u"Arquivo"_qs);
        InfoItem emptyTitle = untyped;
        emptyTitle["type"] = "pdf";
        // A title that is present but empty is shown as it is. Only a missing one is replaced by a
        // label.
        emptyTitle["title"] = "";
        QCOMPARE(MediaItemCard::shownTitle(emptyTitle), QString());

        // A record that is not an info item: no title shows the kind's label.
        QCOMPARE(MediaItemCard::shownTitle(MediaItemCard::Entry{u"image"_qs, std::nullopt}), u"Imagem"_qs);

        // The last callback is empty, and the card then has no menu even though the one before it
        // is set. With both set it has one.
        MediaItemCard editOnly(emptyTitle, [] {}, [] {}, {});
        QVERIFY(!editOnly.menuButton());
        MediaItemCard both(emptyTitle, [] {}, [] {}, [] {});
        QVERIFY(both.menuButton());
    }

    // More cards than the strip shows at 800 px: the sideways bar comes
    // under the cards, which keep their whole height and their titles' two
    // lines.
    // Deleting one asks with "Excluir" as a filled red button.
    void crowdedStripAndItsDeletion()
    {
        QByteArray items = "[";
        // Each %1 in the text, in the id, the title and the address, is replaced by the single
        // arg(i), so the eight items differ.
        for (int i = 1; i <= 8; ++i)
            items += QStringLiteral(R"({"id":%1,"type":"pdf","title":"Tabela de honorários médicos %1","content":"u/%1.pdf"},)")
                         .arg(i)
                         .toUtf8();
        // Every item ends in a comma; the last one is cut off so that the array is valid JSON.
        items.chop(1);
        items += "]";
        Details d;
        QVERIFY(d.open(QStringLiteral("admin"), QStringLiteral("Plano Ouro"), QSize(800, 800), kPublicAndPrivate, items));
        auto *strip = d.screen->findChild<QScrollArea *>(u"mediaStrip"_qs);
        QVERIFY(strip);
        QTRY_VERIFY(strip->horizontalScrollBar()->isVisible());
        // The bar lies outside the viewport, so this height is what the cards really have left
        // after it has appeared.
        QTRY_VERIFY(strip->viewport()->height() >= 120);
        const QList<MediaItemCard *> cards = d.screen->findChildren<MediaItemCard *>();
        QCOMPARE(cards.size(), 8);
        for (auto *card : cards) {
            QVERIFY(card->height() >= card->minimumSizeHint().height());
            // The card's bottom edge in the viewport's coordinates: beyond its height, the card
            // would be cut off or covered by the bar.
            QVERIFY(card->mapTo(strip->viewport(), QPoint(0, card->height())).y() <= strip->viewport()->height());
            const QLabel *title = card->findChild<QLabel *>(u"mediaItemTitle"_qs);
            // The line break is part of the label's text, so two lines are certain and the label
            // must be high enough for both.
            QVERIFY(title->text().contains(u'\n'));
            QVERIFY2(title->height() >= title->sizeHint().height(),
                     qPrintable(QStringLiteral("%1 < %2").arg(title->height()).arg(title->sizeHint().height())));
        }

        QMenu *menu = cards.first()->openMenu();
        // The action is found by its data and not by its label, so a change of wording does not
        // matter here.
        for (QAction *action : menu->actions())
            if (action->data().toString() == u"delete"_qs)
                action->trigger();
        AppAlertDialog *question = nullptr;
        QTRY_VERIFY((question = d.dialog<AppAlertDialog>(u"deleteItemDialog"_qs)));
        auto *confirm = question->findChild<QPushButton *>(u"confirm"_qs);
        QCOMPARE(confirm->text(), u"Excluir"_qs);
        // Grabbed before it is laid out, the button would give no usable picture.
        QTRY_VERIFY(confirm->isVisible() && confirm->width() > 0);
        const QImage face = confirm->grab().toImage();
        // An eighth from the left and halfway down is inside the button but beside its centred
        // text, so the fill is read and not a letter. Using the image's own size keeps the point
        // right on scaled displays.
        const QColor fill = face.pixelColor(face.width() / 8, face.height() / 2);
        // Limits instead of one exact value: clearly red passes, while an unfilled button, light
        // in every channel, fails on green and blue.
        QVERIFY2(fill.red() > 180 && fill.green() < 80 && fill.blue() < 80, qPrintable(fill.name()));
        // Rejecting closes the question without deleting; no reply for a DELETE is registered in
        // this test.
        question->reject();
    }
};

// The application object is made here before any slot runs, so initTestCase can already apply the
// look to it.
QTEST_MAIN(ConvenioDetailsScreenTest)
#include "test_convenio_details_screen.moc"
