// The plan details' rules without widgets: the items split into the media
// strip and the text list, their reorder and its sending in turn, the
// search, the deletion, the public portal logins and who manages them, and
// the consultation package's exams with their search.

#include "support/signed_in.h"

#include "controllers/plans/convenio_details_controller.h"
#include "utils/text_highlight.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using Controller = ConvenioDetailsController;

const QString kItems = QStringLiteral("/api/convenios/unimed-litoral/items");
const QString kLogins = QStringLiteral("/api/convenios/unimed-litoral/passwords");
// This path carries no plan id: the items are identified only by the ids in the request's body.
const QString kReorder = QStringLiteral("/api/convenios/items/reorder");

// A text, B image, C text, D pdf (found by its address), E a word document.
const QByteArray kItemReply = R"([
  {"id":1,"type":"text","title":"A","content":"primeiro"},
  {"id":2,"type":"image","title":"B","content":"uploads/b.png"},
  {"id":3,"type":"text","title":"C","content":"terceiro"},
  {"id":4,"type":"pdf","title":"D","content":"/uploads/guia-autorizacao.pdf"}
])";

// Login 11 belongs to a user through its user_id, so it is not public. The other two must come out
// in this order.
const QByteArray kLoginReply = R"([
  {"id":10,"convenio_id":"unimed-litoral","login":"recepcao","password":"s3nh4"},
  {"id":11,"convenio_id":"unimed-litoral","login":"ana","password":"x","user_id":7},
  {"id":12,"convenio_id":"unimed-litoral","login":"faturamento","password":"y"}
])";

// An item without a title gives an empty string instead of being skipped, so positions still line
// up with the items.
QStringList titles(const QList<InfoItem> &items)
{
    QStringList out;
    for (const InfoItem &item : items)
        out << InfoItems::title(item).value_or(QString());
    return out;
}

// The controller is given a pointer to s.profiles; declared after s, it is destroyed before it.
struct Details {
    SignedInProfile s;
    std::unique_ptr<Controller> controller;

    // Nothing is loaded until start(), so the replies are registered first. Items and logins load
    // separately and each has its own state; waiting for both keeps a late reply from arriving in
    // the middle of a test.
    bool open(const QString &role = QStringLiteral("admin"), const QByteArray &items = kItemReply,
              const QString &name = QStringLiteral("Unimed Litoral"))
    {
        if (!s.start(SignedIn::profile(role)))
            return false;
        s.backend.on("GET", kItems, FakeReply::json(200, items));
        s.backend.on("GET", kLogins, FakeReply::json(200, kLoginReply));
        controller = std::make_unique<Controller>(Convenio{QStringLiteral("unimed-litoral"), name}, &s.profiles);
        controller->start();
        return QTest::qWaitFor([this] {
            return controller->itemsState() == Controller::LoadState::Loaded
                && controller->passwordsState() == Controller::LoadState::Loaded;
        }, TestWait::boundMs);
    }
};

} // namespace

class ConvenioDetailsControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mediaGoToTheStripTextsToTheList()
    {
        Details d;
        QVERIFY(d.open(QStringLiteral("admin"),
                       R"([{"id":1,"type":"text","title":"A"},{"id":2,"type":"image","title":"B"},)"
                       R"({"id":3,"type":"word","title":"W"},{"id":4,"type":"pdf","title":"D"}])"));
        // Each half keeps the order of the reply, B before D and A before W, although the two
        // kinds are mixed in it.
        QCOMPARE(titles(d.controller->shownMedia()), (QStringList{"B", "D"}));
        QCOMPARE(titles(d.controller->shownTexts()), (QStringList{"A", "W"}));   // a word document is a text
    }

    // Drops counted before the dragged item is taken out; every order is the
    // whole list, media first.
    void reorderSendsEveryPlaceMediaFirst_data()
    {
        // Both numbers are positions in the text list, here A and C, and not in the whole list of
        // four.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("drop");
        QTest::addColumn<QByteArray>("sent");
        // The texts become C, A. With the media in front the whole list is B, D, C, A, so ids 2,
        // 4, 3, 1 take places 0 to 3.
        QTest::newRow("C above A") << 1 << 0 << QByteArray(R"({"order":{"2":0,"4":1,"3":2,"1":3}})");
        // The drop position 2 is counted with A still in the list. Taking A out moves it down to
        // 1, which is after C, so the order sent is the same as in the row above.
        QTest::newRow("A below C, the end") << 0 << 2 << QByteArray(R"({"order":{"2":0,"4":1,"3":2,"1":3}})");
        // An empty body stands for no request at all.
        QTest::newRow("A onto itself") << 0 << 0 << QByteArray();
    }
    void reorderSendsEveryPlaceMediaFirst()
    {
        QFETCH(int, from);
        QFETCH(int, drop);
        QFETCH(QByteArray, sent);
        Details d;
        QVERIFY(d.open());
        d.s.backend.on("POST", kReorder, FakeReply::json(200, "{}"));
        // The spy is in place before the reorder, so a message sent at any point after it would be
        // counted.
        QSignalSpy said(d.controller.get(), &Controller::feedback);
        d.controller->reorder(from, drop);
        if (sent.isEmpty()) {
            QTest::qWait(50);   // nothing to wait for: no order goes out
            QCOMPARE(d.s.backend.requestCount("POST", kReorder), 0);
            return;
        }
        // The controller changes its own list before any reply arrives. This is also the moment
        // when the items turn from the backend's order to media first.
        QCOMPARE(titles(d.controller->items()), (QStringList{"B", "D", "C", "A"}));   // shown at once
        QTRY_COMPARE(d.s.backend.requestCount("POST", kReorder), 1);
        // The bytes are compared, so the keys have to be written by place. A QJsonObject would
        // sort them by key and put "1" first.
        QCOMPARE(d.s.backend.lastRequest().body, sent);
        QTest::qWait(50);
        QCOMPARE(said.size(), 0);   // an accepted order says nothing here
    }

    void theFirstOfThreeDraggedToTheEndEndsLast()
    {
        Details d;
        QVERIFY(d.open(QStringLiteral("master"),
                       R"([{"id":1,"type":"text","title":"A"},{"id":2,"type":"text","title":"B"},)"
                       R"({"id":3,"type":"text","title":"C"}])"));
        d.s.backend.on("POST", kReorder, FakeReply::json(200, "{}"));
        // 3 is the length of the list, the place behind the last item. Once A is taken out it
        // becomes 2, the end of the remaining B, C.
        d.controller->reorder(0, 3);
        QCOMPARE(titles(d.controller->shownTexts()), (QStringList{"B", "C", "A"}));
    }

    // Orders go out one after another: the second waits for the first's reply.
    void ordersGoOutInTurn()
    {
        Details d;
        QVERIFY(d.open());
        // The first order is kept unanswered, which is the only way to see whether the second one
        // waits for it.
        d.s.backend.hold("POST", kReorder);
        d.s.backend.on("POST", kReorder, FakeReply::json(200, "{}"));
        d.controller->reorder(1, 0);   // C A
        // Works on the list as the first call left it, so index 1 is now A and moving it to 0
        // restores A, C.
        d.controller->reorder(1, 0);   // A C
        QTRY_COMPARE(d.s.backend.heldCount(), 1);
        QTest::qWait(50);   // nothing to wait for: the second must not be sent yet
        // A held request counts as received, so 1 is the first order alone.
        QCOMPARE(d.s.backend.requestCount("POST", kReorder), 1);
        // Holding ends before the release, so the second order is answered as soon as it is sent.
        d.s.backend.hold("POST", kReorder, false);
        d.s.backend.release();
        QTRY_COMPARE(d.s.backend.requestCount("POST", kReorder), 2);
        // The second order carries the final arrangement, A at place 2 and C at place 3, again
        // with the media in front.
        QCOMPARE(d.s.backend.lastRequest().body, QByteArray(R"({"order":{"2":0,"4":1,"1":2,"3":3}})"));
    }

    void aRefusedOrderSaysSoAndReloads()
    {
        Details d;
        QVERIFY(d.open());
        d.s.backend.on("POST", kReorder, FakeReply::json(500, R"({"message":"x"})"));
        QSignalSpy said(d.controller.get(), &Controller::feedback);
        // The list shows C above A from here until the refusal arrives.
        d.controller->reorder(1, 0);
        QTRY_COMPARE(said.size(), 1);
        const auto feedback = said.constFirst().constFirst().value<Feedback>();
        QCOMPARE(feedback.kind, Feedback::Error);
        QVERIFY2(feedback.text.startsWith(u"Erro ao salvar a nova ordem: Erro 500"_qs), qPrintable(feedback.text));
        // The first GET came from open(); the second is the reload that replaces the refused
        // order.
        QTRY_COMPARE(d.s.backend.requestCount("GET", kItems), 2);
        QTRY_COMPARE(d.controller->itemsState(), Controller::LoadState::Loaded);
        // The local arrangement B, D, C, A is given up entirely, including media first: items() is
        // the reply's order again.
        QCOMPARE(titles(d.controller->items()), (QStringList{"A", "B", "C", "D"}));   // the backend's order
    }

    void searchMakesTheListStaticAndReadsAddresses()
    {
        Details d;
        QVERIFY(d.open());
        QVERIFY(d.controller->isReorderable());
        // Only D matches, and through its address "/uploads/guia-autorizacao.pdf", since its title
        // has no such word. The capitals do not matter.
        d.controller->setSearchText(u"GUIA"_qs);
        QVERIFY(!d.controller->isReorderable());
        QCOMPARE(titles(d.controller->shownMedia()), QStringList{"D"});
        QVERIFY(d.controller->shownTexts().isEmpty());
        d.controller->reorder(0, 1);   // not while searching
        QCOMPARE(titles(d.controller->items()), (QStringList{"A", "B", "C", "D"}));
        d.controller->setSearchText(QString());
        QVERIFY(d.controller->isReorderable());
    }

    void rolesReadOnce_data()
    {
        // Each role is also the name of its data row, so a failure names the role.
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("authorized");
        for (const char *role : {"admin", "gerente", "coordenador", "master"})
            QTest::newRow(role) << role << true;
        QTest::newRow("colaborador") << "colaborador" << false;
    }
    void rolesReadOnce()
    {
        QFETCH(QString, role);
        QFETCH(bool, authorized);
        Details d;
        QVERIFY(d.open(role));
        QCOMPARE(d.controller->isAuthorized(), authorized);
        // No search is set here, so the role alone decides whether the list can be reordered.
        QCOMPARE(d.controller->isReorderable(), authorized);
        // A profile without a role counts as not authorized.
        QVERIFY(!Controller::isAuthorizedRole(std::nullopt));
    }

    void deletion_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("loads");
        // As with the plans, the last column counts loads: open() makes one and only an accepted
        // deletion adds another.
        QTest::newRow("accepted") << 200 << "Item excluído com sucesso!" << 2;
        QTest::newRow("refused") << 403 << "Erro ao excluir: Erro 403: Sem permissão." << 1;
    }
    void deletion()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(int, loads);
        Details d;
        QVERIFY(d.open());
        // Item 3 is the text C. For a refusal the backend's own sentence ends up in the message,
        // behind the status.
        d.s.backend.on("DELETE", u"/api/convenios/items/3"_qs,
                       FakeReply::json(status, status == 200 ? R"({})" : R"({"message":"Sem permissão."})"));
        QSignalSpy said(d.controller.get(), &Controller::feedback);
        d.controller->deleteItem(3);
        QTRY_COMPARE(said.size(), 1);
        QCOMPARE(said.constFirst().constFirst().value<Feedback>().text, message);
        QTRY_COMPARE(d.s.backend.requestCount("GET", kItems), loads);
    }

    void onlyPublicLoginsAndWhoManagesThem_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("managesPublic");
        QTest::newRow("master") << "master" << true;
        QTest::newRow("colaborador") << "colaborador" << false;
    }
    void onlyPublicLoginsAndWhoManagesThem()
    {
        QFETCH(QString, role);
        QFETCH(bool, managesPublic);
        Details d;
        QVERIFY(d.open(role));
        // Login 11 is left out for both roles, so being public depends on the login and not on who
        // is looking.
        const QList<ConvenioPassword> shown = d.controller->publicLogins();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).login, u"recepcao"_qs);
        QCOMPARE(shown.at(1).login, u"faturamento"_qs);
        QCOMPARE(d.controller->canManagePassword(shown.at(0)), managesPublic);
        // After loading, the logins are known but their passwords are not yet on show.
        QVERIFY(!d.controller->passwordsShown());
    }

    void packagePlans_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("package");
        QTest::newRow("capitals") << "UNIMED" << true;
        QTest::newRow("inside a longer name") << "Unimed Saúde" << true;
        QTest::newRow("another insurer") << "Saúde Vitória" << false;
    }
    void packagePlans()
    {
        QFETCH(QString, name);
        QFETCH(bool, package);
        // No profile and no start(): whether a plan has the package is read from its name alone,
        // without any request.
        const Controller details(Convenio{QStringLiteral("x"), name}, nullptr);
        QCOMPARE(details.isPackagePlan(), package);
        // Without a search a package plan shows its full list of 27 exams, and another plan shows
        // none.
        QCOMPARE(details.shownExams().size(), package ? 27 : 0);
    }

    void examSearch_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("rows");   // 1-based, as the package lists them
        QTest::newRow("a word in lower case") << "audiometria" << QList<int>{2, 3, 4, 5};
        // The digits are looked for inside the exam's text, so part of a code is enough.
        QTest::newRow("digits of the code") << "4010" << QList<int>{2, 3, 4, 5, 13, 17, 18, 19, 20};
        // This search does not fold accents, unlike the one over the plan names, so the unaccented
        // word finds nothing.
        QTest::newRow("without its accent") << "rigida" << QList<int>{};
        QTest::newRow("empty") << "" << QList<int>{};
    }
    void examSearch()
    {
        QFETCH(QString, query);
        QFETCH(QList<int>, rows);
        Controller details(Convenio{QStringLiteral("unimed"), QStringLiteral("Unimed")}, nullptr);
        // A search that finds little is set first, so the empty query really has to bring the full
        // list back.
        details.setExamSearch(u"x"_qs);
        details.setExamSearch(query);
        // An empty row list means no result for "rigida" but the full list for the empty query, so
        // the latter is checked apart.
        if (query.isEmpty()) {
            QCOMPARE(details.shownExams(), Controller::unimedExams());
            return;
        }
        QStringList expected;
        // The rows count from 1 and the list from 0, so row 2 is read at index 1.
        for (int row : rows)
            expected << Controller::unimedExams().at(row - 1);
        QCOMPARE(details.shownExams(), expected);
    }

    // Matches keep the text's own case; each occurrence is a piece of its own.
    void examMarks()
    {
        // Index 1 is row 2 of the search above. The exam splits into the text before the match,
        // the match and the text after it, and the match is written as in the exam, not as typed.
        const QList<TextHighlight::Piece> word =
            TextHighlight::split(Controller::unimedExams().at(1), QStringLiteral("audiometria"));
        QCOMPARE(word.size(), 3);
        QCOMPARE(word.at(1).text, u"Audiometria"_qs);
        QVERIFY(word.at(1).match && !word.at(0).match && !word.at(2).match);

        // Neighbouring matches are not joined: "Aa-b-A" gives "A" and "a" as two marked pieces,
        // then "-b-" unmarked, then "A".
        const QList<TextHighlight::Piece> letter = TextHighlight::split(u"Aa-b-A"_qs, QStringLiteral("a"));
        QStringList marked;
        for (const TextHighlight::Piece &piece : letter)
            if (piece.match)
                marked << piece.text;
        QCOMPARE(marked, (QStringList{"A", "a", "A"}));
    }
};

QTEST_MAIN(ConvenioDetailsControllerTest)
#include "test_convenio_details_controller.moc"
