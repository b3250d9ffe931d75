// The information tab as a person sees it: the cards by width, what is
// asked of the backend (once per list, nothing on typing or on a profile
// change), the add buttons following the profile, the directory's search
// and copy, the units' lines and actions, the unit editor's checks and the
// rows that open their addresses outside.

#include "support/fake_url_opener.h"
#include "support/signed_in.h"

#include "platform/url_opener.h"
#include "widgets/common/section_state.h"
#include "widgets/common/text_field.h"
#include "widgets/information/info_section.h"
#include "widgets/information/add_edit_unidade_dialog.h"
#include "widgets/information/contacts_card.h"
#include "widgets/common/info_widgets.h"
#include "widgets/information/link_list.h"
#include "widgets/information/units_list.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using InfoWidgets::ExpandTile;
using InfoWidgets::TapRow;

namespace {

// Each unit covers a different kind of data. Unit 1 is complete, with one telephone of eleven
// digits and one of ten. Unit 2 leaves out everything but its id and name. Unit 3 has an empty
// address, a telephone of thirteen digits and one with no digits at all. unitLines relies on the
// difference between a field that is missing and one that is present but empty.
const QByteArray kUnits =
    R"([)"
    R"({"id":1,"nome":"Unidade Centro","endereco":"Rua das Flores, 120","horario":"7h às 19h","telefone1":"(12) 34567-8901","telefone2":"(12) 3456-7890"},)"
    R"({"id":2,"nome":"Posto Sem Dados"},)"
    R"({"id":3,"nome":"Posto Vazio","endereco":"","horario":"8h","telefone1":"1234567890123","telefone2":"ramal"}])";

// A signed-in window with the section inside it and a fake in place of the system's URL opener.
// The section and opener pointers own nothing: the section belongs to the page it is laid out in,
// and the fake is handed to Platform, so opener may be used only while the fixture lives.
struct Fixture {
    SignedInWindow w;
    InfoSection *section = nullptr;
    FakeUrlOpener *opener = nullptr;

    Fixture()
    {
        auto fake = std::make_unique<FakeUrlOpener>();
        // The raw pointer has to be taken before the move, because the unique_ptr is null
        // afterwards.
        opener = fake.get();
        Platform::setUrlOpener(std::move(fake));
    }
    // The opener is set for the whole process, so it is taken out again before another test runs.
    // This body runs before w is destroyed, while the window still exists.
    ~Fixture() { Platform::setUrlOpener(nullptr); }

    // Signs in with the given profile, shows the section and waits for its first reads. It returns
    // false when the sign-in fails or the reads don't settle within the bound, so callers wrap it
    // in QVERIFY. The replies are registered before anything can ask for them.
    bool open(const QByteArray &profile, QSize size = QSize(1600, 1000))
    {
        // The second manual points at a local file, which manualRows uses as the address that
        // isn't opened. The useful links are left empty so that their list shows its empty text.
        w.backend.on("GET", u"/api/manuals"_qs,
                     FakeReply::json(200, R"([{"id":1,"title":"Manual de Rotinas","file_url":"https://varena.com.br/rotinas.pdf"},)"
                                          R"({"id":2,"title":"Manual Local","file_url":"file:///C:/Windows/calc.exe"}])"));
        w.backend.on("GET", u"/api/useful-links"_qs, FakeReply::json(200, "[]"));
        w.backend.on("GET", u"/api/unidades"_qs, FakeReply::json(200, kUnits));
        if (!w.start(profile, size))
            return false;
        // The stretch takes up the height left over, so the section isn't pulled to the height of
        // the page, and the zero margins leave it the full width.
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        section = new InfoSection(w.profiles());
        layout->addWidget(section);
        layout->addStretch(1);
        w.app->navigator()->push(page);
        // Both conditions are needed: the network may be idle before the first request starts, and
        // three requests may have been sent before their replies are handled. A fourth read would
        // also make this wait fail, since the count must be exactly 3.
        return QTest::qWaitFor([&] { return w.network.idle() && reads() == 3; }, TestWait::boundMs);
    }
    // Adds up the reads of the three lists. Three reads of a single list would give the same sum,
    // so readsOnceAndFollowsTheProfile also checks each path by itself.
    int reads() const
    {
        return w.requestsTo("GET", u"/api/manuals"_qs) + w.requestsTo("GET", u"/api/useful-links"_qs) +
               w.requestsTo("GET", u"/api/unidades"_qs);
    }
    // Finds a tile by the unit's id rather than its position, so the tests don't depend on the
    // order shown. It gives nullptr for an unknown id, and the callers use the result directly, so
    // they must ask for ids from kUnits.
    ExpandTile *unitTile(int id) const
    {
        for (ExpandTile *tile : section->unitsList()->tiles()) {
            if (tile->property("unitId").toInt() == id)
                return tile;
        }
        return nullptr;
    }
    // Collects the text of each row with the given object name, in the order the rows are found.
    // Each such row must hold a label named lineText. This also works on a closed tile, because a
    // unit's lines exist before it is opened.
    static QStringList lines(ExpandTile *tile, const QString &name)
    {
        QStringList out;
        for (QWidget *row : tile->findChildren<QWidget *>(name))
            out << row->findChild<QLabel *>(u"lineText"_qs)->text();
        return out;
    }
};

} // namespace

// Apart from columns, which only checks arithmetic, each test builds its own Fixture, so requests,
// replies and opened addresses don't carry over from one test to the next.
class InfoSectionTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A card's width is the section's width less a gap of 16 between columns, divided by the
    // columns. At 1600 that is (1600 - 3 * 16) / 4 = 388, and at 1100 it is (1100 - 16) / 2 = 542.
    // The limits belong to the narrower layout: exactly 1100 gives two columns and exactly 700
    // gives one. The rows at 1100.5 and 700.5 would fail if the width were cut to a whole number
    // before the comparison.
    void columns_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<qreal>("cardWidth");
        QTest::newRow("1600") << 1600.0 << 4 << 388.0;
        QTest::newRow("1101") << 1101.0 << 4 << 263.25;
        QTest::newRow("1100.5") << 1100.5 << 4 << 263.125;
        QTest::newRow("1100") << 1100.0 << 2 << 542.0;
        QTest::newRow("1000") << 1000.0 << 2 << 492.0;
        QTest::newRow("701") << 701.0 << 2 << 342.5;
        QTest::newRow("700.5") << 700.5 << 2 << 342.25;
        QTest::newRow("700") << 700.0 << 1 << 700.0;
        QTest::newRow("650") << 650.0 << 1 << 650.0;
    }
    void columns()
    {
        QFETCH(qreal, width);
        QFETCH(int, columns);
        QFETCH(qreal, cardWidth);
        QCOMPARE(InfoSectionLayout::columns(width), columns);
        QCOMPARE(InfoSectionLayout::cardWidth(width), cardWidth);
    }

    // The cards as laid out: 388 wide in one row at 1600, two rows of 492
    // at 1000 (manuals and links first), one under the other at 650.
    void cardsAsLaidOut()
    {
        Fixture f;
        QVERIFY(f.open(SignedIn::profile()));
        const QList<QWidget *> cards = f.section->cards();
        // Sets the width and waits until the cards have followed, since the new layout need not be
        // in place when setFixedWidth returns. It checks the first card's width as well as the
        // column count, so positions aren't read from a layout that is only half applied. Widget
        // widths are whole numbers, hence the int.
        const auto fit = [&](int width) {
            f.section->setFixedWidth(width);
            return QTest::qWaitFor([&] { return f.section->columnCount() == InfoSectionLayout::columns(width) &&
                                                cards.first()->width() == int(InfoSectionLayout::cardWidth(width)); },
                                   TestWait::boundMs);
        };
        QVERIFY(fit(1600));
        for (QWidget *card : cards) {
            QCOMPARE(card->width(), 388);
            QCOMPARE(card->y(), cards.first()->y());
        }
        // The fourth card starts at 1212 and, being 388 wide, ends exactly at 1600.
        QCOMPARE(cards.at(3)->x(), 3 * (388 + 16));
        QVERIFY(fit(1000));
        QCOMPARE(cards.at(1)->y(), cards.at(0)->y());
        QCOMPARE(cards.at(1)->x(), 492 + 16);
        QCOMPARE(cards.at(2)->x(), 0);
        // The second row starts below the taller card of the first row, so a short card may have
        // empty space under it.
        QCOMPARE(cards.at(2)->y(), std::max(cards.at(0)->height(), cards.at(1)->height()) + cards.at(0)->y() + 16);
        QCOMPARE(cards.at(3)->y(), cards.at(2)->y());
        QVERIFY(fit(650));
        // With one column there are no rows to align, so each card follows the actual height of
        // the one before it.
        for (int i = 1; i < cards.size(); ++i)
            QCOMPARE(cards.at(i)->y(), cards.at(i - 1)->y() + cards.at(i - 1)->height() + 16);
    }

    // One read per list; typing in the directory and a profile change (the
    // add buttons come and go) ask nothing more.
    void readsOnceAndFollowsTheProfile()
    {
        Fixture f;
        QVERIFY(f.open(SignedIn::profile()));
        QCOMPARE(f.w.requestsTo("GET", u"/api/manuals"_qs), 1);
        QCOMPARE(f.w.requestsTo("GET", u"/api/useful-links"_qs), 1);
        QCOMPARE(f.w.requestsTo("GET", u"/api/unidades"_qs), 1);
        // The default profile may not post, and the accessors give null when there is no button.
        QVERIFY(!f.section->addManualButton() && !f.section->addLinkButton() && !f.section->addUnitButton());
        QCOMPARE(f.section->usefulLinksList()->stateView()->messageLabel()->text(), u"Nenhum link útil encontrado."_qs);

        QTest::keyClicks(f.section->contactsCard()->searchField(), u"rec"_qs);
        // Signs in again on the same profiles object, so the section already on screen has to
        // react to the change; it isn't built anew. The buttons are fetched again after each
        // change because they come and go.
        QVERIFY(SignedIn::signIn(f.w.backend, *f.w.profiles(), SignedIn::profile(u"gerente"_qs)));
        QVERIFY(f.section->addManualButton() && f.section->addLinkButton() && f.section->addUnitButton());
        QCOMPARE(f.section->addManualButton()->toolTip(), u"Adicionar Manual"_qs);
        QCOMPARE(f.section->addLinkButton()->toolTip(), u"Adicionar Link"_qs);
        QCOMPARE(f.section->addUnitButton()->toolTip(), u"Adicionar Unidade"_qs);
        // A role that isn't recognised gets no add buttons, which also shows that buttons already
        // present are taken away.
        QVERIFY(SignedIn::signIn(f.w.backend, *f.w.profiles(), SignedIn::profile(u"desconhecido"_qs)));
        QVERIFY(!f.section->addManualButton());
        QTest::qWait(100);   // nothing to wait for: nothing is asked
        QCOMPARE(f.reads(), 3);
    }

    // The directory: tiles open while searching, a group name alone finds
    // nothing, the clear button brings every group back, and a row copies
    // its extension only.
    void directory()
    {
        Fixture f;
        QVERIFY(f.open(SignedIn::profile()));
        ContactsCard *card = f.section->contactsCard();
        // Kept to check later that clearing the search restores the same number of groups.
        const int groups = int(card->groupTiles().size());
        QVERIFY(groups >= 4);
        for (ExpandTile *tile : card->groupTiles())
            QVERIFY(!tile->isExpanded());
        QVERIFY(!card->clearAction()->isVisible());
        // A closed group's rows are made when it is first opened.
        QVERIFY(card->contactRows().isEmpty());
        card->groupTiles().first()->setExpanded(true);
        QVERIFY(!card->contactRows().isEmpty());
        // The group is closed again so that the search below has to open it by itself.
        card->groupTiles().first()->setExpanded(false);

        // Typed in capitals and without accents, the text still finds exactly one contact. The
        // rows made earlier for the first group no longer count, because contactRows now holds
        // just the match.
        QTest::keyClicks(card->searchField(), u"CONCEICAO"_qs);
        QCOMPARE(card->contactRows().size(), 1);
        QVERIFY(card->groupTiles().first()->isExpanded());
        QVERIFY(card->clearAction()->isVisible());
        TapRow *row = card->contactRows().first();
        QVERIFY(row->findChild<QLabel *>(u"contactEmail"_qs));
        // Emptied first, so that text left by an earlier copy can't be taken for this one.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(row, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), row->property("extension").toString());
        QTRY_COMPARE(f.w.snackText(), u"Ramal copiado!"_qs);

        // setText replaces the earlier search instead of adding to it. Without a match no group
        // tile is left at all, not even a closed one.
        card->searchField()->setText(u"Filial Niterói"_qs);
        QVERIFY(card->isShowingNoMatch());
        QVERIFY(card->groupTiles().isEmpty());
        card->clearAction()->trigger();
        QVERIFY(!card->isShowingNoMatch());
        QCOMPARE(card->groupTiles().size(), groups);
        QVERIFY(!card->clearAction()->isVisible());
    }

    // A unit's lines for those who may not post: the address (or the
    // default text, also copied), the masked telephones and their actions.
    void unitLines()
    {
        Fixture f;
        QVERIFY(f.open(SignedIn::profile()));
        QTRY_COMPARE(f.section->unitsList()->tiles().size(), 3);
        ExpandTile *centro = f.unitTile(1);
        QVERIFY(!centro->isExpanded());
        // The mask puts the hyphen after the fifth digit of the number whatever its length, so the
        // ten digits 1234567890 are shown as (12) 34567-890.
        QCOMPARE(Fixture::lines(centro, u"unitPhone"_qs), (QStringList{u"(12) 34567-8901"_qs, u"(12) 34567-890"_qs}));
        QCOMPARE(Fixture::lines(f.unitTile(2), u"unitAddress"_qs), QStringList{u"Endereço não informado"_qs});
        QCOMPARE(Fixture::lines(f.unitTile(2), u"unitHours"_qs), QStringList{u"Horário não informado"_qs});
        QVERIFY(Fixture::lines(f.unitTile(2), u"unitPhone"_qs).isEmpty());
        // An empty address stays empty; the default text stands in only for an address that is
        // missing, as in unit 2.
        QCOMPARE(Fixture::lines(f.unitTile(3), u"unitAddress"_qs), QStringList{QString()});
        // Digits past the eleventh are dropped, so 1234567890123 is shown as (12) 34567-8901. The
        // text without digits gives an empty line but keeps its row, while unit 2, with no
        // telephones, has no rows for them.
        QCOMPARE(Fixture::lines(f.unitTile(3), u"unitPhone"_qs), (QStringList{u"(12) 34567-8901"_qs, QString()}));
        QVERIFY(!centro->findChild<QToolButton *>(u"unitMenuButton"_qs));

        QTest::mouseClick(f.unitTile(2)->findChild<QToolButton *>(u"copyAddress"_qs), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"Endereço não informado"_qs);
        QTRY_COMPARE(f.w.snackText(), u"Endereço copiado!"_qs);

        QTest::mouseClick(centro->header(), Qt::LeftButton);
        QVERIFY(centro->isExpanded());
        auto phones = centro->findChildren<TapRow *>(u"unitPhone"_qs);
        QTest::mouseClick(phones.at(1)->findChild<QToolButton *>(u"openChat"_qs), Qt::LeftButton);
        QTest::mouseClick(phones.at(1)->findChild<QToolButton *>(u"copyPhone"_qs), Qt::LeftButton);
        // The copy holds the telephone as the backend sent it, not the masked text shown in the
        // row.
        QCOMPARE(QGuiApplication::clipboard()->text(), u"(12) 3456-7890"_qs);
        // The click is placed near the left edge to reach the row itself rather than one of its
        // buttons.
        QTest::mouseClick(phones.at(1), Qt::LeftButton, {}, QPoint(30, phones.at(1)->height() / 2));
        QTest::mouseClick(centro->findChild<TapRow *>(u"unitAddress"_qs), Qt::LeftButton);
        // The chat, the call and the map, in the order they were clicked. The copy button opens
        // nothing.
        QCOMPARE(f.opener->opened.size(), 3);
        // The chat address takes the digits alone with 55 in front, so (12) 3456-7890 becomes
        // 551234567890.
        QCOMPARE(f.opener->opened.at(0).toString(), u"https://wa.me/551234567890"_qs);
        // The call keeps the telephone's punctuation. It is compared fully encoded so that the
        // space is seen as %20.
        QCOMPARE(f.opener->opened.at(1).toString(QUrl::FullyEncoded), u"tel:(12)%203456-7890"_qs);
        QCOMPARE(f.opener->opened.at(2).host(), u"www.google.com"_qs);
    }

    // The unit editor: the three required fields say so and nothing is
    // sent; filled, the body has "" for the telephones, the editor closes
    // and the units are read again.
    void unitEditor()
    {
        Fixture f;
        QVERIFY(f.open(SignedIn::profile(u"gerente"_qs)));
        f.w.backend.on("POST", u"/api/unidades"_qs, FakeReply::json(201, R"({"id":9,"nome":"Nova"})"));
        QTest::mouseClick(f.section->addUnitButton(), Qt::LeftButton);
        InfoSectionUnits::AddEditUnidadeDialog *editor = nullptr;
        // The assignment inside the check is intended: it is repeated until the dialog exists, and
        // editor then holds it.
        QTRY_VERIFY((editor = f.w.dialog<InfoSectionUnits::AddEditUnidadeDialog>(u"infoUnidadeDialog"_qs)));
        QCOMPARE(editor->title(), u"Adicionar Nova Unidade"_qs);
        QCOMPARE(editor->saveButton()->text(), u"Adicionar"_qs);
        // Two spaces count as filled in. The address gets no error below, and the spaces are sent
        // as they are, without trimming.
        editor->fields().at(1)->setText(u"  "_qs);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QStringList errors;
        for (TextField *field : editor->fields())
            errors << field->errorText();
        // In the order of the fields: name, address, hours and the two telephones. The name and
        // the hours are the ones still empty.
        QCOMPARE(errors, (QStringList{u"Este campo é obrigatório."_qs, QString(), u"Este campo é obrigatório."_qs,
                                      QString(), QString()}));
        QTest::qWait(50);   // nothing to wait for: nothing is sent
        QCOMPARE(f.w.requestsTo("POST", u"/api/unidades"_qs), 0);

        editor->fields().at(0)->setText(u"Nova"_qs);
        editor->fields().at(2)->setText(u"8h"_qs);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!f.w.dialog(u"infoUnidadeDialog"_qs));
        QCOMPARE(f.w.requestsTo("POST", u"/api/unidades"_qs), 1);
        // The first read came from opening the section and the second follows the save.
        QTRY_COMPARE(f.w.requestsTo("GET", u"/api/unidades"_qs), 2);
        for (const RecordedRequest &r : f.w.backend.requests()) {
            // The body is compared as text, so the order of the keys matters as well as their
            // values.
            if (r.method == "POST")
                QCOMPARE(r.body, QByteArray(R"({"nome":"Nova","endereco":"  ","horario":"8h","telefone1":"","telefone2":""})"));
        }
    }

    // A manual row opens its address; one the opener refuses (a file) says
    // the manual's title. Posters get a bin, the others the outside sign.
    void manualRows()
    {
        Fixture f;
        QVERIFY(f.open(SignedIn::profile()));
        const QList<TapRow *> rows = f.section->manualsList()->rows();
        QCOMPARE(rows.size(), 2);
        QVERIFY(rows.first()->findChild<QLabel *>(u"opensOutside"_qs));
        QVERIFY(!rows.first()->findChild<QToolButton *>(u"deleteEntry"_qs));
        // The refused address is clicked first, so the final check on opened also shows that it
        // was not recorded there.
        QTest::mouseClick(rows.at(1), Qt::LeftButton);
        QTRY_COMPARE(f.w.snackText(), u"Não foi possível abrir Manual Local"_qs);
        QTest::mouseClick(rows.at(0), Qt::LeftButton);
        QCOMPARE(f.opener->opened, QList<QUrl>{QUrl(u"https://varena.com.br/rotinas.pdf"_qs)});
    }
};

// The test class is declared in this source file, so the moc output has to be included at its end
// for the slots to be found and linked.
QTEST_MAIN(InfoSectionTest)
#include "test_info_section.moc"
